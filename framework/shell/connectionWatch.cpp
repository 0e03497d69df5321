/*
 * Observes the call trace and turns a call that answers VI_ERROR_CONN_LOST into a Qt signal.
 */
#include "framework/shell/connectionWatch.h"

#include "framework/trace/hx4400fp_callTrace.h"

connectionWatch &connectionWatch::instance()
{
    static connectionWatch watch;
    return watch;
}

connectionWatch::connectionWatch()
{
    hx4400fp_callTrace::instance().observe(this, hx4400fp_callTrace::delivery::asMade);
}

void connectionWatch::callKept(const callRecord_t &call)
{
    // Emits again for each such call, so receivers must cope with repeats.
    if (call.status == VI_ERROR_CONN_LOST)
        emit connectionLost();
}
