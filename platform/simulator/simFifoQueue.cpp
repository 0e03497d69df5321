#include "platform/simulator/simFifoQueue.h"

#include <bit>

void simFifoQueue::reserve(size_t words)
{
    if (words <= d_ring.size())
        return;
    std::vector<ViUInt16> grown(std::bit_ceil(words));
    if (d_size > 0) {
        forEachRun(d_head, d_size, [&](const ViUInt16 *run, size_t count, size_t first) {
            std::copy_n(run, count, grown.begin() + ptrdiff_t(first));
        });
    }
    d_ring.swap(grown);
    d_head = 0;
}
