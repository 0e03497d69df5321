#include "framework/trace/csvText.h"

#include <algorithm>
#include <string_view>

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

void appendCsvField(QByteArray &line, QByteArrayView field)
{
    const std::string_view text(field.data(), std::size_t(field.size()));
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        line += field;
        return;
    }
    line += '"';
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t quote = std::min(text.find('"', at), text.size());
        line += QByteArrayView(text.data() + at, qsizetype(quote - at));
        if (quote < text.size())
            line += "\"\"";
        at = quote + 1;
    }
    line += '"';
}
