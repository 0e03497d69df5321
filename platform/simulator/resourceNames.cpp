#include "platform/simulator/resourceNames.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

// What one address part may be; how it is written in the expanded name.
enum class Kind {
    Number,       // decimal, up to `largest`
    UsbId,        // a 16-bit number in decimal or "0x" hexadecimal, written "0x" and four digits
    Host,         // a host name, an IPv4 address or a bracketed IPv6 address
    Text,         // printable characters but blanks (a LAN device, a USB serial number)
    PxiBusDevice, // "bus-device" or "bus-device.function"
    Prefixed,     // `prefix` and a decimal number up to `largest` ("CHASSIS1")
};

struct Field
{
    Kind kind;
    quint32 largest = 0;
    const char *prefix = nullptr;
    // Null: the part is required; "": it may be left out; otherwise what it is when left out.
    const char *fallback = nullptr;
};

// The address parts of one form of name; a name without a class is an INSTR name.
struct Form
{
    const char *interfaceName;
    ViUInt16 interfaceType;
    const char *resourceClass;
    std::vector<Field> fields;
};

constexpr quint32 largestBoard = 65535;

const std::vector<Form> &forms()
{
    static const std::vector<Form> known = {
        {"ASRL", VI_INTF_ASRL, "INSTR", {}},
        {"GPIB",
         VI_INTF_GPIB,
         "INSTR",
         {{Kind::Number, 30}, {.kind = Kind::Number, .largest = 30, .fallback = ""}}},
        {"GPIB-VXI", VI_INTF_GPIB_VXI, "INSTR", {{Kind::Number, 65535}}},
        {"VXI", VI_INTF_VXI, "INSTR", {{Kind::Number, 65535}}},
        {"PXI",
         VI_INTF_PXI,
         "INSTR",
         {{Kind::Number, 31}, {.kind = Kind::Number, .largest = 7, .fallback = "0"}}},
        {"PXI", VI_INTF_PXI, "INSTR", {{Kind::PxiBusDevice}}},
        {"PXI",
         VI_INTF_PXI,
         "INSTR",
         {{Kind::Prefixed, 65535, "CHASSIS"},
          {Kind::Prefixed, 65535, "SLOT"},
          {Kind::Prefixed, 7, "FUNC", "FUNC0"}}},
        {"TCPIP",
         VI_INTF_TCPIP,
         "INSTR",
         {{Kind::Host}, {.kind = Kind::Text, .fallback = "inst0"}}},
        {"TCPIP", VI_INTF_TCPIP, "SOCKET", {{Kind::Host}, {Kind::Number, 65535}}},
        {"USB",
         VI_INTF_USB,
         "INSTR",
         {{Kind::UsbId},
          {Kind::UsbId},
          {Kind::Text},
          {.kind = Kind::Number, .largest = 255, .fallback = "0"}}},
    };
    return known;
}

// The parts between the "::" that stand outside brackets; nothing when a part is empty or a
// bracket is unmatched.
std::optional<QStringList> splitParts(const QString &name)
{
    QStringList parts;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == u'[') {
            ++depth;
        } else if (c == u']') {
            if (--depth < 0)
                return std::nullopt;
        } else if (depth == 0 && c == u':' && i + 1 < name.size() && name.at(i + 1) == u':') {
            parts << name.mid(start, i - start);
            start = ++i + 1;
        }
    }
    parts << name.mid(start);
    if (depth != 0 || parts.contains(QString()))
        return std::nullopt;
    return parts;
}

std::optional<quint32> number(QStringView text, int base, quint32 largest)
{
    if (text.isEmpty())
        return std::nullopt;
    quint32 value = 0;
    for (const QChar c : text) {
        const qsizetype digit = QStringView(u"0123456789abcdef").left(base).indexOf(c.toLower());
        if (digit < 0)
            return std::nullopt;
        value = value * quint32(base) + quint32(digit);
        if (value > largest)
            return std::nullopt;
    }
    return value;
}

std::optional<QString> decimalText(std::optional<quint32> value, const QString &prefix = {})
{
    return value ? std::optional(prefix + QString::number(*value)) : std::nullopt;
}

std::optional<QString> usbId(QStringView text)
{
    const bool hexadecimal = text.startsWith(u"0x", Qt::CaseInsensitive);
    const std::optional<quint32> value =
        hexadecimal ? number(text.mid(2), 16, 0xFFFF) : number(text, 10, 0xFFFF);
    if (!value)
        return std::nullopt;
    return QStringLiteral("0x") + QString::number(*value, 16).toUpper().rightJustified(4, u'0');
}

bool isHost(QStringView text)
{
    if (!text.startsWith(u'['))
        return std::all_of(text.begin(), text.end(), [](QChar c) {
            return (c.unicode() < 128 && c.isLetterOrNumber()) || QStringView(u".-_").contains(c);
        });
    const QStringView inside = text.mid(1, text.size() - 2);
    return text.endsWith(u']') && inside.contains(u':')
           && std::all_of(inside.begin(), inside.end(), [](QChar c) {
                  return QStringView(u"0123456789abcdef:.").contains(c.toLower());
              });
}

