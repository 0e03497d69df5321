#pragma once

#include <QtGlobal>
#include <cstddef>

#include "framework/trace/tracedEntry.h"
#include "platform/visa.h"

// One traced call as the ring keeps it: raw values only, written out when someone reads it, so that
// recording costs a copy of 128 bytes.
struct callRecord_t
{
    static constexpr int argumentCount = 5;
    static constexpr std::size_t textSize = 56;
    static constexpr std::size_t halfText = textSize / 2;
    static constexpr int shownElements = 4;

    quint64 sequence; // from 1, in the order the calls returned
    qint64 start;     // in ticks of the trace's clock
    qint64 duration;  // in ticks
    ViStatus status;
    quint16 thread; // 0 the GUI thread; the others are numbered in the order of their first call
    tracedEntry entry;
    quint8 truncated; // bit i: text i was longer than its room
    quint64 arguments[argumentCount];
    char text[textSize]; // one text, two texts of half the room each, or a buffer's first elements

    bool succeeded() const { return status >= VI_SUCCESS; }

    // Whether this call did what `other` did: the same entry on the same thread, with the same
    // arguments, results and status (whenever and however long each took).
    bool repeats(const callRecord_t &other) const;

    template <class... Values>
    void setArguments(Values... values)
    {
        static_assert(sizeof...(values) <= argumentCount);
        int i = 0;
        ((arguments[i++] = static_cast<quint64>(values)), ...);
    }

    // What an output parameter holds after the call; 0 when the call failed and left it unset.
    template <class Value>
    quint64 output(const Value *value) const
    {
        return value && succeeded() ? static_cast<quint64>(*value) : 0;
    }

    // A text read no further than `bound` characters (a null text is empty).
    void setText(const char *value, std::size_t bound);
    void setTexts(const char *first, std::size_t firstBound, const char *second,
                  std::size_t secondBound);
    const char *firstText() const { return text; }
    const char *secondText() const { return text + halfText; }

    // The first elements of a buffer of `count` elements of `bytes` bytes each.
    void setElements(const void *buffer, quint64 count, int bytes);
    quint64 element(int index, int bytes) const;
};

static_assert(sizeof(callRecord_t) == 128);
