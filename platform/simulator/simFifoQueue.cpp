/*
 * Grows the ring to the next power of two, so 5 words need 8, and copies the queued words to its
 * start, unrolling a wrapped ring.
 */
#include "platform/simulator/simFifoQueue.h"

#include <bit>

void simFifoQueue::reserve(size_t words)
{
    if (words <= d_ring.size())
        return;
    std::vector<ViUInt16> grown(std::bit_ceil(words));
    if (d_size > 0) {
        forEachJointRun(std::array{this}, std::array{d_head}, d_size,
                        [&](const std::array<ViUInt16 *, 1> &runs, size_t count, size_t first) {
                            std::copy_n(runs[0], count, grown.begin() + ptrdiff_t(first));
                        });
    }
    d_ring.swap(grown);
    d_head = 0;
}
