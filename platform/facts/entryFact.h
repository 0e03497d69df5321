#pragma once

#include <span>

#include "platform/facts/entryItem.h"
#include "platform/facts/entryKind.h"

// What is fixed about one entry of the carriers' platform (platform/facts/entryList.h): its name,
// its kind and, for a traced entry, what its call record keeps and how the trace writes it out.
struct entryFact
{
    // Five arguments and two texts at most.
    static constexpr int maxItems = 7;

    const char *name;
    entryKind kind;
    int width; // in bits, of one register access or buffer element; 0 for other entries
    entryItem items[maxItems]; // in the order they are written; unused ones have no name

    // The items in use.
    std::span<const entryItem> itemList() const
    {
        std::size_t count = 0;
        while (count < maxItems && items[count].name)
            ++count;
        return {items, count};
    }
};
