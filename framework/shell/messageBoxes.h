#pragma once

#include <QString>

// Modal error box with the offer to exit; Yes ends the process at once with exit code 0. No is
// the default and the Escape answer.
void showError(const QString &text);
// Modal warning box with one OK button; its text can be selected and copied.
void showWarning(const QString &text);
