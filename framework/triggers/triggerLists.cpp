#include "framework/triggers/triggerLists.h"

#include <QComboBox>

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
    return ViUInt16(list->currentData().toInt());
}
