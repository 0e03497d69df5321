#pragma once

#include "framework/trace/callRecord_t.h"

// Learns of every call the trace keeps, on the thread that made it, as soon as it is kept. An
// observer lives as long as the process: the trace never lets go of one.
class callObserver
{
public:
    virtual void callKept(const callRecord_t &call) = 0;

protected:
    ~callObserver() = default;
};
