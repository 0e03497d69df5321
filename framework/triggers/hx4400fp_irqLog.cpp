#include "framework/triggers/hx4400fp_irqLog.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace {
using ContextTable =
    std::array<hx_irqContext, hx4400fp_irqLog::contextGroups * hx4400fp_irqLog::contextLines>;

// Made at compile time and never written, so the driver's thread reads it without a lock.
constexpr ContextTable makeContextTable()
{
    ContextTable table{};
    for (int group = 0; group < hx4400fp_irqLog::contextGroups; ++group)
        for (int line = 0; line < hx4400fp_irqLog::contextLines; ++line)
            table[group * hx4400fp_irqLog::contextLines + line] = {qint16(group), qint16(line)};
    return table;
}

constexpr ContextTable contextTable = makeContextTable();

template <typename Duration>
qint64 inNanoseconds(Duration duration)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count();
}

// Wall time minus monotonic time, from the closest of a few readings of the wall clock between
// two of the monotonic clock.
qint64 measureWallOffset()
{
    using std::chrono::steady_clock;
    qint64 closest = std::numeric_limits<qint64>::max();
    qint64 offset = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const steady_clock::time_point before = steady_clock::now();
        const std::chrono::system_clock::time_point wall = std::chrono::system_clock::now();
        const steady_clock::time_point after = steady_clock::now();
        const qint64 gap = inNanoseconds(after - before);
        if (gap < closest) {
            closest = gap;
            offset = inNanoseconds(wall.time_since_epoch())
                     - inNanoseconds(before.time_since_epoch()) - gap / 2;
        }
    }
    return offset;
}
} // namespace

hx4400fp_irqLog &hx4400fp_irqLog::instance()
{
    static hx4400fp_irqLog log;
    return log;
}

hx4400fp_irqLog::hx4400fp_irqLog()
{
    anchorClock();
}

void hx4400fp_irqLog::logCallback(void *, void *context)
{
    const auto *source = static_cast<const hx_irqContext *>(context);
    hx4400fp_irqLog &log = instance();
    log.record(log.now(), source->group, source->line);
}

const hx_irqContext *hx4400fp_irqLog::context(int group, int line)
{
    return &contextTable[group * contextLines + line];
}

// Truncated like the wall clock's milliseconds; the epoch lies far behind.
qint64 hx4400fp_irqLog::now() const
{
    const qint64 wall = inNanoseconds(std::chrono::steady_clock::now().time_since_epoch())
                        + d_wallOffsetNs.load(std::memory_order_relaxed);
    return wall / 1000000;
}

void hx4400fp_irqLog::anchorClock()
{
    d_wallOffsetNs.store(measureWallOffset(), std::memory_order_relaxed);
}

void hx4400fp_irqLog::record(qint64 msecsSinceEpoch, int group, int line)
{
    std::lock_guard lock(d_mutex);
    d_newest = (d_newest + 1) & (capacity - 1);
    d_entries[d_newest] = {msecsSinceEpoch, qint16(group), qint16(line)};
    d_count += d_count < capacity;
    ++d_eventCount;
}

bool hx4400fp_irqLog::takeUnshown(Snapshot &snapshot)
{
    anchorClock();
    std::lock_guard lock(d_mutex);
    if (d_eventCount == d_shownCount)
        return false;
    const int unshown = int(std::min(d_eventCount - d_shownCount, quint64(d_count)));
    const int oldest = (d_newest - unshown + 1 + capacity) % capacity;
    const int beforeWrap = std::min(unshown, capacity - oldest);
    const auto next = std::copy_n(d_entries.begin() + oldest, beforeWrap, snapshot.entries.begin());
    std::copy_n(d_entries.begin(), unshown - beforeWrap, next);
    snapshot.count = unshown;
    snapshot.eventCount = d_eventCount;
    d_shownCount = d_eventCount;
    return true;
}

void hx4400fp_irqLog::clear()
{
    std::lock_guard lock(d_mutex);
    d_count = 0;
    d_eventCount = 0;
    d_shownCount = 0;
}

quint64 hx4400fp_irqLog::eventCount() const
{
    std::lock_guard lock(d_mutex);
    return d_eventCount;
}
