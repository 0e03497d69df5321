/*
 * Writes and reads comma-separated text in which fields with commas, quotes or line breaks stand
 * in double quotes. There are two writers, one for QString fields and one for bytes, and they must
 * quote alike. Reading is done by a small parser that moves one position through the text and
 * stops at the first fault.
 */
#include "framework/trace/csvText.h"

#include <algorithm>

namespace {
QString csvField(const QString &field)
{
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"'))
        && !field.contains(QLatin1Char('\r')) && !field.contains(QLatin1Char('\n')))
        return field;
    // Inner quotes are doubled before the outer ones are added, so a"b becomes "a""b".
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Reads record by record and field by field, sharing the position `at`. It keeps a reference to
// the text, which must outlive it.
class csvParser
{
public:
    explicit csvParser(const QString &text) : text(text) { }

    QList<QStringList> records(QString *error)
    {
        QList<QStringList> result;
        // Empty text gives no records, and a line end at the very end does not start another one.
        while (at < text.size()) {
            QStringList record;
            if (!readRecord(record)) {
                // The records read before the fault are still returned, so a caller has to look at
                // `error` to tell a partial result from a whole one.
                if (error)
                    *error = fault + QStringLiteral(" at character %1").arg(at);
                return result;
            }
            result.append(record);
        }
        if (error)
            error->clear();
        return result;
    }

private:
    bool readRecord(QStringList &record)
    {
        for (;;) {
            QString field;
            if (!readField(field))
                return false;
            record.append(field);
            // Tested after the field is added, so "a," gives two fields, the second one empty.
            if (at == text.size())
                return true;
            // readField stops at a separator or at the end, so this is a comma, CR or LF.
            const QChar separator = text[at++];
            if (separator == QLatin1Char(','))
                continue;
            // CR LF is taken as one line end and a single LF is accepted as well; a CR without LF
            // is a fault.
            if (separator == QLatin1Char('\r') && at < text.size() && text[at] == QLatin1Char('\n'))
                ++at;
            else if (separator != QLatin1Char('\n'))
                return failed(QStringLiteral("a lone CR"));
            return true;
        }
    }

    bool readField(QString &field)
    {
        // A quote opens a quoted field only as the very first character; further on in an unquoted
        // field it is a fault.
        if (at < text.size() && text[at] == QLatin1Char('"'))
            return readQuoted(field);
        while (at < text.size() && !endsField(text[at])) {
            if (text[at] == QLatin1Char('"'))
                return failed(QStringLiteral("a quote inside an unquoted field"));
            field += text[at++];
        }
        return true;
    }

    bool readQuoted(QString &field)
    {
        // Steps over the opening quote. Up to the closing one, commas and line breaks are ordinary
        // text.
        ++at;
        for (;;) {
            if (at == text.size())
                return failed(QStringLiteral("an unclosed quote"));
            const QChar c = text[at++];
            if (c != QLatin1Char('"')) {
                field += c;
                continue;
            }
            // Two quotes in a row stand for one and the field goes on; a single one closes it.
            if (at < text.size() && text[at] == QLatin1Char('"')) {
                field += c;
                ++at;
                continue;
            }
            // Only a separator or the end of the text may follow the closing quote, and the
            // separator is left for readRecord.
            if (at < text.size() && !endsField(text[at]))
                return failed(QStringLiteral("text after a closing quote"));
            return true;
        }
    }

    static bool endsField(QChar c)
    {
        return c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    }

    // Returns false so that a reader can note the fault and give up in one statement; `at` stays
    // where it was for the message.
    bool failed(const QString &what)
    {
        fault = what;
        return false;
    }

    const QString &text;
    qsizetype at = 0;
    QString fault;
};
} // namespace

QString csvLine(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted.append(csvField(field));
    return quoted.join(QLatin1Char(',')) + QLatin1String("\r\n");
}

void appendCsvField(std::string &line, std::string_view field)
{
    // Comparing single bytes works for UTF-8 too, as the bytes of its multi-byte characters are
    // all 0x80 or above.
    const bool quoted = std::any_of(field.begin(), field.end(), [](char c) {
        return c == ',' || c == '"' || c == '\r' || c == '\n';
    });
    if (!quoted) {
        line += field;
        return;
    }
    // Whole runs up to and with each double quote, which is then doubled.
    line += '"';
    for (std::size_t from = 0; from < field.size();) {
        // For a"b the first run is a" and gets a second quote, the next run is b, which gives
        // "a""b" with the outer quotes.
        const std::size_t quote = field.find('"', from);
        const std::size_t next = quote == field.npos ? field.size() : quote + 1;
        line.append(field.substr(from, next - from));
        if (quote != field.npos)
            line += '"';
        from = next;
    }
    line += '"';
}

QList<QStringList> readCsv(const QString &text, QString *error)
{
    return csvParser(text).records(error);
}
