#include "framework/trace/csvText.h"

#include <algorithm>

namespace {
QString csvField(const QString &field)
{
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"'))
        && !field.contains(QLatin1Char('\r')) && !field.contains(QLatin1Char('\n')))
        return field;
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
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
        const std::size_t quote = field.find('"', from);
        const std::size_t next = quote == field.npos ? field.size() : quote + 1;
        line.append(field.substr(from, next - from));
        if (quote != field.npos)
            line += '"';
        from = next;
    }
    line += '"';
}
