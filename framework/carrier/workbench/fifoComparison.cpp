#include "fifoComparison.h"

#include <cstring>

#include "fifoElementBytes.h"

fifoComparison fifoComparison::of(const unsigned char *expected, const unsigned char *read,
                                  int count, int width)
{
    fifoComparison result;
    result.done = true;
    result.compared = count;
    result.width = width;
    result.mismatching.resize(count);
    const int bytes = width / 8;
    for (int i = 0; i < count; ++i) {
        if (std::memcmp(expected + i * bytes, read + i * bytes, bytes) == 0)
            continue;
        result.mismatching.setBit(i);
        if (result.mismatchCount++ < firstKept)
            result.first.append({i, loadElement(expected + i * bytes, width), loadElement(read + i * bytes, width)});
    }
    return result;
}
