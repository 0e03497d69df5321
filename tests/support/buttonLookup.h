#pragma once

#include <QString>

class QPushButton;
class QWidget;

// The push button below `parent` whose text is exactly `text`; nullptr when there is none.
QPushButton *buttonWithText(const QWidget *parent, const QString &text);
