#pragma once

#include <QtGlobal>

#include <compare>

// An 80-bit two's-complement integer: wide enough for every unsigned 64-bit value, its sign and a
// sum that overshoots 64 bits. Arithmetic wraps around at 80 bits; bit 79 is the sign. It is kept
// in a 64-bit and a 16-bit word, so that it needs no compiler's 128-bit integer.
class intXXL
{
public:
    static constexpr int bits = 80;

    constexpr intXXL() = default;
    constexpr explicit intXXL(qint64 v) : d_low(quint64(v)), d_high(v < 0 ? 0xFFFF : 0) { }
    static constexpr intXXL fromUnsigned(quint64 v) { return intXXL(v, 0); }

    // The low 64 bits.
    constexpr explicit operator qint64() const { return qint64(d_low); }

    // Word 0 holds bits 0-15, word 4 bits 64-79; further words repeat the sign.
    constexpr quint16 word(int index) const
    {
        if (index < 4)
            return quint16(d_low >> (16 * index));
        if (index == 4)
            return d_high;
        return isNegative() ? 0xFFFF : 0;
    }

    constexpr bool isNegative() const { return d_high & 0x8000; }

    friend constexpr intXXL operator+(intXXL a, intXXL b)
    {
        const quint64 low = a.d_low + b.d_low;
        return intXXL(low, quint16(a.d_high + b.d_high + (low < a.d_low)));
    }
    friend constexpr intXXL operator-(intXXL a, intXXL b)
    {
        return intXXL(a.d_low - b.d_low, quint16(a.d_high - b.d_high - (a.d_low < b.d_low)));
    }
    friend constexpr intXXL operator&(intXXL a, intXXL b)
    {
        return intXXL(a.d_low & b.d_low, a.d_high & b.d_high);
    }
    friend constexpr intXXL operator|(intXXL a, intXXL b)
    {
        return intXXL(a.d_low | b.d_low, a.d_high | b.d_high);
    }
    friend constexpr intXXL operator~(intXXL a) { return intXXL(~a.d_low, quint16(~a.d_high)); }
    friend constexpr intXXL operator-(intXXL a) { return intXXL() - a; }
    friend constexpr intXXL operator<<(intXXL a, int count)
    {
        if (count >= bits)
            return intXXL();
        if (count >= 64)
            return intXXL(0, quint16(a.d_low << (count - 64)));
        if (count == 0)
            return a;
        return intXXL(a.d_low << count,
                      quint16(quint64(a.d_high) << count | a.d_low >> (64 - count)));
    }
    // Truncates toward zero, like dividing the magnitude and restoring the sign.
    friend constexpr intXXL operator/(intXXL a, int divisor)
    {
        const bool negative = a.isNegative() != (divisor < 0);
        const intXXL quotient =
            magnitude(a).dividedBy(divisor < 0 ? 0 - quint64(qint64(divisor)) : quint64(divisor));
        return negative ? -quotient : quotient;
    }

    friend constexpr bool operator==(intXXL a, intXXL b) = default;
    friend constexpr std::strong_ordering operator<=>(intXXL a, intXXL b)
    {
        if (a.d_high != b.d_high)
            return qint16(a.d_high) <=> qint16(b.d_high);
        return a.d_low <=> b.d_low;
    }

private:
    constexpr intXXL(quint64 low, quint16 high) : d_low(low), d_high(high) { }

    // The magnitude read as an unsigned 80-bit number: 2^79 for the smallest value.
    static constexpr intXXL magnitude(intXXL a) { return a.isNegative() ? -a : a; }
    // Long division of the unsigned 80 bits by a divisor below 2^32, 32 bits at a time below the
    // top word, so that no step needs more than 64 bits.
    constexpr intXXL dividedBy(quint64 divisor) const
    {
        const quint64 high = d_high / divisor;
        const quint64 middle = (d_high % divisor) << 32 | d_low >> 32;
        const quint64 low = (middle % divisor) << 32 | (d_low & 0xFFFFFFFFu);
        return intXXL((middle / divisor) << 32 | low / divisor, quint16(high));
    }

    quint64 d_low = 0;
    quint16 d_high = 0; // bits 64-79
};
