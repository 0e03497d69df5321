#pragma once

#include <cstdint>

// Where a call record keeps an argument or a result: in one of its five numbers (a0 to a4), in one
// of its two texts (t0, or t1 when the call keeps two, each in half the room), or, for a buffer
// transferred, in the room of the texts as the buffer's first elements.
enum class entrySlot : std::uint8_t { none, a0, a1, a2, a3, a4, t0, t1, buffer };

// The index of an argument slot among the record's numbers: 0 for a0 ... 4 for a4.
constexpr int argumentIndex(entrySlot slot)
{
    return int(slot) - int(entrySlot::a0);
}

constexpr bool isArgument(entrySlot slot)
{
    return slot >= entrySlot::a0 && slot <= entrySlot::a4;
}
