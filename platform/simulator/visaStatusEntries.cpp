// viStatusDesc, from the same texts as the drivers' error messages.
#include <new>

#include "platform/simulator/simBench.h"
#include "platform/visa.h"

extern "C" ViStatus viStatusDesc(ViObject object, ViStatus status,
                                 ViChar description[VI_FIND_BUFLEN])
{
    // The texts are built as strings; a failed allocation must not reach the C caller.
    try {
        return simBench::instance().describeStatus(object, status, description);
    } catch (const std::bad_alloc &) {
        return VI_ERROR_ALLOC;
    }
}