bool isText(QStringView text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.isPrint() && !c.isSpace(); });
}

std::optional<QString> pxiBusDevice(QStringView text)
{
    const qsizetype dash = text.indexOf(u'-');
    if (dash < 0)
        return std::nullopt;
    const QStringView rest = text.mid(dash + 1);
    const qsizetype dot = rest.indexOf(u'.');
    const std::optional<quint32> bus = number(text.left(dash), 10, 255);
    const std::optional<quint32> device = number(rest.left(dot < 0 ? rest.size() : dot), 10, 31);
    const std::optional<quint32> function = dot < 0 ? 0 : number(rest.mid(dot + 1), 10, 7);
    if (!bus || !device || !function)
        return std::nullopt;
    return QStringLiteral("%1-%2").arg(*bus).arg(*device)
           + (*function ? QStringLiteral(".%1").arg(*function) : QString());
}

std::optional<QString> written(const Field &field, const QString &text)
{
    switch (field.kind) {
    case Kind::Number: return decimalText(number(text, 10, field.largest));
    case Kind::UsbId: return usbId(text);
    case Kind::Host: return isHost(text) ? std::optional(text) : std::nullopt;
    case Kind::Text: return isText(text) ? std::optional(text) : std::nullopt;
    case Kind::PxiBusDevice: return pxiBusDevice(text);
    case Kind::Prefixed: {
        const QString prefix = QLatin1String(field.prefix);
        if (!text.startsWith(prefix, Qt::CaseInsensitive))
            return std::nullopt;
        return decimalText(number(QStringView(text).mid(prefix.size()), 10, field.largest), prefix);
    }
    }
    return std::nullopt;
}

std::optional<QStringList> addressOf(const Form &form, const QStringList &parts)
{
    if (size_t(parts.size()) > form.fields.size())
        return std::nullopt;
    QStringList address;
    for (size_t i = 0; i < form.fields.size(); ++i) {
        const Field &field = form.fields[i];
        if (qsizetype(i) < parts.size()) {
            const std::optional<QString> part = written(field, parts.at(qsizetype(i)));
            if (!part)
                return std::nullopt;
            address << *part;
        } else if (!field.fallback) {
            return std::nullopt;
        } else if (*field.fallback) {
            address << QLatin1String(field.fallback);
        }
    }
    return address;
}

bool isClassName(const QString &part)
{
    return std::any_of(forms().begin(), forms().end(), [&](const Form &form) {
        return part.compare(QLatin1String(form.resourceClass), Qt::CaseInsensitive) == 0;
    });
}

bool isDecimalDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

ViStatus parseResourceName(const QString &name, simResourceName *parsed)
{
    std::optional<QStringList> parts = splitParts(name.trimmed());
    if (!parts)
        return VI_ERROR_INV_RSRC_NAME;
    const QString head = parts->takeFirst();
    qsizetype boardAt = head.size();
    while (boardAt > 0 && isDecimalDigit(head.at(boardAt - 1)))
        --boardAt;
    const QString interfaceName = head.left(boardAt).toUpper();
    const std::optional<quint32> board =
        boardAt == head.size() ? 0 : number(QStringView(head).mid(boardAt), 10, largestBoard);
    const QString resourceClass = !parts->isEmpty() && isClassName(parts->last())
                                      ? parts->takeLast().toUpper()
                                      : QStringLiteral("INSTR");
    if (!board)
        return VI_ERROR_INV_RSRC_NAME;
    for (const Form &form : forms()) {
        if (interfaceName != QLatin1String(form.interfaceName)
            || resourceClass != QLatin1String(form.resourceClass))
            continue;
        if (std::optional<QStringList> address = addressOf(form, *parts)) {
            if (parsed)
                *parsed = {interfaceName, form.interfaceType, ViUInt16(*board), *address,
                           resourceClass};
            return VI_SUCCESS;
        }
    }
    return VI_ERROR_INV_RSRC_NAME;
}

QString canonicalResourceName(const QString &name)
{
    simResourceName parsed;
    return parseResourceName(name, &parsed) == VI_SUCCESS ? parsed.canonical() : name.trimmed();
}

QRegularExpression searchExpression(const QString &expression)
{
    QString pattern;
    bool inSet = false;
    for (qsizetype i = 0; i < expression.size(); ++i) {
        const QChar c = expression.at(i);
        if (inSet) {
            pattern += c == QLatin1Char('\\') ? QStringLiteral("\\\\") : QString(c);
            inSet = c != QLatin1Char(']');
        } else if (c == QLatin1Char('?')) {
            pattern += QLatin1Char('.');
        } else if (c == QLatin1Char('\\') && i + 1 < expression.size()) {
            pattern += QRegularExpression::escape(expression.at(++i));
        } else if (QStringLiteral("*+|()").contains(c)) {
            pattern += c;
        } else if (c == QLatin1Char('[')) {
            pattern += c;
            inSet = true;
        } else {
            pattern += QRegularExpression::escape(c);
        }
    }
    if (inSet)
        return QRegularExpression(QStringLiteral("["));
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::CaseInsensitiveOption);
}
