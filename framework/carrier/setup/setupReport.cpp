/*
 * Gathers the outcome of items in three lists, in the order they are reported, and text() turns
 * them into one block with each heading above its indented items.
 */
#include "framework/carrier/setup/setupReport.h"

#include <QCoreApplication>

namespace {

QString itemText(const QString &item, const QString &why)
{
    return item + QStringLiteral(": ") + why;
}

} // namespace

void setupReport::applied(const QString &item)
{
    d_applied << item;
}

void setupReport::failed(const QString &item, const QString &why)
{
    d_failed << itemText(item, why);
}

void setupReport::notFitting(const QString &item, const QString &why)
{
    d_notFitting << itemText(item, why);
}

QString setupReport::text() const
{
    // The headings are merely marked for translation here and looked up below when the text is
    // built; both places must name the same context or the English text is shown.
    const std::pair<const char *, const QStringList *> sections[] = {
        {QT_TRANSLATE_NOOP("setupReport", "Applied:"), &d_applied},
        {QT_TRANSLATE_NOOP("setupReport", "Failed:"), &d_failed},
        {QT_TRANSLATE_NOOP("setupReport", "Does not fit this carrier, not applied:"),
         &d_notFitting}};
    QStringList lines;
    for (const auto &[heading, items] : sections) {
        if (items->isEmpty())
            continue;
        lines << QCoreApplication::translate("setupReport", heading);
        for (const QString &item : *items)
            lines << QStringLiteral("    ") + item;
    }
    return lines.join(QLatin1Char('\n'));
}
