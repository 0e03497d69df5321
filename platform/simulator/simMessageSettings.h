#pragma once

#include "platform/visa.h"

// A session's message termination: VI_ATTR_TERMCHAR, VI_ATTR_TERMCHAR_EN and VI_ATTR_SEND_END_EN,
// with VISA's defaults.
struct simMessageSettings
{
    ViUInt8 termChar = '\n';
    bool termCharEnabled = false;
    bool sendEnd = true;
};
