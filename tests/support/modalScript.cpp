/*
 * Plays a list of expected modal windows in order. Every 5 ms a timer looks at the active modal
 * window; if it satisfies the next step's matcher, it is logged in seen and that step's answer
 * runs. Steps have to be added in the order in which the windows will open.
 */
#include "tests/support/modalScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

#include "tests/support/modalButtons.h"

modalScript::modalScript() : poller(new QTimer)
{
    poller->setInterval(5);
    QObject::connect(poller, &QTimer::timeout, poller, [this] { poll(); });
    poller->start();
}

modalScript::~modalScript()
{
    // The poller is also the context of its connection, so deleting it ends the calls into this
    // object.
    delete poller;
}

modalScript &modalScript::then(matcher expected, action answer)
{
    steps.append({std::move(expected), std::move(answer)});
    return *this;
}

modalScript &modalScript::thenClick(const QString &text, const QString &buttonText)
{
    return then(isMessageBox(text),
                [buttonText](QWidget *modal) { clickExpectedButton(modal, buttonText); });
}

modalScript::matcher modalScript::isMessageBox(const QString &text)
{
    return [text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        return box && box->text() == text;
    };
}

QString modalScript::describe(QWidget *modal)
{
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        return box->windowTitle() + QStringLiteral(" | ") + box->text();
    return modal->windowTitle();
}

void modalScript::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    // Progress dialogs count as no window at all and restart the wait.
    if (!modal || !modal->isVisible() || qobject_cast<QProgressDialog *>(modal)) {
        stuck.invalidate();
        return;
    }
    if (next < steps.size() && steps[next].expected(modal)) {
        stuck.invalidate();
        seen.append(describe(modal));
        // The step is used up before its answer runs.
        const step &current = steps[next++];
        current.answer(modal);
        return;
    }
    if (!stuck.isValid())
        stuck.start();
    // A window that matches nothing for over 5 s is recorded and closed, so the blocked test can
    // go on.
    if (stuck.elapsed() > 5000) {
        unexpected.append(describe(modal));
        stuck.invalidate();
        closeAnyway(modal);
    }
}

void modalScript::closeAnyway(QWidget *modal)
{
    if (auto *box = qobject_cast<QMessageBox *>(modal); box && !box->buttons().isEmpty())
        box->buttons().last()->click();
    else if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}
