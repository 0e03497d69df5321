/*
 * Wraps VISA functions so that each call goes on to the platform's entry and is also entered in
 * the call trace. Most wrappers give traceCall the entry's identity, a lambda that makes the real
 * call and one that fills the record. The second reads what the call wrote, so it relies on the
 * call having been made. Outputs go through the record's output, and texts the driver writes are
 * taken only after success.
 */
#include "framework/trace/tracedVisa.h"

#include "framework/trace/tracedCall.h"
#include "framework/trace/visaAttributes.h"
#include "platform/loader/platformEntries.h"

namespace {
// The value an attribute read left, as its kind keeps it.
void keepAttribute(callRecord_t &call, ViAttr attribute, const void *value)
{
    // The buffer is untyped, so the kind alone decides how many bytes are read; a wrong kind would
    // read past a 16-bit value or cut a 32-bit one.
    switch (visaAttributeKind(attribute)) {
    case visaValue::text:
        // After a failed read the buffer may hold no terminated text.
        if (call.succeeded() && value)
            call.setText(static_cast<const char *>(value), visaTextAttributeLength);
        return;
    case visaValue::signed16:
    case visaValue::interfaceType:
        // Both kinds are two bytes wide and read as unsigned here, so a signed -1 is handed on as
        // 65535.
        call.arguments[2] = call.output(static_cast<const ViUInt16 *>(value));
        return;
    case visaValue::pointer:
        // Only whether the pointer is set is kept, as 1 or 0, not the address.
        call.arguments[2] =
            call.succeeded() && value && *static_cast<const ViAddr *>(value) != nullptr;
        return;
    case visaValue::unsigned32:
        call.arguments[2] = call.output(static_cast<const ViUInt32 *>(value));
        return;
    }
}
} // namespace

ViStatus traced::viOpenDefaultRM(ViSession *resourceManager)
{
    return traceCall(
        tracedEntry::viOpenDefaultRM,
        [&] { return entryPoints().viOpenDefaultRM(resourceManager); },
        [&](callRecord_t &call) { call.setArguments(call.output(resourceManager)); });
}

ViStatus traced::viFindRsrc(ViSession resourceManager, ViConstString expression,
                            ViFindList *findList, ViUInt32 *count,
                            ViChar description[VI_FIND_BUFLEN])
{
    return traceCall(
        tracedEntry::viFindRsrc,
        [&] {
            return entryPoints().viFindRsrc(resourceManager, expression, findList, count,
                                            description);
        },
        [&](callRecord_t &call) {
            call.setArguments(resourceManager, call.output(findList), call.output(count));
            // The expression is input and kept even when the search fails; the description is only
            // filled on success.
            call.setTexts(expression, VI_FIND_BUFLEN, call.succeeded() ? description : nullptr,
                          VI_FIND_BUFLEN);
        });
}

ViStatus traced::viFindNext(ViFindList findList, ViChar description[VI_FIND_BUFLEN])
{
    return traceCall(
        tracedEntry::viFindNext, [&] { return entryPoints().viFindNext(findList, description); },
        [&](callRecord_t &call) {
            call.setArguments(findList);
            call.setText(call.succeeded() ? description : nullptr, VI_FIND_BUFLEN);
        });
}

ViStatus traced::viOpen(ViSession resourceManager, ViConstRsrc name, ViAccessMode mode,
                        ViUInt32 timeout, ViSession *session)
{
    return traceCall(
        tracedEntry::viOpen,
        [&] { return entryPoints().viOpen(resourceManager, name, mode, timeout, session); },
        [&](callRecord_t &call) {
            call.setArguments(resourceManager, mode, timeout, call.output(session));
            call.setText(name, VI_FIND_BUFLEN);
        });
}

ViStatus traced::viClose(ViObject object)
{
    return traceSessionCall(tracedEntry::viClose, entryPoints().viClose, object);
}

ViStatus traced::viGetAttribute(ViObject object, ViAttr attribute, void *attrValue)
{
    return traceCall(
        tracedEntry::viGetAttribute,
        [&] { return entryPoints().viGetAttribute(object, attribute, attrValue); },
        [&](callRecord_t &call) {
            // These are arguments 0 and 1; keepAttribute puts a value that is no text into index
            // 2.
            call.setArguments(object, attribute);
            keepAttribute(call, attribute, attrValue);
        });
}
