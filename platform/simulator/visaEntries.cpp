// The VISA functions, answered by the simulated bench.
#include "platform/simulator/simBench.h"
#include "platform/visa.h"

extern "C" {

// The bench behind instance() is shared by all these entries, and it alone holds the sessions;
// nothing is checked or kept here.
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

// Needs a list from viFindRsrc, which gives the first description itself; the place reached is
// kept with the list, not by the client.
ViStatus viFindNext(ViFindList findList, ViChar description[VI_FIND_BUFLEN])
{
    return simBench::instance().findNext(findList, description);
}

// The access mode and the open timeout are dropped, so they have no influence on the result.
ViStatus viOpen(ViSession resourceManager, ViConstRsrc name, ViAccessMode, ViUInt32,
                ViSession *session)
{
    return simBench::instance().open(resourceManager, name, session);
}

// Takes any object, since find lists and event contexts are closed this way as well as sessions.
ViStatus viClose(ViObject object)
{
    return simBench::instance().close(object);
}

// The client's variable must be as wide as the attribute, or hold VI_FIND_BUFLEN characters for a
// text; a void pointer tells the bench nothing about its size.
ViStatus viGetAttribute(ViObject object, ViAttr attribute, void *attrValue)
{
    return simBench::instance().getAttribute(object, attribute, attrValue);
}

ViStatus viSetAttribute(ViObject object, ViAttr attribute, ViAttrState attrState)
{
    return simBench::instance().setAttribute(object, attribute, attrState);
}

// Shares parseResource() with viParseRsrcEx and fills in just the first two of its outputs; the
// text tells the bench which entry was called.
ViStatus viParseRsrc(ViSession resourceManager, ViConstRsrc name, ViUInt16 *interfaceType,
                     ViUInt16 *interfaceNumber)
{
    return simBench::instance().parseResource("viParseRsrc", resourceManager, name,
                                              {interfaceType, interfaceNumber});
}

// The array bounds are not enforced by the language: each of these parameters arrives as a plain
// pointer.
ViStatus viParseRsrcEx(ViSession resourceManager, ViConstRsrc name, ViUInt16 *interfaceType,
                       ViUInt16 *interfaceNumber, ViChar resourceClass[VI_FIND_BUFLEN],
                       ViChar expandedName[VI_FIND_BUFLEN], ViChar alias[VI_FIND_BUFLEN])
{
    return simBench::instance().parseResource(
        "viParseRsrcEx", resourceManager, name,
        {interfaceType, interfaceNumber, resourceClass, expandedName, alias});
}

ViStatus viDisableEvent(ViSession session, ViEventType eventType, ViUInt16 mechanism)
{
    return simBench::instance().disableEvent(session, eventType, mechanism);
}

ViStatus viDiscardEvents(ViSession session, ViEventType eventType, ViUInt16 mechanism)
{
    return simBench::instance().discardEvents(session, eventType, mechanism);
}

} // extern "C"
