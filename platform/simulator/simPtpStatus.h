#pragma once

#include <cstdint>
#include <string>

// The PTP figures of the last status acquisition of an LXI carrier.
struct simPtpStatus
{
    std::string currentTime; // "<seconds>.<nanoseconds> s"
    std::int64_t offsetNs = 0;
    std::int64_t meanPathDelayNs = 0;
    std::int64_t driftNs = 0;
    std::int64_t elapsedS = 0;
};
