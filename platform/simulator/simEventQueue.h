#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/simulator/simEvent.h"

// Events waiting for a session, oldest first, at most `capacity` of them. A burst of one event is
// one entry with its count, so that a burst of any length takes bounded memory. Events arriving
// at a full queue are lost, and the next event taken tells so.
class simEventQueue
{
public:
    static constexpr ViUInt32 defaultCapacity = 50;

    struct Taken
    {
        simEvent event;
        bool lostBefore; // events were lost since the previous one was taken
        bool moreOfType; // another event of the asked type waits
    };

    ViUInt32 capacity() const { return d_capacity; }
    void setCapacity(ViUInt32 capacity) { d_capacity = capacity; }
    void push(const simEvent &event, std::uint64_t count);
    // The oldest event of the type (VI_ALL_ENABLED_EVENTS: of any type), or none.
    std::optional<Taken> take(ViEventType type);
    // Drops every event of the type (VI_ALL_ENABLED_EVENTS: all); how many there were.
    std::uint64_t discard(ViEventType type);

private:
    struct Entry
    {
        simEvent event;
        std::uint64_t count;
    };

    static bool matches(const Entry &entry, ViEventType type);

    std::deque<Entry> d_entries;
    std::uint64_t d_size = 0;
    ViUInt32 d_capacity = defaultCapacity;
    bool d_lost = false;
};
