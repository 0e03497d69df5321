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
    for (auto card = carrier.cards.cbegin(); card != carrier.cards.cend(); ++card) {
        d_config.cardId[card.key() - 1] = card.value();
        if (card.value() != 0)
            d_config.installedMask |= ViUInt16(1u << (card.key() - 1));
    }
    d_handle.config = &d_config;
    d_handle.identify = identifyCarrier;
}
