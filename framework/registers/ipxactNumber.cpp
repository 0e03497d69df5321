/*
 * Turns the text of a number into an unsigned 64-bit value. An apostrophe selects the Verilog
 * form, a 0x prefix hexadecimal, and all else is read as decimal; each path ends in digitsValue,
 * and a failure at any stage comes back as an empty optional.
 */
#include "framework/registers/ipxactNumber.h"

#include <limits>

namespace {

// Digits are ASCII: setting bit 5 makes an upper-case letter lower-case, and no other character
// a letter from a to f.
int digitOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    const char16_t lower = u | 0x20;
    if (lower >= u'a' && lower <= u'f')
        return 10 + (lower - u'a');
    return -1;
}

std::optional<quint64> digitsValue(QStringView digits, unsigned base, bool underscores)
{
    // Only a leading underscore is refused: where underscores are allowed, "1__0_" reads as 10.
    if (digits.isEmpty() || digits.front() == u'_')
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : digits) {
        if (underscores && c == u'_')
            continue;
        const int digit = digitOf(c);
        if (digit < 0 || unsigned(digit) >= base)
            return std::nullopt;
        // Tests before multiplying, since the product could wrap. In base 10, 1844674407370955161
        // may still take a 5, giving the maximum, but not a 6.
        if (value > (std::numeric_limits<quint64>::max() - unsigned(digit)) / base)
            return std::nullopt;
        value = value * base + unsigned(digit);
    }
    return value;
}

std::optional<unsigned> verilogBase(QChar letter)
{
    switch (letter.toLower().unicode()) {
    case u'b': return 2;
    case u'o': return 8;
    case u'd': return 10;
    case u'h': return 16;
    default: return std::nullopt;
    }
}

bool fitsWidth(quint64 value, quint64 width)
{
    // Shifting by 64 or more is undefined, so wide widths are settled first. For width 4, 15 fits,
    // but 16 >> 4 leaves 1.
    return width >= 64 || value >> width == 0;
}

// [width]'[s]<base><digits>
std::optional<quint64> verilogNumber(QStringView text, qsizetype quote)
{
    std::optional<quint64> width;
    if (quote > 0) {
        width = digitsValue(text.first(quote), 10, false);
        if (!width || *width == 0)
            return std::nullopt;
    }
    // The sign mark is skipped without effect on the value: 4'shF gives 15, not -1.
    QStringView rest = text.sliced(quote + 1);
    if (!rest.isEmpty() && rest.front().toLower() == u's')
        rest = rest.sliced(1);
    if (rest.isEmpty())
        return std::nullopt;
    const std::optional<unsigned> base = verilogBase(rest.front());
    if (!base)
        return std::nullopt;
    const std::optional<quint64> value = digitsValue(rest.sliced(1), *base, true);
    if (!value || (width && !fitsWidth(*value, *width)))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<quint64> ipxactNumber(QStringView text)
{
    text = text.trimmed();
    if (const qsizetype quote = text.indexOf(u'\''); quote >= 0)
        return verilogNumber(text, quote);
    if (text.startsWith(u"0x", Qt::CaseInsensitive))
        return digitsValue(text.sliced(2), 16, false);
    // A leading zero does not mean octal: "010" is 10. A sign is no digit, so "-1" gives nothing.
    return digitsValue(text, 10, false);
}
