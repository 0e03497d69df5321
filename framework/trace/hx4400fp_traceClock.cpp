#include "framework/trace/hx4400fp_traceClock.h"

#include <cmath>
#include <limits>

namespace {
// A time-stamp counter that neither stops nor changes its rate with the processor's (CPUID
// 0x80000007, EDX bit 8).
bool invariantCounter()
{
#if defined(HX_TRACE_TIME_STAMP_COUNTER) && defined(_MSC_VER)
    int registers[4] = {};
    __cpuid(registers, int(0x80000000));
    if (unsigned(registers[0]) < 0x80000007u)
        return false;
    __cpuid(registers, int(0x80000007));
    return (registers[3] & (1 << 8)) != 0;
#elif defined(HX_TRACE_TIME_STAMP_COUNTER)
    unsigned highest = 0, eax = 0, ebx = 0, ecx = 0, edx = 0;
    __asm__("cpuid" : "=a"(highest), "=b"(ebx), "=c"(ecx), "=d"(edx) : "a"(0x80000000u));
    if (highest < 0x80000007u)
        return false;
    __asm__("cpuid" : "=a"(eax), "=b"(ebx), "=c"(ecx), "=d"(edx) : "a"(0x80000007u));
    return (edx & (1u << 8)) != 0;
#else
    return false;
#endif
}
} // namespace

hx4400fp_traceClock::hx4400fp_traceClock()
    : d_counter(invariantCounter()), d_start(read()), d_nsPerTick(measureNsPerTick())
{ }

// The counter between two readings of the steady clock, taken as read at their middle; the closest
// of a few, so that the thread being descheduled in between skews neither end of the rate.
hx4400fp_traceClock::reading hx4400fp_traceClock::read() const
{
    reading closest{};
    qint64 closestGap = std::numeric_limits<qint64>::max();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const qint64 before = steadyNanoseconds();
        const qint64 counter = ticks();
        const qint64 after = steadyNanoseconds();
        if (after - before < closestGap) {
            closestGap = after - before;
            closest = {counter, before + (after - before) / 2};
        }
    }
    return closest;
}

// Members made before the rate: d_counter and d_start.
double hx4400fp_traceClock::measureNsPerTick() const
{
    if (!d_counter)
        return 1.0;
    constexpr qint64 measuringNs = 10000000;
    reading end = read();
    while (end.ns - d_start.ns < measuringNs)
        end = read();
    return double(end.ns - d_start.ns) / double(end.ticks - d_start.ticks);
}

qint64 hx4400fp_traceClock::sinceStart(qint64 ticks) const
{
    return nanoseconds(ticks - d_start.ticks);
}

qint64 hx4400fp_traceClock::nanoseconds(qint64 span) const
{
    return std::llround(double(span) * d_nsPerTick);
}
