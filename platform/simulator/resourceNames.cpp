#include "resourceNames.h"

#include <QStringList>

QString canonicalResourceName(const QString &name)
{
    QStringList parts = name.trimmed().toUpper().split(QStringLiteral("::"));
    if (parts.isEmpty() || parts.first().isEmpty())
        return parts.join(QStringLiteral("::"));
    if (!parts.first().back().isDigit())
        parts.first() += QLatin1Char('0');
    if (parts.first().startsWith(QLatin1String("TCPIP")) && parts.size() == 3
        && parts.last() == QLatin1String("INSTR"))
        parts.insert(2, QStringLiteral("INST0"));
    return parts.join(QStringLiteral("::"));
}

bool looksLikeResourceName(const QString &name)
{
    static const QRegularExpression shape(
        QStringLiteral("^[A-Za-z][A-Za-z-]*[0-9]*(::[^:]+)+$"));
    return shape.match(name.trimmed()).hasMatch();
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
