#include "framework/carrier/carrierDescriptors.h"

#include "platform/facts/capabilityRecord.h"

namespace {

// A model's demo record with the carrier configuration and interrupt line it points to: the
// configuration tells only the slot count.
struct DemoCarrier
{
    hx_carrierConfig config{};
    hx_instrHandle handle{};
    ViInt16 vxiIrqLine;
    capabilityRecord announced;

    explicit DemoCarrier(const carrierCapabilities &model)
        : vxiIrqLine(model.vxiIrqLine), announced(model, &handle, &vxiIrqLine)
    {
        config.slotCount = model.slotCount;
        handle.config = &config;
    }
};

} // namespace

const hx_carrierRecord *genericCarrierDescriptor()
{
    static const DemoCarrier demo(*carrierCapabilitiesOf(4400));
    return demo.announced.record();
}

const hx_carrierRecord *lxiCarrierDescriptor()
{
    static const DemoCarrier demo(*carrierCapabilitiesOf(8800));
    return demo.announced.record();
}
