#pragma once

#include "platform/carrierRecord.h"
#include "platform/facts/carrierCapabilities.h"

// A carrier session record announcing a model's capabilities, with every block it points to.
// Its operation entries are null: the simulator fills them in, demo mode leaves them so.
class capabilityRecord
{
public:
    capabilityRecord(const carrierCapabilities &model, hx_instrHandle *handle,
                     const ViInt16 *currentVxiIrqLine);
    capabilityRecord(const capabilityRecord &) = delete;
    capabilityRecord &operator=(const capabilityRecord &) = delete;

    hx_carrierRecord *record() { return &d_record; }
    const hx_carrierRecord *record() const { return &d_record; }

private:
    hx_carrierBlock d_carrier{};
    hx_functionCardBlock d_functionCard{};
    hx_referenceBlock d_reference{};
    hx_interruptBlock d_interrupt{};
    hx_triggerBlock d_trigger{};
    hx_furtherBlock d_further[3]{};
    ViUInt32 d_secondFurtherValue = 0x08000000;
    ViUInt32 d_thirdFurtherPair[2] = {256, 256};
    ViUInt8 d_thirdFurtherZeros[256]{};
    hx_carrierRecord d_record{};
};
