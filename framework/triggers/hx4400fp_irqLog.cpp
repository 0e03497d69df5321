#include "hx4400fp_irqLog.h"

#include <QDateTime>
#include <algorithm>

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
} // namespace

hx4400fp_irqLog &hx4400fp_irqLog::instance()
{
    static hx4400fp_irqLog log;
    return log;
}

void hx4400fp_irqLog::logCallback(void *, void *context)
{
    const auto *source = static_cast<const hx_irqContext *>(context);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    instance().record(now, source->group, source->line);
}

const hx_irqContext *hx4400fp_irqLog::context(int group, int line)
{
    return &contextTable[group * contextLines + line];
}

void hx4400fp_irqLog::record(qint64 msecsSinceEpoch, int group, int line)
{
    std::lock_guard lock(d_mutex);
    d_newest = (d_newest + 1) % capacity;
    d_entries[d_newest] = {msecsSinceEpoch, qint16(group), qint16(line)};
    d_count = std::min(d_count + 1, capacity);
    ++d_eventCount;
}

bool hx4400fp_irqLog::takeUnshown(Snapshot &snapshot)
{
    std::lock_guard lock(d_mutex);
    if (d_eventCount == d_shownCount)
        return false;
    const int oldest = (d_newest - d_count + 1 + capacity) % capacity;
    const int beforeWrap = std::min(d_count, capacity - oldest);
    const auto next = std::copy_n(d_entries.begin() + oldest, beforeWrap, snapshot.entries.begin());
    std::copy_n(d_entries.begin(), d_count - beforeWrap, next);
    snapshot.count = d_count;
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

quint32 hx4400fp_irqLog::eventCount() const
{
    std::lock_guard lock(d_mutex);
    return d_eventCount;
}
