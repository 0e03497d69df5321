/*
 * Puts offsets, bit ranges, access and values into the window's words and reads typed hexadecimal
 * back. parsedValue takes what valueText writes, so a shown value can be entered again as it
 * stands.
 */
#include "framework/registersWindow/registerTexts.h"

#include <QStringList>

#include "framework/registers/registerAccessText.h"

QString offsetText(quint32 offset)
{
    // Pads to four digits without cutting: 0x12345 stays "0x12345".
    return valueText(offset, 16);
}

QString bitsText(const registerField_t &field)
{
    const unsigned last = field.bitOffset + field.bitWidth - 1;
    return field.bitWidth == 1 ? QStringLiteral("[%1]").arg(field.bitOffset)
                               : QStringLiteral("[%1:%2]").arg(last).arg(field.bitOffset);
}

QString valueText(quint64 value, unsigned bits)
{
    // Rounded up, so 5 bits take 2 digits and 0x3 reads "0x03".
    const int digits = int((bits + 3) / 4);
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

QString valueText(std::optional<quint64> value, unsigned bits)
{
    return value ? valueText(*value, bits) : QString();
}

QString accessText(const cardRegister_t &reg)
{
    return accessName(reg.access);
}

QString accessText(const registerField_t &field)
{
    QStringList words{accessName(field.access)};
    // An effect whose name is empty is left out, so no stray comma appears.
    for (const QString &more :
         {modifiedWriteName(field.modifiedWrite), readActionName(field.readAction)})
        if (!more.isEmpty())
            words.append(more);
    return words.join(QLatin1String(", "));
}

QString oneLine(const QString &description)
{
    return description.simplified();
}

std::optional<quint64> parsedValue(const QString &text, unsigned bits)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    bool ok = false;
    const quint64 value = digits.toULongLong(&ok, 16);
    // The width is tested before the shift, as shifting by 64 is undefined. For 5 bits "1F"
    // passes, while "20" gives nullopt because 0x20 >> 5 is 1.
    if (!ok || digits.isEmpty() || (bits < 64 && value >> bits != 0))
        return std::nullopt;
    return value;
}
