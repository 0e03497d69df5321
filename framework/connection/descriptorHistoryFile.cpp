#include "framework/connection/descriptorHistoryFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>
#include <algorithm>
#include <utility>

#include "framework/trace/fileTarget.h"
#include "framework/trace/wholeFile.h"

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

QList<QByteArray> historyKeys()
{
    QList<QByteArray> keys;
    for (int entry = 0; entry < descriptorHistoryFile::length; ++entry)
        keys.append(QByteArray::number(entry + 1) + ".Descriptor");
    return keys;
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

// Past what a backslash escapes, from `at` just past it: one character, or a whole line end of
// two characters (CR LF or LF CR), which continues the line.
qsizetype escapeEnd(QByteArrayView data, qsizetype at)
{
    if (at >= data.size())
        return at;
    const QByteArrayView rest = data.sliced(at);
    return at + (rest.startsWith("\r\n") || rest.startsWith("\n\r") ? 2 : 1);
}

// Appends what the escape at `at` (just past its backslash) stands for; returns where it ends.
qsizetype unescape(QByteArrayView value, qsizetype at, QString &text)
{
    const char code = value[at];
    const int base = code == 'x' ? 16 : digitValue(code, 8) >= 0 ? 8 : 0;
    if (base == 0) {
        if (const char named = namedEscape(code))
            text += QChar::fromLatin1(named);
        return escapeEnd(value, at);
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

qsizetype lineEndSize(QByteArrayView rest)
{
    return rest.startsWith("\r\n") ? 2 : rest.isEmpty() ? 0 : 1;
}

int lineNumber(QByteArrayView data, qsizetype at)
{
    const QByteArrayView before = data.first(at);
    return int(before.count('\n') + before.count('\r') - before.count("\r\n")) + 1;
}

struct iniLine
{
    QByteArrayView text;   // from its first non-blank to a comment or its end
    qsizetype equals = -1; // the first '=' outside quotes in the text
    qsizetype end = 0;     // past its line end
    bool open = false;     // the file ended inside quotes
};

// The line that starts at `begin` as QSettings reads it: a line end inside quotes or after a
// backslash does not end it, so it may run over several lines of the file; a ';' outside quotes
// starts a comment that runs to the end of the line.
iniLine lineAt(QByteArrayView data, qsizetype begin)
{
    iniLine line;
    const qsizetype first = skipBlanks(data, begin);
    bool inQuotes = false;
    qsizetype at = first;
    for (; at < data.size(); ++at) {
        const char c = data[at];
        if (c == '\\') {
            at = escapeEnd(data, at + 1) - 1;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == '=' && !inQuotes && line.equals < 0) {
            line.equals = at - first;
        } else if ((c == ';' || c == '\n' || c == '\r') && !inQuotes) {
            break;
        }
    }
    line.text = data.sliced(first, at - first);
    line.open = inQuotes;
    while (at < data.size() && data[at] != '\n' && data[at] != '\r')
        ++at;
    line.end = at + lineEndSize(data.sliced(at));
    return line;
}

// Where the section's history keys stand in the file and what they hold.
struct sectionLayout
{
    QStringList values;
    QList<std::pair<qsizetype, qsizetype>> keyLines; // each history key's line with its line end
    qsizetype headerEnd = -1;                        // just past the section's first header line
    bool endsInQuotes = false;                       // the file's last line leaves a quote open
    QString problem; // why QSettings reports a format error; empty when it reads the file
};

// The section in the file, read line by line as QSettings does: a line that is no section header
// and holds no '=' (a comment, a note) is passed over; a header without its ']' makes the whole
// file a format error. A key given twice holds its later value, as in QSettings.
sectionLayout layoutOf(QByteArrayView data, QByteArrayView section, const QList<QByteArray> &keys)
{
    sectionLayout layout;
    layout.values = QStringList(keys.size());
    bool inSection = false;
    const QByteArrayView byteOrderMark("\xEF\xBB\xBF");
    qsizetype begin = data.startsWith(byteOrderMark) ? byteOrderMark.size() : 0;
    while (begin < data.size()) {
        const iniLine line = lineAt(data, begin);
        const qsizetype lineBegin = std::exchange(begin, line.end);
        layout.endsInQuotes = line.open;
        if (line.text.startsWith('[')) {
            const qsizetype close = line.text.indexOf(']');
            if (close < 0) {
                layout.problem = QStringLiteral("it is not an INI settings file: line %1 opens a "
                                                "section without \"]\"")
                                     .arg(lineNumber(data, lineBegin));
                return layout;
            }
            inSection = line.text.sliced(1, close - 1).trimmed() == section;
            if (inSection && layout.headerEnd < 0)
                layout.headerEnd = line.end;
        } else if (inSection && line.equals >= 0) {
            const qsizetype entry = keys.indexOf(line.text.first(line.equals).trimmed());
            if (entry >= 0) {
                layout.values[entry] = valueText(line.text.sliced(line.equals + 1));
                layout.keyLines.append({lineBegin, line.end});
            }
        }
    }
    return layout;
}

// The file with the section's history keys replaced by `history`: written together where the
// first of them stood, else after the section's header, else in a new section at the end.
QByteArray withHistory(QByteArrayView data, const sectionLayout &layout, QByteArrayView section,
                       const QList<QByteArray> &names, const QStringList &history)
{
    QByteArray keys;
    for (qsizetype entry = 0; entry < names.size(); ++entry)
        keys += names[entry] + '=' + iniText(history.value(entry)) + lineEnd;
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

// The file's bytes and where they are, none for a missing file; or why it cannot be used.
struct historyContents
{
    QString path = {}; // the file itself, where a symlink leads to it
    QByteArray data = {};
    QString problem = {};
};

historyContents contentsOf(const QString &path)
{
    const fileTarget target = fileTarget::of(path);
    if (!target.refusal.isEmpty())
        return {{}, {}, target.refusal};
    QFile file(target.path);
    if (!file.exists())
        return {target.path};
    if (!file.open(QIODevice::ReadOnly))
        return {{}, {}, file.errorString()};
    const QByteArray data = file.read(descriptorHistoryFile::sizeLimit + 1);
    if (file.error() != QFileDevice::NoError)
        return {{}, {}, file.errorString()};
    if (data.size() > descriptorHistoryFile::sizeLimit)
        return {{},
                {},
                QStringLiteral("it is larger than %1 bytes").arg(descriptorHistoryFile::sizeLimit)};
    return {target.path, data};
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

QString lockProblem(const QLockFile &lock, const QString &lockPath)
{
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        return QStringLiteral("another program holds its lock file %1").arg(lockPath);
    case QLockFile::PermissionError:
        return QStringLiteral("there is no permission to make its lock file %1").arg(lockPath);
    default: return QStringLiteral("its lock file %1 cannot be made").arg(lockPath);
    }
}
} // namespace

descriptorHistoryFile::descriptorHistoryFile(const QString &path, const QString &section)
    : descriptorHistoryFile(path, section, historyKeys())
{ }

descriptorHistoryFile::descriptorHistoryFile(const QString &path, const QString &section,
                                             const QList<QByteArray> &keys)
    : path(path), section(section), keys(keys)
{ }

QStringList descriptorHistoryFile::read(QString *problem) const
{
    const historyContents contents = contentsOf(path);
    const sectionLayout layout = contents.problem.isEmpty()
                                     ? layoutOf(contents.data, section.toUtf8(), keys)
                                     : sectionLayout();
    const QString found = contents.problem.isEmpty() ? layout.problem : contents.problem;
    if (problem)
        *problem = found;
    return found.isEmpty() ? layout.values : QStringList(keys.size());
}

QString descriptorHistoryFile::write(const QStringList &history) const
{
    // The same lock QSettings takes for the file, so older programs keep out of a save too.
    const QString lockPath = path + QStringLiteral(".lock");
    if (const QString refusal = fileTarget::of(lockPath).refusal; !refusal.isEmpty())
        return QStringLiteral("its lock file %1 cannot be made: %2").arg(lockPath, refusal);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("its folder %1 cannot be made").arg(folder);
    QLockFile lock(lockPath);
    if (!lockSoon(lock))
        return lockProblem(lock, lockPath);
    const historyContents contents = contentsOf(path);
    if (!contents.problem.isEmpty())
        return contents.problem;
    const QByteArray name = section.toUtf8();
    const sectionLayout layout = layoutOf(contents.data, name, keys);
    if (!layout.problem.isEmpty())
        return layout.problem;
    // A new section goes at the end, where an open quote would take it into the value before.
    if (layout.keyLines.isEmpty() && layout.headerEnd < 0 && layout.endsInQuotes)
        return QStringLiteral("its last line leaves a quote open, which would take in the "
                              "history");
    const QByteArray updated = withHistory(contents.data, layout, name, keys, history);
    if (updated.size() > sizeLimit)
        return QStringLiteral("the history would make it larger than %1 bytes").arg(sizeLimit);
    return saveWholeFile(contents.path, updated);
}
