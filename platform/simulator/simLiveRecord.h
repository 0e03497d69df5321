#pragma once

#include "platform/carrierRecord.h"
#include "platform/simulator/simCarrierSetup.h"
#include "platform/simulator/simInstrHandle.h"
#include "platform/simulator/simModel.h"

// The carrier session record that init hangs on a VISA session, with everything it points to.
// The current VXI interrupt line lives in the carrier, so every record of it shows the same.
class simLiveRecord
{
public:
    simLiveRecord(const simModel &model, const simCarrierSetup &carrier,
                  const ViInt16 *currentVxiIrqLine);
    simLiveRecord(const simLiveRecord &) = delete;
    simLiveRecord &operator=(const simLiveRecord &) = delete;

    hx_carrierRecord *record() { return &d_record; }
    hx_instrHandle *handle() { return d_handle.handle(); }

private:
    simInstrHandle d_handle;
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
