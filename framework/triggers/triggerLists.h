#pragma once

#include <QString>
#include <functional>

#include "platform/carrierRecord.h"

class QComboBox;

// Fills a list with the names of the groups 0 to 15 that `offered` accepts, each with its group
// number as item data.
void fillGroupList(QComboBox *list, const std::function<bool(int group)> &offered);

// Fills a list with the names of a group's first `count` lines, each with its line index as item
// data.
void fillLineList(QComboBox *list, int group, int count);

// A line's name as the lists and labels show it: "<prefix> <number>", e.g. "TTL 3".
QString shownLineName(int group, int lineIndex);

// The item data of the list's current item; 0 for an empty list.
ViUInt16 currentItemData(const QComboBox *list);
