// A library with some of VISA's functions but not viGetAttribute, nor any driver's: built as
// libvisa.so and as libhx4400_64.so, for the loader's messages on missing entry points.
#include "platform/visa.h"

extern "C" {

ViStatus viOpenDefaultRM(ViSession *)
{
    return VI_ERROR_SYSTEM_ERROR;
}

ViStatus viFindRsrc(ViSession, ViConstString, ViFindList *, ViUInt32 *, ViChar *)
{
    return VI_ERROR_SYSTEM_ERROR;
}

ViStatus viFindNext(ViFindList, ViChar *)
{
    return VI_ERROR_SYSTEM_ERROR;
}

ViStatus viOpen(ViSession, ViConstRsrc, ViAccessMode, ViUInt32, ViSession *)
{
    return VI_ERROR_SYSTEM_ERROR;
}

ViStatus viClose(ViObject)
{
    return VI_ERROR_SYSTEM_ERROR;
}
}
