#pragma once

#include <QBitArray>
#include <QList>

struct fifoMismatch
{
    int index;
    qint64 expected;
    qint64 read;
};

// The elements of a read block that differ from the block written before it.
struct fifoComparison
{
    static constexpr int firstKept = 8;

    // Compares `count` elements of `width` bits.
    static fifoComparison of(const unsigned char *expected, const unsigned char *read, int count,
                             int width);

    bool done = false;
    bool stale = false; // the buffer changed after the compare
    int compared = 0;
    int width = 16;
    int mismatchCount = 0;
    QList<fifoMismatch> first; // the first firstKept mismatches, by index
    QBitArray mismatching;     // bit i: element i differs

    bool differs(int index) const
    {
        return index < mismatching.size() && mismatching.testBit(index);
    }
};
