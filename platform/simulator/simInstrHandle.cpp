/*
 * Builds an instrument handle whose config points at the carrier configuration in the same object,
 * so the handle is valid only while that object lives.
 */
#include "platform/simulator/simInstrHandle.h"

namespace {

char identificationText[] = "Tessaro function card carrier (simulated)";

void *identifyCarrier(ViInt32, ViInt32)
{
    return identificationText;
}

} // namespace

simInstrHandle::simInstrHandle(const simCarrierSetup &carrier)
{
    d_config.slotCount = carrier.slotCount;
    d_config.hardwareModel = carrier.hardwareCode;
    // Slots count from 1: a card in slot 3 fills cardId[2] and sets mask bit 0x0004.
    for (const auto &[slot, id] : carrier.cards) {
        d_config.cardId[slot - 1] = id;
        if (id != 0)
            d_config.installedMask |= ViUInt16(1u << (slot - 1));
    }
    d_handle.config = &d_config;
    d_handle.identify = identifyCarrier;
}
