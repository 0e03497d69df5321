#include "framework/connection/descriptorHistoryFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QThread>
#include <algorithm>
#include <optional>
#include <utility>

namespace {
#ifdef Q_OS_WIN
constexpr char lineEnd[] = "\r\n";
#else
constexpr char lineEnd[] = "\n";
#endif

// A save holds the lock for milliseconds. QLockFile takes over at once a lock whose owner has
// ended; one whose owner it cannot tell (a process killed while it made the lock) is taken over
// once it is older than any save takes.
constexpr int staleLockMs = 1000;
constexpr int lockWaitMs = 2000;
constexpr int lockRetryMs = 5;

QByteArray historyKey(int entry)
{
    return QByteArray::number(entry + 1) + ".Descriptor";
}

int historyEntry(QByteArrayView key)
{
    for (int entry = 0; entry < descriptorHistoryFile::length; ++entry)
        if (key == historyKey(entry))
            return entry;
    return -1;
}

int digitValue(char c, int base)
{
    const char lower = char(c | 0x20);
    const int digit = c >= '0' && c <= '9'           ? c - '0'
                      : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10
                                                     : -1;
    return digit < base ? digit : -1;
}

char namedEscape(char code)
{
    switch (code) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    case '\\':
    case '"':
    case '\'':
    case '?': return code;
    default: return 0;
    }
}

// Appends what the escape at `at` (just past its backslash) stands for; returns where it ends.
qsizetype unescape(QByteArrayView value, qsizetype at, QString &text)
{
    const char code = value[at];
    const int base = code == 'x' ? 16 : digitValue(code, 8) >= 0 ? 8 : 0;
    if (base == 0) {
        if (const char named = namedEscape(code))
            text += QChar::fromLatin1(named);
        return at + 1;
    }
    const qsizetype digits = base == 16 ? at + 1 : at;
    qsizetype end = digits;
    char16_t unit = 0;
    for (int digit; end < value.size() && (digit = digitValue(value[end], base)) >= 0; ++end)
        unit = char16_t(unit * base + digit);
    if (end > digits)
        text += QChar(unit);
    return end;
}

// QSettings' typed values: a text may come as a string or byte array, the other types hold none.
QString typedText(const QString &value)
{
    for (const QLatin1String type : {QLatin1String("@String("), QLatin1String("@ByteArray(")})
        if (value.startsWith(type))
            return value.sliced(type.size()).chopped(1);
    for (const char *type : {"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point(", "@Invalid("})
        if (value.startsWith(QLatin1String(type)))
            return QString();
    return value;
}

qsizetype skipBlanks(QByteArrayView value, qsizetype at)
{
    while (at < value.size() && (value[at] == ' ' || value[at] == '\t'))
        ++at;
    return at;
}

// A value as QSettings reads a text: blanks before it and after a closing quote dropped, quotes
// removed, escapes resolved, the rest UTF-8, blanks at the end dropped unless the value is quoted,
// a typed value's text taken out and a doubled leading '@' made single. A comma outside quotes
// makes a list, which is not a descriptor and so reads as empty.
QString valueText(QByteArrayView value)
{
    QString text;
    qsizetype escaped = 0; // the text up to the last escape, whose blanks stay
    bool inQuotes = false;
    bool quoted = false;
    qsizetype plain = skipBlanks(value, 0);
    for (qsizetype i = plain; i < value.size();) {
        const char c = value[i];
        if (c != '"' && c != '\\' && (c != ',' || inQuotes)) {
            ++i;
            continue;
        }
        text += QString::fromUtf8(value.sliced(plain, i - plain));
        if (c == ',')
            return QString();
        if (c == '"') {
            inQuotes = !inQuotes;
            quoted = true;
            i = inQuotes ? i + 1 : skipBlanks(value, i + 1);
        } else {
            i = i + 1 == value.size() ? i + 1 : unescape(value, i + 1, text);
            escaped = text.size();
        }
        plain = i;
    }
    text += QString::fromUtf8(value.sliced(plain));
    while (!quoted && text.size() > escaped && (text.endsWith(u' ') || text.endsWith(u'\t')))
        text.chop(1);
    if (text.startsWith(QLatin1String("@@")))
        return text.sliced(1);
    return text.startsWith(u'@') && text.endsWith(u')') ? typedText(text) : text;
}

// A text in the form QSettings writes it, so that both read it back as it was: a leading '@'
// doubled, control characters (and a hex digit right after one) as \x escapes, backslashes and
// quotes escaped, and quotes around a text with ';', ',' or '=' in it or a blank at either end.
QByteArray iniText(const QString &text)
{
    const QString value = text.startsWith(u'@') ? u'@' + text : text;
    QString escaped;
    bool afterHexEscape = false;
    for (const QChar c : value) {
        afterHexEscape =
            c.unicode() < 0x20 || (afterHexEscape && digitValue(c.toLatin1(), 16) >= 0);
        if (afterHexEscape) {
            escaped += QStringLiteral("\\x") + QString::number(c.unicode(), 16);
            continue;
        }
        if (c == u'\\' || c == u'"')
            escaped += u'\\';
        escaped += c;
    }
    const bool quoted = value.startsWith(u' ') || value.endsWith(u' ')
                        || std::any_of(value.begin(), value.end(),
                                       [](QChar c) { return c == u';' || c == u',' || c == u'='; });
    return (quoted ? u'"' + escaped + u'"' : escaped).toUtf8();
}

struct lineParts
{
    QByteArrayView text;
    qsizetype equals = -1;
    bool complete = true;
};

