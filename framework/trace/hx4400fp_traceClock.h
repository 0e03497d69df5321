#pragma once

#include <QtGlobal>
#include <chrono>

#if defined(__x86_64__) || defined(_M_X64)
#define HX_TRACE_TIME_STAMP_COUNTER 1
#if defined(_MSC_VER)
#include <intrin.h>
#else
#include <x86intrin.h>
#endif
#endif

// The call trace's clock. Where the processor's time-stamp counter runs at a constant rate it is
// read directly, at a fraction of the cost of the system's steady clock; elsewhere the ticks are
// the steady clock's nanoseconds. The counter's rate is measured once against the steady clock,
// over 10 ms when the clock is made, so that a tick count always reads as the same time.
class hx4400fp_traceClock
{
public:
    hx4400fp_traceClock();

    qint64 ticks() const
    {
#if defined(HX_TRACE_TIME_STAMP_COUNTER)
        if (d_counter)
            return qint64(__rdtsc());
#endif
        return steadyNanoseconds();
    }

    // Nanoseconds from the clock's start to a tick count.
    qint64 sinceStart(qint64 ticks) const;
    // Nanoseconds of a span of ticks.
    qint64 nanoseconds(qint64 span) const;

private:
    static qint64 steadyNanoseconds()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    struct reading
    {
        qint64 ticks;
        qint64 ns;
    };
    reading read() const;
    double measureNsPerTick() const;

    const bool d_counter;
    const reading d_start;
    const double d_nsPerTick;
};
