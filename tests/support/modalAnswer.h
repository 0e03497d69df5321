#pragma once

#include <QString>
#include <functional>

class QWidget;

// Waits (on a timer, while a modal box runs its event loop) for the next modal widget and hands it
// to `answer`, which clicks a button of it. Gives up after timeoutMs.
void answerNextModal(std::function<void(QWidget *modal)> answer, int timeoutMs = 5000);

// Answers the next modal box by clicking the button with this text (for QMessageBox standard
// buttons the shown text, e.g. "&Yes", also matches without its '&').
void clickInNextModal(const QString &buttonText, int timeoutMs = 5000);

// The text of the last modal box answered through clickInNextModal, and its window title.
QString lastModalText();
QString lastModalTitle();
