// The VISA functions, answered by the simulated bench.
#include "simBench.h"
#include "visa.h"

extern "C" {

ViStatus viOpenDefaultRM(ViSession *resourceManager)
{
    return simBench::instance().openDefaultRM(resourceManager);
}

ViStatus viFindRsrc(ViSession resourceManager, ViConstString expression, ViFindList *findList,
                    ViUInt32 *count, ViChar description[VI_FIND_BUFLEN])
{
    return simBench::instance().findResources(resourceManager, expression, findList, count,
                                              description);
}

ViStatus viFindNext(ViFindList findList, ViChar description[VI_FIND_BUFLEN])
{
    return simBench::instance().findNext(findList, description);
}

ViStatus viOpen(ViSession resourceManager, ViConstRsrc name, ViAccessMode, ViUInt32,
                ViSession *session)
{
    return simBench::instance().open(resourceManager, name, session);
}

ViStatus viClose(ViObject object)
{
    return simBench::instance().close(object);
}

ViStatus viGetAttribute(ViObject object, ViAttr attribute, void *attrValue)
{
    return simBench::instance().getAttribute(object, attribute, attrValue);
}

ViStatus viSetAttribute(ViObject object, ViAttr attribute, ViAttrState attrState)
{
    return simBench::instance().setAttribute(object, attribute, attrState);
}

} // extern "C"
