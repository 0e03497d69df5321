#pragma once

#include "platform/carrierRecord.h"
#include "platform/facts/capabilityRecord.h"
#include "platform/simulator/simCarrierSetup.h"
#include "platform/simulator/simInstrHandle.h"

// The carrier session record that init hangs on a VISA session, with everything it points to.
// The current VXI interrupt line lives in the carrier, so every record of it shows the same.
class simLiveRecord
{
public:
    simLiveRecord(const carrierCapabilities &model, const simCarrierSetup &carrier,
                  const ViInt16 *currentVxiIrqLine);
    simLiveRecord(const simLiveRecord &) = delete;
    simLiveRecord &operator=(const simLiveRecord &) = delete;

    hx_carrierRecord *record() { return d_announced.record(); }
    hx_instrHandle *handle() { return d_handle.handle(); }

private:
    simInstrHandle d_handle;
    capabilityRecord d_announced;
};
