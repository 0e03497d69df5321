#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

// While it lives, answers every message box that opens by clicking the first of the given
// buttons that the box has, once the box has been open for `delayMs`, and keeps the texts of the
// error and warning boxes it answered.
class boxAnswerer
{
public:
    explicit boxAnswerer(const QStringList &buttons, int delayMs = 0)
        : buttons(buttons), delayMs(delayMs)
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { answer(); });
        timer.start(5);
    }

    QStringList reports;

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box != shown) {
            shown = box;
            openFor.start();
        }
        if (!box || openFor.elapsed() < delayMs)
            return;
        for (const QString &caption : buttons) {
            for (QAbstractButton *button : box->buttons()) {
                if (button->text().remove(QLatin1Char('&')) != caption)
                    continue;
                if (box->icon() == QMessageBox::Critical || box->icon() == QMessageBox::Warning)
                    reports << box->text();
                button->click();
                return;
            }
        }
    }

    const QStringList buttons;
    const int delayMs;
    QPointer<QMessageBox> shown;
    QElapsedTimer openFor;
    QTimer timer;
};
