#include "fifoElementFormat.h"

#include <array>

#include "fifoElementBytes.h"

namespace {

struct formatTraits
{
    fifoElementFormat format;
    const char *name;
    int base;
    int bitsPerDigit;
    QStringView prefix;
};

constexpr std::array<formatTraits, 3> formats = {{
    {fifoElementFormat::hexadecimal, "hexadecimal", 16, 4, u"0x"},
    {fifoElementFormat::decimal, "decimal", 10, 0, u""},
    {fifoElementFormat::binary, "binary", 2, 1, u"0b"},
}};

const formatTraits &traitsOf(fifoElementFormat format)
{
    return formats[static_cast<int>(format)];
}

quint64 widthMask(int width)
{
    return width >= 64 ? ~quint64(0) : (quint64(1) << width) - 1;
}

int digitValue(QChar c)
{
    const char16_t u = c.toLower().unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'z')
        return u - u'a' + 10;
    return 36;
}

bool allDigits(QStringView digits, int base)
{
    if (digits.isEmpty())
        return false;
    for (const QChar c : digits)
        if (digitValue(c) >= base)
            return false;
    return true;
}

fifoParsedElement parseBits(QStringView text, int width, const formatTraits &traits)
{
    if (text.startsWith(traits.prefix, Qt::CaseInsensitive))
        text = text.mid(traits.prefix.size());
    if (!allDigits(text, traits.base))
        return {};
    bool fits = false;
    const quint64 bits = text.toULongLong(&fits, traits.base);
    if (!fits || (bits & ~widthMask(width)) != 0)
        return {fifoParsedElement::outOfRange};
    return {fifoParsedElement::valid, signExtended(bits, width)};
}

fifoParsedElement parseDecimal(QStringView text, int width)
{
    const QStringView digits = text.startsWith(u'-') || text.startsWith(u'+') ? text.mid(1) : text;
    if (!allDigits(digits, 10))
        return {};
    bool fits = false;
    const qint64 value = text.toLongLong(&fits, 10);
    const qint64 lowest = signExtended(quint64(1) << (width - 1), width);
    const qint64 highest = -(lowest + 1);
    if (!fits || value < lowest || value > highest)
        return {fifoParsedElement::outOfRange};
    return {fifoParsedElement::valid, value};
}

} // namespace

QString formatElement(qint64 value, int width, fifoElementFormat format)
{
    const formatTraits &traits = traitsOf(format);
    if (format == fifoElementFormat::decimal)
        return QString::number(value);
    const quint64 bits = static_cast<quint64>(value) & widthMask(width);
    return QStringLiteral("%1").arg(bits, width / traits.bitsPerDigit, traits.base, QChar(u'0')).toUpper();
}

fifoParsedElement parseElement(QStringView text, int width, fifoElementFormat format)
{
    text = text.trimmed();
    if (format == fifoElementFormat::decimal)
        return parseDecimal(text, width);
    return parseBits(text, width, traitsOf(format));
}

QString formatName(fifoElementFormat format)
{
    return QLatin1String(traitsOf(format).name);
}

bool formatNamed(QStringView name, fifoElementFormat *format)
{
    for (const formatTraits &traits : formats)
        if (name == QLatin1String(traits.name)) {
            *format = traits.format;
            return true;
        }
    return false;
}
