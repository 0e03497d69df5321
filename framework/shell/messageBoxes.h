#pragma once

#include <QString>

// Modal error box with the offer to exit; Yes returns after requesting the exit (exitRequest.h),
// which ends the program as Close does, with exit code 0. No is the default and the Escape
// answer. Once the exit is requested neither box shows any more.
void showError(const QString &text);
// Modal warning box with one OK button; its text can be selected and copied.
void showWarning(const QString &text);
// Modal information box with one OK button, for what a request did; its text can be selected and
// copied.
void showInformation(const QString &text);
