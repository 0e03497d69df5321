#pragma once

#include <QtGlobal>
#include <array>
#include <atomic>
#include <mutex>

// What the driver hands back to the interrupt handler: the group and line it was installed for.
struct hx_irqContext
{
    qint16 group;
    qint16 line;
};

// The process-wide log of received interrupts, shared by the driver's interrupt thread (which
// records) and the GUI thread (which shows and clears). A ring buffer, so that recording costs the
// same however full the log is; one mutex guards the entries and both counts.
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

    void record(qint64 msecsSinceEpoch, int group, int line);
    // Copies what was recorded since the last take (or clear) and marks it shown; false when
    // nothing is new. Also sets the wall time of the monotonic clock again, so that a clock step
    // or a suspension of the machine is followed within one display refresh.
    bool takeUnshown(Snapshot &snapshot);
    void clear();
    quint64 eventCount() const;

private:
    // The wall time now, in milliseconds since the epoch, from the monotonic clock.
    qint64 now() const;
    void anchorClock();

    mutable std::mutex d_mutex;
    std::array<Entry, capacity> d_entries{};
    int d_newest = capacity - 1;
    int d_count = 0;
    quint64 d_eventCount = 0;
    quint64 d_shownCount = 0;
    // Wall time minus monotonic time, in nanoseconds.
    std::atomic<qint64> d_wallOffsetNs{0};
};
