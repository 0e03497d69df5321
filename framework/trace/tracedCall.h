#pragma once

#include "framework/trace/callRecord_t.h"
#include "framework/trace/hx4400fp_callTrace.h"

// Makes a VISA or driver call and records it: `fill` writes the call's arguments, and, once the
// status is known, its results, into the record. The call's own status is returned unchanged.
template <class Call, class Fill>
ViStatus traceCall(tracedEntry entry, Call &&call, Fill &&fill)
{
    hx4400fp_callTrace &trace = hx4400fp_callTrace::instance();
    callRecord_t record{};
    record.entry = entry;
    record.start = trace.now();
    record.status = call();
    record.duration = trace.now() - record.start;
    fill(record);
    trace.record(record);
    return record.status;
}

// A call whose only argument is a session (or another VISA object).
inline ViStatus traceSessionCall(tracedEntry entry, ViStatus (*function)(ViObject),
                                 ViObject session)
{
    return traceCall(
        entry, [&] { return function(session); },
        [&](callRecord_t &call) { call.setArguments(session); });
}
