#pragma once

#include "platform/visa.h"

// Where viParseRsrc and viParseRsrcEx put what they learn of a resource name; what is null is
// not asked for. Text buffers hold VI_FIND_BUFLEN characters.
struct simParseOutput
{
    ViUInt16 *interfaceType = nullptr;
    ViUInt16 *interfaceNumber = nullptr;
    ViChar *resourceClass = nullptr;
    ViChar *expandedName = nullptr;
    ViChar *alias = nullptr;
};