// One line as QSettings reads it: cut at a ';' outside quotes, split at the first '=' outside
// quotes. A quote left open or an escaped line end would join the next line to it; no saved file
// has either, so such a line is not taken as settings.
lineParts partsOf(QByteArrayView line)
{
    lineParts parts{line};
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '\\') {
            parts.complete = ++i < line.size();
        } else if (line[i] == '"') {
            inQuotes = !inQuotes;
        } else if (line[i] == '=' && !inQuotes && parts.equals < 0) {
            parts.equals = i;
        } else if (line[i] == ';' && !inQuotes) {
            parts.text = line.first(i);
            return parts;
        }
    }
    parts.complete = parts.complete && !inQuotes;
    return parts;
}

// Where the section's history keys stand in the file and what they hold.
struct sectionLayout
{
    QStringList values = QStringList(descriptorHistoryFile::length);
    QList<std::pair<qsizetype, qsizetype>> keyLines; // each history key's line with its line end
    qsizetype headerEnd = -1;                        // just past the section's first header line
};

// The section in the file, which is read line by line as QSettings does; nothing when the file
// does not read as INI settings. A key given twice holds its later value, as in QSettings.
std::optional<sectionLayout> layoutOf(QByteArrayView data, QByteArrayView section)
{
    sectionLayout layout;
    bool inSection = false;
    const QByteArrayView byteOrderMark("\xEF\xBB\xBF");
    qsizetype end = data.startsWith(byteOrderMark) ? byteOrderMark.size() : 0;
    for (qsizetype begin = end; begin < data.size(); begin = end) {
        while (end < data.size() && data[end] != '\n' && data[end] != '\r')
            ++end;
        const lineParts line = partsOf(data.sliced(begin, end - begin));
        if (end < data.size())
            end += data.sliced(end).startsWith("\r\n") ? 2 : 1;
        const QByteArrayView text = line.text.trimmed();
        if (!line.complete)
            return std::nullopt;
        if (text.isEmpty())
            continue;
        if (text.startsWith('[')) {
            const qsizetype close = text.indexOf(']');
            if (close < 0)
                return std::nullopt;
            inSection = text.sliced(1, close - 1).trimmed() == section;
            if (inSection && layout.headerEnd < 0)
                layout.headerEnd = end;
            continue;
        }
        if (line.equals < 0)
            return std::nullopt;
        const int entry = historyEntry(line.text.first(line.equals).trimmed());
        if (inSection && entry >= 0) {
            layout.values[entry] = valueText(line.text.sliced(line.equals + 1));
            layout.keyLines.append({begin, end});
        }
    }
    return layout;
}

// The file with the section's history keys replaced by `history`: written together where the
// first of them stood, else after the section's header, else in a new section at the end.
QByteArray withHistory(QByteArrayView data, const sectionLayout &layout, QByteArrayView section,
                       const QStringList &history)
{
    QByteArray keys;
    for (int entry = 0; entry < descriptorHistoryFile::length; ++entry)
        keys += historyKey(entry) + '=' + iniText(history.value(entry)) + lineEnd;
    qsizetype at = layout.keyLines.isEmpty() ? layout.headerEnd : layout.keyLines.first().first;
    if (at < 0) {
        at = data.size();
        keys.prepend('[' + section.toByteArray() + ']' + lineEnd);
        if (!data.isEmpty())
            keys.prepend(lineEnd);
    }
    if (at > 0 && data[at - 1] != '\n' && data[at - 1] != '\r')
        keys.prepend(lineEnd);
    QByteArray result = data.first(at).toByteArray() + keys;
    qsizetype copied = at;
    for (const auto &[begin, end] : layout.keyLines) {
        result += data.sliced(copied, begin - copied);
        copied = end;
    }
    return result += data.sliced(copied);
}

// The file's bytes, none for a missing file; nothing when it cannot be read or is too large to
// be a history file.
std::optional<QByteArray> contents(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.read(descriptorHistoryFile::sizeLimit + 1);
    if (file.error() != QFileDevice::NoError || data.size() > descriptorHistoryFile::sizeLimit)
        return std::nullopt;
    return data;
}

// QLockFile's own wait sleeps ever longer between its tries, up to seconds; an even short step
// finds the lock soon after the other program lets it go.
bool lockSoon(QLockFile &lock)
{
    lock.setStaleLockTime(staleLockMs);
    const QDeadlineTimer deadline(lockWaitMs);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(lockRetryMs);
    }
    return true;
}
} // namespace

descriptorHistoryFile::descriptorHistoryFile(const QString &path, const QString &section)
    : path(path), section(section)
{ }

QStringList descriptorHistoryFile::read() const
{
    const std::optional<QByteArray> data = contents(path);
    const std::optional<sectionLayout> layout =
        data ? layoutOf(*data, section.toUtf8()) : std::nullopt;
    return layout ? layout->values : QStringList(length);
}

void descriptorHistoryFile::write(const QStringList &history) const
{
    // The same lock QSettings takes for the file, so older programs keep out of a save too.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !lockSoon(lock))
        return;
    const std::optional<QByteArray> data = contents(path);
    const QByteArray name = section.toUtf8();
    const std::optional<sectionLayout> layout = data ? layoutOf(*data, name) : std::nullopt;
    if (!layout)
        return;
    const QByteArray updated = withHistory(*data, *layout, name, history);
    // QSaveFile commits even when its buffered bytes could not all be written, so the flush is
    // checked here; a file too large to be read back is not written at all.
    QSaveFile file(path);
    if (updated.size() > sizeLimit || !file.open(QIODevice::WriteOnly)
        || file.write(updated) != updated.size() || !file.flush()) {
        file.cancelWriting();
        return;
    }
    file.commit();
}
