/*
 * Turns calls kept by the call trace into status line signals; the sole instance registers as
 * observer when instance() first runs.
 */
#include "framework/shell/operationWatch.h"

#include "framework/trace/hx4400fp_callTrace.h"
#include "framework/trace/operationText.h"

operationWatch &operationWatch::instance()
{
    static operationWatch watch;
    return watch;
}

operationWatch::operationWatch()
{
    hx4400fp_callTrace::instance().observe(this, hx4400fp_callTrace::delivery::asMade);
}

void operationWatch::callKept(const callRecord_t &call)
{
    if (!isOperation(call))
        return;
    // VISA errors are negative, so a positive warning status does not count as failed.
    emit operationDone(call.sequence,
                       operationTime(call) + QStringLiteral("  ") + operationText(call),
                       call.status < VI_SUCCESS);
}
