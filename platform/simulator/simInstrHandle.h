#pragma once

#include "platform/carrierRecord.h"
#include "platform/simulator/simCarrierSetup.h"

// An instrument handle with the carrier configuration it points to, as attach and init hand out.
class simInstrHandle
{
public:
    explicit simInstrHandle(const simCarrierSetup &carrier);
    simInstrHandle(const simInstrHandle &) = delete;
    simInstrHandle &operator=(const simInstrHandle &) = delete;

    hx_instrHandle *handle() { return &d_handle; }

private:
    hx_carrierConfig d_config{};
    hx_instrHandle d_handle{};
};
