// The LXI carrier driver library, over the simulated bench.
#include "platform/hx8800_64.h"
#include "platform/simulator/lxiAttributes.h"
#include "platform/simulator/revisionQuery.h"
#include "platform/simulator/simBench.h"
#include "platform/simulator/statusMessages.h"
#include "platform/simulator/textBuffers.h"

namespace {

// Handed to the bench with each session call of this library, where the generic carrier library
// passes 0.
constexpr int lxiModel = simCarrierSetup::lxiModel;
const char driverRevisionText[] = "4.2.0.6947 (simulated)";

// Shared path of the attribute, refresh, PTP and identify entries. It keeps the model argument in
// one place, so an entry supplies just its name and the work to do on the carrier.
ViStatus onLxiCarrier(simEntry entry, ViSession session, const simBench::CarrierOp &op)
{
    return simBench::instance().onDriverSession(entry, session, lxiModel, op);
}

// The operation itself does nothing, because the attribute getters read the carrier's current
// setup directly and have no cached copy to reload. The call still passes through the bench under
// the caller's entry name, so the session is looked up and the entry can be counted or given a
// forced status.
ViStatus refresh(simEntry entry, ViSession session)
{
    return onLxiCarrier(entry, session, [](simCarrier &) { return VI_SUCCESS; });
}

} // namespace

extern "C" {

ViStatus hx8800_init(ViRsrc resourceName, ViBoolean, ViBoolean reset, ViSession *session)
{
    return simBench::instance().initDriver("hx8800_init", resourceName, reset, lxiModel, session);
}

ViStatus hx8800_close(ViSession session)
{
    return simBench::instance().closeDriver("hx8800_close", session, lxiModel);
}

ViStatus hx8800_revision_query(ViSession session, ViChar driverRevision[hx8800_REVISION_LEN],
                               ViChar instrumentRevision[hx8800_REVISION_LEN])
{
    return queryRevisions("hx8800_revision_query", session, lxiModel, driverRevisionText,
                          driverRevision, instrumentRevision);
}

// The session is ignored, so the text depends on the status alone and the call is treated as
// concerning no resource.
ViStatus hx8800_error_message(ViSession, ViStatus status, ViChar message[hx8800_ERROR_MESSAGE_LEN])
{
    return simBench::instance().unbound("hx8800_error_message", [&] {
        return writeStatusMessage(status, message, hx8800_ERROR_MESSAGE_LEN);
    });
}

ViStatus hx8800_getAttribute(ViSession session, ViAttr attribute, ViUInt32 *value)
{
    return onLxiCarrier("hx8800_getAttribute", session, [&](simCarrier &carrier) {
        // The pointer is tested before the attribute, so a null pointer with an unsupported
        // attribute answers VI_ERROR_INV_PARAMETER.
        if (!value)
            return VI_ERROR_INV_PARAMETER;
        // The serial number is the one numeric attribute answered here; the others are refused and
        // leave the caller's value untouched.
        if (attribute != hx4400_ATTR_SER_NUM)
            return VI_ERROR_NSUP_ATTR;
        *value = carrier.setup().lxi.serial;
        return VI_SUCCESS;
    });
}

ViStatus hx8800_getStringAttribute(ViSession session, ViAttr attribute, ViChar value[])
{
    return onLxiCarrier("hx8800_getStringAttribute", session, [&](simCarrier &carrier) {
        if (!value)
            return VI_ERROR_INV_PARAMETER;
        const std::optional<std::string> text =
            lxiStringAttribute(carrier.setup().lxi, carrier.ptpStatus(), attribute);
        if (!text)
            return VI_ERROR_NSUP_ATTR;
        // The entry takes no buffer length, so the caller must provide the full size for the
        // attribute. The limit leaves out the terminator, hence the + 1: 63 + 1 = 64 characters
        // for a PTP attribute, 255 + 1 = 256 otherwise.
        copyText(*text, value, lxiAttributeTextLimit(attribute) + 1);
        return VI_SUCCESS;
    });
}

ViStatus hx8800_loadDeviceConfig(ViSession session)
{
    return refresh("hx8800_loadDeviceConfig", session);
}

ViStatus hx8800_acquireCurrentIPConfig(ViSession session)
{
    return refresh("hx8800_acquireCurrentIPConfig", session);
}

ViStatus hx8800_load1588Config(ViSession session)
{
    return refresh("hx8800_load1588Config", session);
}

ViStatus hx8800_acquire1588Status(ViSession session)
{
    return onLxiCarrier("hx8800_acquire1588Status", session, [](simCarrier &carrier) {
        // Unlike the three refresh entries, this one acts on the carrier, whose PTP status
        // hx8800_getStringAttribute reads.
        carrier.acquirePtpStatus();
        return VI_SUCCESS;
    });
}

ViStatus hx8800_identify(ViSession session, ViBoolean on)
{
    return onLxiCarrier("hx8800_identify", session, [&](simCarrier &carrier) {
        // Every nonzero value counts as on, not just VI_TRUE.
        carrier.setIdentifying(on != VI_FALSE);
        return VI_SUCCESS;
    });
}

} // extern "C"
