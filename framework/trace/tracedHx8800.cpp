/*
 * Sends the LXI program's driver calls to the loaded entry points and records each on return,
 * through traceSessionCall where the session is the sole argument and through traceCall otherwise.
 * Values and texts the driver writes are taken up after the call, the texts just when it did not
 * fail. A close that did not fail goes on to driverSessionClosed, so that the traced copies no
 * longer count that session as holding their interrupt slots.
 */
#include "framework/trace/tracedHx8800.h"

#include "framework/trace/tracedCall.h"
#include "framework/trace/tracedRecord.h"
#include "platform/loader/platformEntries.h"

namespace {
// The room the callers give a string attribute: PTP texts are shorter than the others.
std::size_t stringAttributeLength(ViAttr attribute)
{
    // Both ends belong to the range: 300 and 319 get the PTP length, 299 and 320 the general one.
    // The getter is given no buffer size, so the bound for reading the text has to come from the
    // attribute.
    return attribute >= 300 && attribute <= 319 ? hx8800_PTP_STRING_ATTR_LEN
                                                : hx8800_STRING_ATTR_LEN;
}
} // namespace

ViStatus traced::hx8800_init(ViRsrc resourceName, ViBoolean idQuery, ViBoolean reset,
                             ViSession *session)
{
    return traceCall(
        tracedEntry::hx8800_init,
        [&] { return entryPoints().hx8800_init(resourceName, idQuery, reset, session); },
        [&](callRecord_t &call) {
            // The session is an output and is read after the driver has had its chance to write
            // it; the resource name is an input and is handed over whatever the status.
            call.setArguments(idQuery, reset, call.output(session));
            call.setText(resourceName, VI_FIND_BUFLEN);
        });
}

ViStatus traced::hx8800_close(ViSession session)
{
    const ViStatus status =
        traceSessionCall(tracedEntry::hx8800_close, entryPoints().hx8800_close, session);
    // Warnings count as closed too. After an error the session may still be open, so its slots
    // stay marked and their copies are not freed too early.
    if (status >= VI_SUCCESS)
        driverSessionClosed(session);
    return status;
}

ViStatus traced::hx8800_revision_query(ViSession session,
                                       ViChar driverRevision[hx8800_REVISION_LEN],
                                       ViChar instrumentRevision[hx8800_REVISION_LEN])
{
    return traceCall(
        tracedEntry::hx8800_revision_query,
        [&] {
            return entryPoints().hx8800_revision_query(session, driverRevision, instrumentRevision);
        },
        [&](callRecord_t &call) {
            // The flags record which buffers were non-null, which the texts cannot show after a
            // failed call.
            call.setArguments(session, driverRevision != nullptr, instrumentRevision != nullptr);
            if (call.succeeded())
                call.setTexts(driverRevision, hx8800_REVISION_LEN, instrumentRevision,
                              hx8800_REVISION_LEN);
        });
}

ViStatus traced::hx8800_error_message(ViSession session, ViStatus status,
                                      ViChar message[hx8800_ERROR_MESSAGE_LEN])
{
    return traceCall(
        tracedEntry::hx8800_error_message,
        [&] { return entryPoints().hx8800_error_message(session, status, message); },
        [&](callRecord_t &call) {
            // The status looked up is an argument here, stored as its 32-bit pattern; the outcome
            // of this call itself is in the record's own status.
            call.setArguments(session, quint32(status));
            call.setText(call.succeeded() ? message : nullptr, hx8800_ERROR_MESSAGE_LEN);
        });
}

ViStatus traced::hx8800_getAttribute(ViSession session, ViAttr attribute, ViUInt32 *value)
{
    return traceCall(
        tracedEntry::hx8800_getAttribute,
        [&] { return entryPoints().hx8800_getAttribute(session, attribute, value); },
        [&](callRecord_t &call) { call.setArguments(session, attribute, call.output(value)); });
}

ViStatus traced::hx8800_getStringAttribute(ViSession session, ViAttr attribute, ViChar value[])
{
    return traceCall(
        tracedEntry::hx8800_getStringAttribute,
        [&] { return entryPoints().hx8800_getStringAttribute(session, attribute, value); },
        [&](callRecord_t &call) {
            // The value is text, so it goes into the record's text, and the arguments hold the
            // session and attribute alone.
            call.setArguments(session, attribute);
            call.setText(call.succeeded() ? value : nullptr, stringAttributeLength(attribute));
        });
}

ViStatus traced::hx8800_loadDeviceConfig(ViSession session)
{
    return traceSessionCall(tracedEntry::hx8800_loadDeviceConfig,
                            entryPoints().hx8800_loadDeviceConfig, session);
}

ViStatus traced::hx8800_acquireCurrentIPConfig(ViSession session)
{
    return traceSessionCall(tracedEntry::hx8800_acquireCurrentIPConfig,
                            entryPoints().hx8800_acquireCurrentIPConfig, session);
}

ViStatus traced::hx8800_load1588Config(ViSession session)
{
    return traceSessionCall(tracedEntry::hx8800_load1588Config, entryPoints().hx8800_load1588Config,
                            session);
}

ViStatus traced::hx8800_acquire1588Status(ViSession session)
{
    return traceSessionCall(tracedEntry::hx8800_acquire1588Status,
                            entryPoints().hx8800_acquire1588Status, session);
}

ViStatus traced::hx8800_identify(ViSession session, ViBoolean on)
{
    return traceCall(
        tracedEntry::hx8800_identify, [&] { return entryPoints().hx8800_identify(session, on); },
        [&](callRecord_t &call) { call.setArguments(session, on); });
}
