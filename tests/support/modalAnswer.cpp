/*
 * Answers a modal window from a timer, as the code that opens it is blocked meanwhile. The answer
 * must therefore be set up before the action that opens the window; poll() then re-arms itself
 * every 10 ms until a modal window is active or the deadline passes.
 */
#include "tests/support/modalAnswer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>

#include "tests/support/modalButtons.h"

namespace {
QString lastText;
QString lastTitle;

void poll(std::function<void(QWidget *)> answer, QDeadlineTimer deadline)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal) {
        answer(modal);
        return;
    }
    if (deadline.hasExpired())
        return;
    QTimer::singleShot(10, [answer, deadline] { poll(answer, deadline); });
}
} // namespace

void answerNextModal(std::function<void(QWidget *)> answer, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QTimer::singleShot(0, [answer, deadline] { poll(answer, deadline); });
}

void clickInNextModal(const QString &buttonText, int timeoutMs)
{
    answerNextModal(
        [buttonText](QWidget *modal) {
            // Other kinds of modal window leave the last recorded text and title untouched.
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                lastText = box->text();
                lastTitle = box->windowTitle();
            }
            clickExpectedButton(modal, buttonText);
        },
        timeoutMs);
}

QString lastModalText()
{
    return lastText;
}

QString lastModalTitle()
{
    return lastTitle;
}
