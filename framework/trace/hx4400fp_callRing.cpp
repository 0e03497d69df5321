#include "framework/trace/hx4400fp_callRing.h"

#include <algorithm>

hx4400fp_callRing::hx4400fp_callRing(qsizetype capacity)
    : d_capacity(std::max<qsizetype>(capacity, 1)),
      d_calls(std::make_unique_for_overwrite<callRecord_t[]>(std::size_t(d_capacity)))
{ }

void hx4400fp_callRing::record(callRecord_t &call)
{
    const std::lock_guard lock(d_mutex);
    call.sequence = ++d_recorded;
    d_calls[std::size_t(d_next)] = call;
    if (++d_next == d_capacity)
        d_next = 0;
}

qsizetype hx4400fp_callRing::copyAfter(quint64 sequence, std::vector<callRecord_t> &calls,
                                       qsizetype limit) const
{
    const std::lock_guard lock(d_mutex);
    const quint64 first = std::max(sequence + 1, oldestKept());
    if (first > d_recorded || limit <= 0)
        return 0;
    const qsizetype count = qsizetype(std::min<quint64>(d_recorded - first + 1, quint64(limit)));
    // The newest call sits just before d_next; the one numbered `first` lies (recorded - first)
    // places before it.
    qsizetype index = d_next - 1 - qsizetype(d_recorded - first);
    if (index < 0)
        index += d_capacity;
    calls.reserve(calls.size() + std::size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        calls.push_back(d_calls[std::size_t(index)]);
        if (++index == d_capacity)
            index = 0;
    }
    return count;
}

quint64 hx4400fp_callRing::recorded() const
{
    const std::lock_guard lock(d_mutex);
    return d_recorded;
}

quint64 hx4400fp_callRing::dropped() const
{
    const std::lock_guard lock(d_mutex);
    return oldestKept() - 1;
}

quint64 hx4400fp_callRing::oldestKept() const
{
    return d_recorded > quint64(d_capacity) ? d_recorded - quint64(d_capacity) + 1 : 1;
}
