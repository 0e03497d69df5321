/*
 * Generates test data for the buffer: each element's bits are made at 64 bits from its index and
 * the pattern's settings, then cut to the width and sign-extended.
 */
#include "framework/carrier/workbench/fifoPattern.h"

#include <random>

#include "framework/carrier/workbench/fifoElementBytes.h"

namespace {

quint64 patternBits(const fifoPattern &pattern, int index, int width, std::mt19937_64 &random)
{
    // The bit starts over after the top one: at width 16, index 17 sets bit 1.
    const quint64 walkingBit = quint64(1) << (index % width);
    switch (pattern.kind) {
    case fifoPattern::constant: return quint64(pattern.value);
    // Unsigned arithmetic lets the ramp wrap: at width 16, a step of 1 from 32767 gives -32768.
    case fifoPattern::ramp: return quint64(pattern.value) + quint64(index) * quint64(pattern.step);
    case fifoPattern::walkingOnes: return walkingBit;
    case fifoPattern::walkingZeros: return ~walkingBit;
    case fifoPattern::alternating:
        return index % 2 == 0 ? 0x5555555555555555ull : 0xAAAAAAAAAAAAAAAAull;
    case fifoPattern::pseudoRandom: return random();
    }
    return 0;
}

} // namespace

QString fifoPattern::kindName(Kind kind)
{
    // The names stand in the order of Kind, whose value is the index.
    static const char *const names[kindCount] = {
        "Constant",     "Ramp", "Walking Ones", "Walking Zeros", "Alternating 0x5555/0xAAAA",
        "Pseudo-Random"};
    return QString::fromLatin1(names[kind]);
}

QList<qint64> fifoPattern::elements(int count, int width) const
{
    // std::mt19937_64's sequence is fixed by the standard, so a seed means the same data on
    // every machine.
    std::mt19937_64 random(seed);
    QList<qint64> values;
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.append(signExtended(patternBits(*this, i, width, random), width));
    return values;
}
