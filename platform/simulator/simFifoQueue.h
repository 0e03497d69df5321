#pragma once

#include <algorithm>
#include <array>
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
        appendEach(std::array{this}, count, [&](const auto &runs, size_t words, size_t first) {
            fill(runs[0], words, first);
        });
    }

    // Takes count words (at most size()) from the front: drain(run, words, first) reads the
    // taken words first to first + words - 1 from run.
    template <typename Drain>
    void take(size_t count, Drain drain)
    {
        takeEach(std::array{this}, count, [&](const auto &runs, size_t words, size_t first) {
            drain(runs[0], words, first);
        });
    }

    // The same on several queues at once, for elements whose words lie one a queue: runs[k] is
    // queue k's run, and the runs are as long as the shortest contiguous stretch among them
    // (at most N + 1 calls), so that one pass over the elements serves every queue.
    template <size_t N, typename Fill>
    static void appendEach(const std::array<simFifoQueue *, N> &queues, size_t count, Fill fill)
    {
        if (count == 0)
            return;
        std::array<size_t, N> ends;
        for (size_t k = 0; k < N; ++k) {
            queues[k]->reserve(queues[k]->d_size + count);
            ends[k] = queues[k]->ringIndex(queues[k]->d_head + queues[k]->d_size);
        }
        forEachJointRun(queues, ends, count, fill);
        for (simFifoQueue *queue : queues)
            queue->d_size += count;
    }

    template <size_t N, typename Drain>
    static void takeEach(const std::array<simFifoQueue *, N> &queues, size_t count, Drain drain)
    {
        if (count == 0)
            return;
        std::array<size_t, N> heads;
        for (size_t k = 0; k < N; ++k)
            heads[k] = queues[k]->d_head;
        forEachJointRun(queues, heads, count,
                        [&](const std::array<ViUInt16 *, N> &runs, size_t words, size_t first) {
                            std::array<const ViUInt16 *, N> taken;
                            std::copy(runs.begin(), runs.end(), taken.begin());
                            drain(taken, words, first);
                        });
        for (simFifoQueue *queue : queues) {
            queue->d_head = queue->ringIndex(queue->d_head + count);
            queue->d_size -= count;
        }
    }

private:
    // The ring's length is a power of two (or 0), so positions wrap by masking.
    size_t ringIndex(size_t position) const { return position & (d_ring.size() - 1); }
    void reserve(size_t words);

    // Visits count words of each queue from its ring index in positions.
    template <size_t N, typename Visit>
    static void forEachJointRun(const std::array<simFifoQueue *, N> &queues,
                                std::array<size_t, N> positions, size_t count, Visit visit)
    {
        for (size_t first = 0; first < count;) {
            size_t words = count - first;
            std::array<ViUInt16 *, N> runs;
            for (size_t k = 0; k < N; ++k) {
                words = std::min(words, queues[k]->d_ring.size() - positions[k]);
                runs[k] = queues[k]->d_ring.data() + positions[k];
            }
            visit(runs, words, first);
            for (size_t k = 0; k < N; ++k)
                positions[k] = queues[k]->ringIndex(positions[k] + words);
            first += words;
        }
    }

    std::vector<ViUInt16> d_ring;
    size_t d_head = 0;
    size_t d_size = 0;
};
