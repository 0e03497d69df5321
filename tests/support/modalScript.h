#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QTimer;

// Answers the modal windows of one run, in the order given. Discovery's progress window is left to
// itself. A modal window that no step expects is closed after a while and noted as unexpected, so a
// wrong run fails instead of hanging.
class modalScript
{
public:
    using matcher = std::function<bool(QWidget *)>;
    using action = std::function<void(QWidget *)>;

    modalScript();
    ~modalScript();
    modalScript(const modalScript &) = delete;
    modalScript &operator=(const modalScript &) = delete;

    modalScript &then(matcher expected, action answer);

    // A message box with exactly this text, answered by clicking the button with this text.
    modalScript &thenClick(const QString &text, const QString &buttonText);

    static matcher isMessageBox(const QString &text);

    template <typename Dialog>
    static matcher is()
    {
        return [](QWidget *modal) { return qobject_cast<Dialog *>(modal) != nullptr; };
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

    static QString describe(QWidget *modal);
    void poll();
    static void closeAnyway(QWidget *modal);

    QTimer *poller;
    QList<step> steps;
    qsizetype next = 0;
    QElapsedTimer stuck;
};
