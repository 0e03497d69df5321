#include "framework/connection/progressWait.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>

namespace {
// A watcher of its own for each step, so that no late report of the step before ends this wait.
void waitForStep(QProgressDialog &progress, const progressStep &step)
{
    QEventLoop loop;
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    QObject::connect(&watcher, &QFutureWatcher<void>::progressRangeChanged, &progress,
                     &QProgressDialog::setRange);
    QObject::connect(&watcher, &QFutureWatcher<void>::progressValueChanged, &progress,
                     &QProgressDialog::setValue);
    watcher.setFuture(step());
    loop.exec();
}
} // namespace

void waitWithProgress(QProgressDialog &progress, const QList<progressStep> &steps)
{
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setCursor(Qt::BusyCursor);
    // Starts the clock of the minimum duration, after which the window shows itself.
    progress.setValue(progress.minimum());
    for (const progressStep &step : steps)
        waitForStep(progress, step);
    progress.reset();
}
