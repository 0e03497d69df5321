#pragma once

#include <QFuture>
#include <QList>
#include <functional>

class QProgressDialog;

// One step of work: started on the GUI thread once the step before has ended, it hands its work
// to other threads and returns at once.
using progressStep = std::function<QFuture<void>()>;

// Keeps the GUI thread processing events until every step of the work has finished, one after
// the other, with `progress` as the application-modal window meanwhile. The window follows each
// step's progress range and value, appears after its minimum duration (quick work shows none) and
// closes when the last step ends; closing it early only hides it, and the wait goes on.
void waitWithProgress(QProgressDialog &progress, const QList<progressStep> &steps);
