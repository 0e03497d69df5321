/*
 * Forwards the generic driver's calls to the loaded entry points, and identify to the instrument
 * handle, and records each through traceCall: the first lambda makes the call, the second stores
 * arguments and results once it has returned. Texts the driver writes are taken up just when the
 * call did not fail, as a failed one may leave the buffer unwritten. A close that did not fail
 * also releases the interrupt slots its session held in the traced copies.
 */
#include "framework/trace/tracedHx4400.h"

#include "framework/trace/tracedCall.h"
#include "framework/trace/tracedRecord.h"
#include "platform/loader/platformEntries.h"

ViStatus traced::hx4400_library_revision(ViChar revision[hx4400_LIBRARY_REVISION_LEN])
{
    return traceCall(
        tracedEntry::hx4400_library_revision,
        [&] { return entryPoints().hx4400_library_revision(revision); },
        [&](callRecord_t &call) {
            call.setText(call.succeeded() ? revision : nullptr, hx4400_LIBRARY_REVISION_LEN);
        });
}

ViStatus traced::hx4400_attach(ViSession session, hx_attachRecord *record)
{
    return traceCall(
        tracedEntry::hx4400_attach, [&] { return entryPoints().hx4400_attach(session, record); },
        [&](callRecord_t &call) {
            // Read after the driver has returned, so this is the resource manager the record holds
            // by then; 0 stands for a null record.
            call.setArguments(session, record ? record->resourceManager : 0);
        });
}

ViStatus traced::hx4400_detach(hx_attachRecord *record)
{
    return traceCall(
        tracedEntry::hx4400_detach, [&] { return entryPoints().hx4400_detach(record); },
        [&](callRecord_t &call) { call.setArguments(record ? record->resourceManager : 0); });
}

ViStatus traced::hx4400_error_message(ViStatus status, ViChar message[hx4400_ERROR_MESSAGE_LEN])
{
    return traceCall(
        tracedEntry::hx4400_error_message,
        [&] { return entryPoints().hx4400_error_message(status, message); },
        [&](callRecord_t &call) {
            // ViStatus is signed; the cast keeps its 32 bits, so -1 is stored as 4294967295.
            call.setArguments(quint32(status));
            call.setText(call.succeeded() ? message : nullptr, hx4400_ERROR_MESSAGE_LEN);
        });
}

ViStatus traced::hx4400_init(ViRsrc resourceName, ViBoolean idQuery, ViBoolean reset,
                             ViSession *session)
{
    return traceCall(
        tracedEntry::hx4400_init,
        [&] { return entryPoints().hx4400_init(resourceName, idQuery, reset, session); },
        [&](callRecord_t &call) {
            call.setArguments(idQuery, reset, call.output(session));
            // The name is an input, so it is handed over after a failed init too.
            call.setText(resourceName, VI_FIND_BUFLEN);
        });
}

ViStatus traced::hx4400_revision_query(ViSession session,
                                       ViChar driverRevision[hx4400_REVISION_LEN],
                                       ViChar instrumentRevision[hx4400_REVISION_LEN])
{
    return traceCall(
        tracedEntry::hx4400_revision_query,
        [&] {
            return entryPoints().hx4400_revision_query(session, driverRevision, instrumentRevision);
        },
        [&](callRecord_t &call) {
            // The two flags tell which buffers the caller passed, even when the call fails and no
            // text is kept.
            call.setArguments(session, driverRevision != nullptr, instrumentRevision != nullptr);
            if (call.succeeded())
                call.setTexts(driverRevision, hx4400_REVISION_LEN, instrumentRevision,
                              hx4400_REVISION_LEN);
        });
}

ViStatus traced::hx4400_close(ViSession session)
{
    const ViStatus status =
        traceSessionCall(tracedEntry::hx4400_close, entryPoints().hx4400_close, session);
    // VISA errors are negative and warnings positive, so a close with a warning counts as closed.
    // After an error the slots stay marked as held.
    if (status >= VI_SUCCESS)
        driverSessionClosed(session);
    return status;
}

void *traced::identify(const hx_instrHandle &handle, ViInt32 first, ViInt32 second)
{
    void *result = nullptr;
    traceCall(
        tracedEntry::identify,
        [&] {
            // The entry gives a pointer and no status, so VI_SUCCESS is recorded and the third
            // argument tells whether the pointer was non-null.
            result = handle.identify(first, second);
            return VI_SUCCESS;
        },
        [&](callRecord_t &call) { call.setArguments(first, second, result != nullptr); });
    return result;
}
