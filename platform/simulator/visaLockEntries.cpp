// The VISA lock, clear and trigger functions, answered by the simulated bench.
#include "platform/simulator/simBench.h"
#include "platform/visa.h"

extern "C" {

ViStatus viLock(ViSession session, ViAccessMode lockType, ViUInt32 timeout,
                ViConstKeyId requestedKey, ViChar accessKey[VI_FIND_BUFLEN])
{
    return simBench::instance().lock(session, lockType, timeout, requestedKey, accessKey);
}

ViStatus viUnlock(ViSession session)
{
    return simBench::instance().unlock(session);
}

ViStatus viClear(ViSession session)
{
    return simBench::instance().clear(session);
}

ViStatus viAssertTrigger(ViSession session, ViUInt16 protocol)
{
    return simBench::instance().assertTrigger(session, protocol);
}

} // extern "C"
