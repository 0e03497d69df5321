#pragma once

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
    explicit boxAnswerer(const QStringList &buttons, int delayMs = 0);

    QStringList reports;

private:
    void answer();

    const QStringList buttons;
    const int delayMs;
    QPointer<QMessageBox> shown;
    QElapsedTimer openFor;
    QTimer timer;
};
