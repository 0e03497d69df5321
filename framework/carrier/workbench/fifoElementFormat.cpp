/*
 * Turns element values into text and back for the three formats, driven by one table of base,
 * digit size and prefix. Parsing trims blanks, takes off a prefix, then reads the digits as
 * unsigned bits or as a signed decimal. Both ways end in a value sign-extended from the width,
 * with an outcome that tells malformed text from a number that does not fit.
 */
#include "framework/carrier/workbench/fifoElementFormat.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "framework/carrier/workbench/fifoElementBytes.h"

namespace {

struct formatTraits
{
    fifoElementFormat format;
    const char *name;
    int base;
    int bitsPerDigit;
    QByteArrayView prefix;
};

constexpr std::array<formatTraits, 3> formats = {{
    {fifoElementFormat::hexadecimal, "hexadecimal", 16, 4, "0x"},
    {fifoElementFormat::decimal, "decimal", 10, 0, ""},
    {fifoElementFormat::binary, "binary", 2, 1, "0b"},
}};

const formatTraits &traitsOf(fifoElementFormat format)
{
    // The enum value is the index, so the rows of the table must stay in the enum's order.
    return formats[static_cast<int>(format)];
}

quint64 widthMask(int width)
{
    // Shifting a 64-bit one by 64 is undefined, hence the separate case for the full width.
    return width >= 64 ? ~quint64(0) : (quint64(1) << width) - 1;
}

// The base as a constant, for which the library's loop runs about twice as fast as for one
// known only at run time.
template <class Number>
std::from_chars_result fromChars(const char *begin, const char *end, Number &number, int base)
{
    switch (base) {
    case 2: return std::from_chars(begin, end, number, 2);
    case 16: return std::from_chars(begin, end, number, 16);
    default: return std::from_chars(begin, end, number, 10);
    }
}

// All of `text` as one number; a text of digits too large for 64 bits is out of range.
template <class Number>
fifoParsedElement::Outcome readNumber(QByteArrayView text, int base, Number *number)
{
    const char *const end = text.data() + text.size();
    const auto [stop, fault] = fromChars(text.data(), end, *number, base);
    // On overflow from_chars still moves past all the digits, so `stop` equals `end` and the fault
    // decides. "12x" stops at the x and is malformed. Empty text would also stop at its end, so it
    // is tested on its own.
    if (text.isEmpty() || stop != end)
        return fifoParsedElement::malformed;
    return fault == std::errc() ? fifoParsedElement::valid : fifoParsedElement::outOfRange;
}

// "0x" or "0b" in either case.
bool hasPrefix(QByteArrayView text, const formatTraits &traits)
{
    // Setting bit 0x20 turns an upper-case letter into lower case. The decimal row has an empty
    // prefix and never matches.
    return traits.prefix.size() == 2 && text.size() >= 2 && text[0] == '0'
           && (text[1] | 0x20) == traits.prefix[1];
}

// The digits as the width's bits, unsigned.
fifoParsedElement parseUnsigned(QByteArrayView digits, int width, int base)
{
    quint64 bits = 0;
    const fifoParsedElement::Outcome outcome = readNumber(digits, base, &bits);
    if (outcome == fifoParsedElement::valid && (bits & ~widthMask(width)) != 0)
        return {fifoParsedElement::outOfRange};
    return {outcome, signExtended(bits, width)};
}

fifoParsedElement parseBits(QByteArrayView text, int width, const formatTraits &traits)
{
    // A bare "0x" keeps its prefix and turns out malformed at the x. Only the format's own prefix
    // is taken off: in hexadecimal "0b" is read as digits, giving 11.
    if (text.size() > traits.prefix.size() && hasPrefix(text, traits))
        text = text.sliced(traits.prefix.size());
    return parseUnsigned(text, width, traits.base);
}

// The width's signed range, and with `unsignedToo` its unsigned range as well.
fifoParsedElement parseDecimal(QByteArrayView text, int width, bool unsignedToo = false)
{
    // from_chars takes no plus sign, so one is dropped here. "+-5" keeps its plus and is malformed
    // instead of being read as -5.
    if (text.startsWith('+') && text.size() > 1 && text[1] != '-')
        text = text.sliced(1);
    qint64 value = 0;
    const fifoParsedElement::Outcome outcome = readNumber(text, 10, &value);
    // For width 16 this is -32768, and -(lowest + 1) below is 32767. Adding before negating avoids
    // overflow at 64 bits.
    const qint64 lowest = signExtended(quint64(1) << (width - 1), width);
    const bool fits =
        outcome == fifoParsedElement::valid && value >= lowest && value <= -(lowest + 1);
    // The second reading takes a 16-bit "65535" as bits and returns -1. Negative text is kept out,
    // as an unsigned read would call "-40000" malformed rather than out of range.
    if (!fits && unsignedToo && !text.startsWith('-'))
        return parseUnsigned(text, width, 10);
    if (outcome == fifoParsedElement::valid && !fits)
        return {fifoParsedElement::outOfRange};
    return {outcome, value};
}

// Most texts have no blank at either end, and ask for no trimming call.
QByteArrayView withoutBlanks(QByteArrayView text)
{
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    return !text.isEmpty() && (blank(text.front()) || blank(text.back())) ? text.trimmed() : text;
}

} // namespace

int formatElement(char *out, qint64 value, int width, fifoElementFormat format)
{
    // Decimal must leave before the digit count below, which would divide by its bitsPerDigit of
    // 0.
    if (format == fifoElementFormat::decimal)
        return int(std::to_chars(out, out + longestElementText, value).ptr - out);
    // All digits of the width, upper-case, from the lowest up.
    static constexpr char digitChars[] = "0123456789ABCDEF";
    const formatTraits &traits = traitsOf(format);
    const int digits = width / traits.bitsPerDigit;
    const quint64 digitMask = quint64(traits.base - 1);
    quint64 bits = elementBits(value, width);
    for (int i = digits - 1; i >= 0; --i, bits >>= traits.bitsPerDigit)
        out[i] = digitChars[bits & digitMask];
    return digits;
}

QString formatElement(qint64 value, int width, fifoElementFormat format)
{
    char text[longestElementText];
    // The text has no terminating null, so the returned length has to go along with it.
    return QString::fromLatin1(text, formatElement(text, value, width, format));
}

fifoParsedElement parseElement(QByteArrayView text, int width, fifoElementFormat format)
{
    text = withoutBlanks(text);
    if (format == fifoElementFormat::decimal)
        return parseDecimal(text, width);
    return parseBits(text, width, traitsOf(format));
}

fifoParsedElement parseElement(QStringView text, int width, fifoElementFormat format)
{
    return parseElement(QByteArrayView(text.toLatin1()), width, format);
}

fifoParsedElement parsePrefixedElement(QByteArrayView text, int width)
{
    text = withoutBlanks(text);
    for (const formatTraits &traits : formats)
        if (hasPrefix(text, traits))
            return parseUnsigned(text.sliced(traits.prefix.size()), width, traits.base);
    return parseDecimal(text, width, true);
}

QString formatName(fifoElementFormat format)
{
    return QLatin1String(traitsOf(format).name);
}

// The match is exact, case included, and `*format` is left untouched when no name fits.
bool formatNamed(QStringView name, fifoElementFormat *format)
{
    for (const formatTraits &traits : formats)
        if (name == QLatin1String(traits.name)) {
            *format = traits.format;
            return true;
        }
    return false;
}
