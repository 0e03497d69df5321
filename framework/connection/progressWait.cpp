#include "framework/connection/progressWait.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>

void waitWithProgress(QProgressDialog &progress, const QFuture<void> &work)
{
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setCursor(Qt::BusyCursor);
    QEventLoop loop;
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &progress, &QProgressDialog::reset);
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    QObject::connect(&watcher, &QFutureWatcher<void>::progressRangeChanged, &progress,
                     &QProgressDialog::setRange);
    QObject::connect(&watcher, &QFutureWatcher<void>::progressValueChanged, &progress,
                     &QProgressDialog::setValue);
    // Starts the clock of the minimum duration, after which the window shows itself.
    progress.setValue(progress.minimum());
    watcher.setFuture(work);
    loop.exec();
}
