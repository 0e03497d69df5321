#pragma once

#include <QFuture>

class QProgressDialog;

// Keeps the GUI thread processing events until `work` has finished, with `progress` as the
// application-modal window meanwhile. The window follows the work's progress range and value,
// appears after its minimum duration (quick work shows none) and closes when the work ends;
// closing it early only hides it, and the wait goes on.
void waitWithProgress(QProgressDialog &progress, const QFuture<void> &work);
