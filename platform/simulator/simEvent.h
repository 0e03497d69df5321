#pragma once

#include "platform/visa.h"

// One occurrence of a VISA event: its type and what its context tells of it (the status id of a
// VI_EVENT_VXI_SIGP, the trigger id of a VI_EVENT_TRIG).
struct simEvent
{
    ViEventType type = 0;
    ViInt32 detail = 0;
};
