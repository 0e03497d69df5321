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

// Time, group and line in one word: the milliseconds above 16 bits.
quint64 packedEntry(qint64 msecsSinceEpoch, int group, int line)
{
    return (quint64(msecsSinceEpoch) << 16) | (quint64(quint8(group)) << 8) | quint8(line);
}

hx4400fp_irqLog::Entry unpackedEntry(quint64 word)
{
    return {qint64(word) >> 16, qint16((word >> 8) & 0xFF), qint16(word & 0xFF)};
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
    const qint64 wall =
        d_clock.sinceStart(d_clock.ticks()) + d_wallOffsetNs.load(std::memory_order_relaxed);
    return wall / 1000000;
}

// From the closest of a few readings of the wall clock between two of the trace's clock.
void hx4400fp_irqLog::anchorClock()
{
    qint64 closest = std::numeric_limits<qint64>::max();
    qint64 offset = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const qint64 before = d_clock.sinceStart(d_clock.ticks());
        const qint64 wall = inNanoseconds(std::chrono::system_clock::now().time_since_epoch());
        const qint64 after = d_clock.sinceStart(d_clock.ticks());
        if (after - before < closest) {
            closest = after - before;
            offset = wall - before - closest / 2;
        }
    }
    d_wallOffsetNs.store(offset, std::memory_order_relaxed);
}

void hx4400fp_irqLog::record(qint64 msecsSinceEpoch, int group, int line)
{
    const quint64 number = d_recorded.load(std::memory_order_relaxed);
    // A take that sees this entry's word also sees the count that ends the entry before.
    std::atomic_thread_fence(std::memory_order_release);
    d_words[number % ringSize].store(packedEntry(msecsSinceEpoch, group, line),
                                     std::memory_order_relaxed);
    d_recorded.store(number + 1, std::memory_order_release);
}

bool hx4400fp_irqLog::copiedWhole(quint64 first, quint64 end, Snapshot &snapshot) const
{
    for (quint64 number = first; number < end; ++number)
        snapshot.entries[number - first] =
            unpackedEntry(d_words[number % ringSize].load(std::memory_order_relaxed));
    std::atomic_thread_fence(std::memory_order_acquire);
    // A word read above that was overwritten came after the count reaching its number, so this
    // count shows it; the entry numbered `recorded` may be going over the one ringSize before.
    return d_recorded.load(std::memory_order_relaxed) < first + ringSize;
}

bool hx4400fp_irqLog::takeUnshown(Snapshot &snapshot)
{
    anchorClock();
    const quint64 from = std::max(d_shownCount, d_clearedAt.load(std::memory_order_relaxed));
    quint64 end = 0;
    quint64 first = 0;
    // Overwritten while copied: the writer ran a log's worth ahead, so its newest entries then.
    do {
        end = d_recorded.load(std::memory_order_acquire);
        if (end == from)
            return false;
        first = std::max(from, end > quint64(capacity) ? end - capacity : 0);
    } while (!copiedWhole(first, end, snapshot));
    snapshot.count = int(end - first);
    snapshot.eventCount = end - d_clearedAt.load(std::memory_order_relaxed);
    d_shownCount = end;
    return true;
}

void hx4400fp_irqLog::clear()
{
    const quint64 recorded = d_recorded.load(std::memory_order_acquire);
    d_clearedAt.store(recorded, std::memory_order_relaxed);
    d_shownCount = recorded;
}

quint64 hx4400fp_irqLog::eventCount() const
{
    return d_recorded.load(std::memory_order_acquire) - d_clearedAt.load(std::memory_order_relaxed);
}
