/*
 * Compares two blocks of elements byte for byte, recording a bit for each differing element, the
 * total of mismatches and the values of the first few.
 */
#include "framework/carrier/workbench/fifoComparison.h"

#include <algorithm>
#include <cstring>

#include "framework/carrier/workbench/fifoElementBytes.h"

fifoComparison fifoComparison::of(const unsigned char *expected, const unsigned char *read,
                                  int count, int width)
{
    fifoComparison result;
    result.done = true;
    result.compared = count;
    result.width = width;
    result.mismatching.resize(count);
    const int bytes = width / 8;
    // Runs of elements that all match pass with one memcmp; only a run that differs is looked at
    // element by element.
    constexpr int run = 256;
    for (int start = 0; start < count; start += run) {
        // The last run may be shorter: 600 elements give runs starting at 0, 256 and 512, the last
        // with 88 elements.
        const int end = std::min(start + run, count);
        if (std::memcmp(expected + start * bytes, read + start * bytes,
                        size_t((end - start) * bytes))
            == 0)
            continue;
        for (int i = start; i < end; ++i) {
            if (std::memcmp(expected + i * bytes, read + i * bytes, bytes) == 0)
                continue;
            result.mismatching.setBit(i);
            // The count goes up for each mismatch, but only those that find it below firstKept are
            // kept with their values.
            if (result.mismatchCount++ < firstKept)
                result.first.append({i, loadElement(expected + i * bytes, width),
                                     loadElement(read + i * bytes, width)});
        }
    }
    return result;
}
