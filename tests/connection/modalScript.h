#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStringList>
#include <QTimer>
#include <functional>

// Answers the modal windows of one run, in the order given. Discovery's progress window is left to
// itself. A modal window that no step expects is closed after a while and noted as unexpected, so a
// wrong run fails instead of hanging.
class modalScript
{
public:
    using matcher = std::function<bool(QWidget *)>;
    using action = std::function<void(QWidget *)>;

    modalScript() : poller(new QTimer)
    {
        poller->setInterval(5);
        QObject::connect(poller, &QTimer::timeout, poller, [this] { poll(); });
        poller->start();
    }
    ~modalScript() { delete poller; }
    modalScript(const modalScript &) = delete;
    modalScript &operator=(const modalScript &) = delete;

    modalScript &then(matcher expected, action answer)
    {
        steps.append({std::move(expected), std::move(answer)});
        return *this;
    }

    // A message box with exactly this text, answered by clicking the button with this text.
    modalScript &thenClick(const QString &text, const QString &buttonText)
    {
        return then(isMessageBox(text), [buttonText](QWidget *modal) { click(modal, buttonText); });
    }

    static matcher isMessageBox(const QString &text)
    {
        return [text](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            return box && box->text() == text;
        };
    }

    template <typename Dialog>
    static matcher is()
    {
        return [](QWidget *modal) { return qobject_cast<Dialog *>(modal) != nullptr; };
    }

    static void click(QWidget *modal, const QString &buttonText)
    {
        for (QAbstractButton *button : modal->findChildren<QAbstractButton *>()) {
            if (button->text().remove(QLatin1Char('&')) == buttonText) {
                button->click();
                return;
            }
        }
        qWarning("no button '%s' in '%s'", qPrintable(buttonText), qPrintable(modal->windowTitle()));
    }

    bool allAnswered() const { return next == steps.size(); }
    // One line per modal window met: "title | text" for message boxes, "title" for dialogs.
    QStringList seen;
    QStringList unexpected;

private:
    struct step
    {
        matcher expected;
        action answer;
    };

    static QString describe(QWidget *modal)
    {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            return box->windowTitle() + QStringLiteral(" | ") + box->text();
        return modal->windowTitle();
    }

    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || qobject_cast<QProgressDialog *>(modal)) {
            stuck.invalidate();
            return;
        }
        if (next < steps.size() && steps[next].expected(modal)) {
            stuck.invalidate();
            seen.append(describe(modal));
            const step &current = steps[next++];
            current.answer(modal);
            return;
        }
        if (!stuck.isValid())
            stuck.start();
        if (stuck.elapsed() > 5000) {
            unexpected.append(describe(modal));
            stuck.invalidate();
            closeAnyway(modal);
        }
    }

    static void closeAnyway(QWidget *modal)
    {
        if (auto *box = qobject_cast<QMessageBox *>(modal); box && !box->buttons().isEmpty())
            box->buttons().last()->click();
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QTimer *poller;
    QList<step> steps;
    qsizetype next = 0;
    QElapsedTimer stuck;
};
