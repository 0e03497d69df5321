// The VISA event functions, answered by the simulated bench.
#include "platform/simulator/simBench.h"
#include "platform/visa.h"

extern "C" {

// Comes before viEnableEvent with the handler mechanism, which has nothing to call otherwise. The
// user handle is opaque and is handed on untouched.
ViStatus viInstallHandler(ViSession session, ViEventType eventType, ViHndlr handler,
                          ViAddr userHandle)
{
    return simBench::instance().installHandler(session, eventType, handler, userHandle);
}

// Handler and user handle together tell which installation is meant, so both must be those given
// to viInstallHandler.
ViStatus viUninstallHandler(ViSession session, ViEventType eventType, ViHndlr handler,
                            ViAddr userHandle)
{
    return simBench::instance().uninstallHandler(session, eventType, handler, userHandle);
}

ViStatus viEnableEvent(ViSession session, ViEventType eventType, ViUInt16 mechanism,
                       ViEventFilter context)
{
    return simBench::instance().enableEvent(session, eventType, mechanism, context);
}

// May block the calling thread for up to `timeout` milliseconds. A context received here is an
// object of its own, which the client closes with viClose.
ViStatus viWaitOnEvent(ViSession session, ViEventType inEventType, ViUInt32 timeout,
                       ViEventType *outEventType, ViEvent *outContext)
{
    return simBench::instance().waitOnEvent(session, inEventType, timeout, outEventType,
                                            outContext);
}

} // extern "C"
