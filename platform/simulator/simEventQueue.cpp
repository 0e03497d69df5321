/*
 * Keeps a bounded queue of events with repeats folded into counts: push adds to the last entry
 * when type and detail agree, take hands out one occurrence, and discard drops whole entries.
 * d_size counts occurrences, not entries, and must stay the sum of the entries' counts, because
 * push measures the free room by it.
 */
#include "platform/simulator/simEventQueue.h"

#include <algorithm>

bool simEventQueue::matches(const Entry &entry, ViEventType type)
{
    return type == VI_ALL_ENABLED_EVENTS || entry.event.type == type;
}

void simEventQueue::push(const simEvent &event, std::uint64_t count)
{
    // The capacity may be set below the current size, where the unsigned difference would wrap. At
    // capacity 50 and size 48, a burst of 5 keeps 2 and sets d_lost.
    const std::uint64_t room = d_capacity > d_size ? d_capacity - d_size : 0;
    const std::uint64_t kept = std::min(count, room);
    d_lost = d_lost || kept < count;
    if (kept == 0)
        return;
    d_size += kept;
    Entry *last = d_entries.empty() ? nullptr : &d_entries.back();
    if (last && last->event.type == event.type && last->event.detail == event.detail)
        last->count += kept;
    else
        d_entries.push_back({event, kept});
}

std::optional<simEventQueue::Taken> simEventQueue::take(ViEventType type)
{
    const auto found = std::find_if(d_entries.begin(), d_entries.end(),
                                    [&](const Entry &e) { return matches(e, type); });
    if (found == d_entries.end())
        return std::nullopt;
    Taken taken{found->event, d_lost, false};
    d_lost = false;
    --d_size;
    if (--found->count == 0)
        d_entries.erase(found);
    // Checked after the decrement, so what remains of the same burst counts.
    taken.moreOfType = std::any_of(d_entries.begin(), d_entries.end(),
                                   [&](const Entry &e) { return matches(e, type); });
    return taken;
}

std::uint64_t simEventQueue::discard(ViEventType type)
{
    std::uint64_t dropped = 0;
    std::erase_if(d_entries, [&](const Entry &entry) {
        const bool drop = matches(entry, type);
        dropped += drop ? entry.count : 0;
        return drop;
    });
    d_size -= dropped;
    return dropped;
}
