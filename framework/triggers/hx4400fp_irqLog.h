#pragma once

#include <QtGlobal>
#include <array>
#include <atomic>

#include "framework/trace/hx4400fp_traceClock.h"

// What the driver hands back to the interrupt handler: the group and line it was installed for.
struct hx_irqContext
{
    qint16 group;
    qint16 line;
};

// The process-wide log of received interrupts, recorded by one thread, the driver's interrupt
// thread, and shown and cleared by the GUI thread. A ring written without a lock: an entry is one
// word, stored before the count that makes it known, and a take copies again when the writer
// overwrote any of its copy meanwhile. The time comes from the trace's clock, whose ticks cost less
// than a reading of the system's clock.
class hx4400fp_irqLog
{
public:
    static constexpr int capacity = 1024; // a power of two
    static constexpr int contextGroups = 16;
    static constexpr int contextLines = 16;

    struct Entry
    {
        qint64 msecsSinceEpoch; // shown in local time
        qint16 group;
        qint16 line;
    };

    // What was recorded since the last take: the valid entries among them, oldest first, and the
    // number of events recorded since the log was last cleared.
    struct Snapshot
    {
        std::array<Entry, capacity> entries;
        int count = 0;
        quint64 eventCount = 0;
    };

    static hx4400fp_irqLog &instance();

    // The handler given to the driver: records the interrupt of the context's group and line in
    // the process-wide log. Touches no widget and allocates nothing.
    static void logCallback(void *driverData, void *context);

    // The context record of a group and line (both below 16), alive for the whole process.
    static const hx_irqContext *context(int group, int line);

    hx4400fp_irqLog();

    // From one thread at a time; group and line below 256.
    void record(qint64 msecsSinceEpoch, int group, int line);
    // Copies what was recorded since the last take (or clear) and marks it shown; false when
    // nothing is new. Also sets the wall time of the monotonic clock again, so that a clock step
    // or a suspension of the machine is followed within one display refresh.
    bool takeUnshown(Snapshot &snapshot);
    void clear();
    quint64 eventCount() const;

private:
    // Twice the entries shown, so that the writer overwrites none a take copies unless the take
    // is held up for as many interrupts as the log shows.
    static constexpr quint64 ringSize = 2 * capacity;

    // The wall time now, in milliseconds since the epoch, from the trace's clock.
    qint64 now() const;
    void anchorClock();
    // Copies the entries numbered from `first` up to `end`; false when the writer overwrote any of
    // them meanwhile.
    bool copiedWhole(quint64 first, quint64 end, Snapshot &snapshot) const;

    const hx4400fp_traceClock d_clock;
    std::array<std::atomic<quint64>, ringSize> d_words{}; // time, group and line of an entry
    std::atomic<quint64> d_recorded{0};                   // written by the recording thread only
    std::atomic<quint64> d_clearedAt{0};                  // the recorded count at the last clear
    quint64 d_shownCount = 0;                             // the GUI thread's
    // Wall time minus the clock's time since its start, in nanoseconds.
    std::atomic<qint64> d_wallOffsetNs{0};
};
