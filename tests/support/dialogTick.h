#pragma once

class QObject;

// Runs a dialog's timer slot once, at once, instead of waiting for its timer.
void tick(QObject *dialog);
