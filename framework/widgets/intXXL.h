#pragma once

#include <QtGlobal>

#include <compare>

// An 80-bit two's-complement integer: wide enough for every unsigned 64-bit value, its sign and a
// sum that overshoots 64 bits. Arithmetic wraps around at 80 bits; bit 79 is the sign.
class intXXL
{
public:
    static constexpr int bits = 80;

    constexpr intXXL() = default;
    constexpr explicit intXXL(qint64 v) : d_v(v) { }
    static constexpr intXXL fromUnsigned(quint64 v) { return fromRaw(v); }

    // The low 64 bits.
    constexpr explicit operator qint64() const
    {
        return static_cast<qint64>(static_cast<quint64>(raw()));
    }

    // Word 0 holds bits 0-15, word 4 bits 64-79.
    constexpr quint16 word(int index) const { return static_cast<quint16>(raw() >> (16 * index)); }

    constexpr bool isNegative() const { return d_v < 0; }

    friend constexpr intXXL operator+(intXXL a, intXXL b) { return fromRaw(a.raw() + b.raw()); }
    friend constexpr intXXL operator-(intXXL a, intXXL b) { return fromRaw(a.raw() - b.raw()); }
    friend constexpr intXXL operator&(intXXL a, intXXL b) { return fromRaw(a.raw() & b.raw()); }
    friend constexpr intXXL operator|(intXXL a, intXXL b) { return fromRaw(a.raw() | b.raw()); }
    friend constexpr intXXL operator~(intXXL a) { return fromRaw(~a.raw()); }
    friend constexpr intXXL operator-(intXXL a) { return intXXL() - a; }
    friend constexpr intXXL operator<<(intXXL a, int count)
    {
        return count >= bits ? intXXL() : fromRaw(a.raw() << count);
    }
    // Truncates toward zero, like dividing the magnitude and restoring the sign.
    friend constexpr intXXL operator/(intXXL a, int divisor)
    {
        return fromRaw(static_cast<unsigned __int128>(a.d_v / divisor));
    }

    friend constexpr bool operator==(intXXL a, intXXL b) = default;
    friend constexpr std::strong_ordering operator<=>(intXXL a, intXXL b) = default;

private:
    using raw_t = unsigned __int128;
    static constexpr raw_t mask = (raw_t(1) << bits) - 1;

    constexpr raw_t raw() const { return static_cast<raw_t>(d_v); }
    // Keeps the low 80 bits and copies bit 79 into the unused high bits.
    static constexpr intXXL fromRaw(raw_t r)
    {
        r &= mask;
        if (r >> (bits - 1))
            r |= ~mask;
        intXXL x;
        x.d_v = static_cast<__int128>(r);
        return x;
    }

    __int128 d_v = 0;
};
