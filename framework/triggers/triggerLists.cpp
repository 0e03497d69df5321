/*
 * Fills the trigger combo boxes and repeats the settings kept in a list widget. Items carry their
 * group or line number as data, which currentItemData reads back, so rows need not match numbers.
 * Repeating hands each item's data to a caller's function and collects the failures as text.
 */
#include "framework/triggers/triggerLists.h"

#include <QComboBox>
#include <QListWidget>

#include "framework/shell/driverStatus.h"
#include "platform/facts/groupNaming.h"

void fillGroupList(QComboBox *list, const std::function<bool(int group)> &offered)
{
    list->clear();
    for (int group = 0; group < hx_TRIGGER_GROUPS; ++group)
        if (offered(group))
            list->addItem(QLatin1String(groupName(group).name), group);
}

void fillLineList(QComboBox *list, int group, int count)
{
    list->clear();
    for (int line = 0; line < count; ++line)
        list->addItem(shownLineName(group, line), line);
}

QString shownLineName(int group, int lineIndex)
{
    return QString::fromStdString(lineName(group, lineIndex));
}

ViUInt16 currentItemData(const QComboBox *list)
{
    // With no current item the data is invalid and reads as 0.
    return ViUInt16(list->currentData().toInt());
}

QStringList setUpListedAgain(QListWidget *list, const QString &failure,
                             const std::function<ViStatus(const QVariantList &)> &apply)
{
    QStringList failed;
    QList<QListWidgetItem *> refused;
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        const ViStatus status = apply(item->data(Qt::UserRole).toList());
        if (status >= VI_SUCCESS)
            continue;
        failed << failure.arg(item->text(), statusInWords(status));
        if (status != VI_ERROR_CONN_LOST)
            refused << item;
    }
    // Deleting removes the rows, so it waits until the loop by row number is over.
    qDeleteAll(refused);
    return failed;
}
