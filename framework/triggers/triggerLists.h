#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

#include "platform/carrierRecord.h"

class QComboBox;
class QListWidget;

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

// After a reconnect, makes again the call of every item of a list of what the panel set up on the
// carrier (`apply` with the item's data). Returns `failure` filled with the item's text and the
// status, for each that failed: one the carrier refused leaves the list, one cut off by another
// lost connection stays for the next reconnect.
QStringList setUpListedAgain(QListWidget *list, const QString &failure,
                             const std::function<ViStatus(const QVariantList &)> &apply);
