#pragma once

#include <QString>

class QWidget;

// Clicks the button of a modal window that shows this text; the '&' that marks a shortcut in the
// button's text may be left out. False where the window has no such button.
bool clickButton(QWidget *modal, const QString &text);

// The same for a button the test counts on: a missing one is warned about, so the wait that
// follows names its cause.
void clickExpectedButton(QWidget *modal, const QString &text);
