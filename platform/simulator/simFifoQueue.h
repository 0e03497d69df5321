#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/visa.h"

// One FIFO queue of 16-bit words: a ring that grows as it fills, up to its capacity, so that
// queues nobody uses cost nothing. Words go in and come out as at most two contiguous runs per
// call, for the caller to copy in bulk.
class simFifoQueue
{
public:
    static constexpr size_t capacityWords = size_t(1) << 20;

    size_t size() const { return d_size; }
    size_t room() const { return capacityWords - d_size; }
    // The queued word at position (below size()); position 0 is taken next.
    ViUInt16 &operator[](size_t position) { return d_ring[ringIndex(d_head + position)]; }

    // Appends count words (at most room()): fill(run, words, first) writes the appended words
    // first to first + words - 1 into run.
    template <typename Fill>
    void append(size_t count, Fill fill)
    {
        if (count == 0)
            return;
        reserve(d_size + count);
        forEachRun(ringIndex(d_head + d_size), count, fill);
        d_size += count;
    }

    // Takes count words (at most size()) from the front: drain(run, words, first) reads the
    // taken words first to first + words - 1 from run.
    template <typename Drain>
    void take(size_t count, Drain drain)
    {
        if (count == 0)
            return;
        forEachRun(d_head, count, [&](ViUInt16 *run, size_t words, size_t first) {
            drain(static_cast<const ViUInt16 *>(run), words, first);
        });
        d_head = ringIndex(d_head + count);
        d_size -= count;
    }

private:
    // The ring's length is a power of two (or 0), so positions wrap by masking.
    size_t ringIndex(size_t position) const { return position & (d_ring.size() - 1); }
    void reserve(size_t words);

    template <typename Visit>
    void forEachRun(size_t start, size_t count, Visit visit)
    {
        const size_t first = std::min(count, d_ring.size() - start);
        visit(d_ring.data() + start, first, size_t(0));
        if (first < count)
            visit(d_ring.data(), count - first, first);
    }

    std::vector<ViUInt16> d_ring;
    size_t d_head = 0;
    size_t d_size = 0;
};
