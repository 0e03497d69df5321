#pragma once

#include "platform/visa.h"

// The VISA functions the programs call, each recorded in the call trace on its way through.
namespace traced {
ViStatus viOpenDefaultRM(ViSession *resourceManager);
ViStatus viFindRsrc(ViSession resourceManager, ViConstString expression, ViFindList *findList,
                    ViUInt32 *count, ViChar description[VI_FIND_BUFLEN]);
ViStatus viFindNext(ViFindList findList, ViChar description[VI_FIND_BUFLEN]);
ViStatus viOpen(ViSession resourceManager, ViConstRsrc name, ViAccessMode mode, ViUInt32 timeout,
                ViSession *session);
ViStatus viClose(ViObject object);
ViStatus viGetAttribute(ViObject object, ViAttr attribute, void *attrValue);
} // namespace traced
