#pragma once

#include <QList>
#include <QStringList>

class QComboBox;
class hx4400fp_digitCtrl;

// Types a number into a numeric control and commits it with Return.
void type(hx4400fp_digitCtrl *control, const QString &text);

// Chooses an item of a list the way the user does, which activates it (by index and by text).
void choose(QComboBox *list, const QString &text);

QStringList itemTexts(const QComboBox *list);
QList<int> itemData(const QComboBox *list);
