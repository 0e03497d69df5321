/*
 * Looks for an active message box every 5 ms and clicks it from a timer, since the code that
 * opened the box is blocked until it closes.
 */
#include "tests/support/boxAnswerer.h"

#include <QApplication>

#include "tests/support/modalButtons.h"

boxAnswerer::boxAnswerer(const QStringList &buttons, int delayMs)
    : buttons(buttons), delayMs(delayMs)
{
    QObject::connect(&timer, &QTimer::timeout, [this] { answer(); });
    timer.start(5);
}

void boxAnswerer::answer()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // A different box restarts the clock, so delayMs counts for each box separately.
    if (box != shown) {
        shown = box;
        openFor.start();
    }
    if (!box || openFor.elapsed() < delayMs)
        return;
    // Read before the click closes the box.
    const QString text = box->text();
    const bool reported =
        box->icon() == QMessageBox::Critical || box->icon() == QMessageBox::Warning;
    // The captions are tried in order of preference.
    for (const QString &caption : buttons) {
        if (clickButton(box, caption)) {
            if (reported)
                reports << text;
            return;
        }
    }
}
