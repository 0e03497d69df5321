#pragma once

#include <QObject>

#include "visa.h"

// Tells the panel when a call on its carrier answers that the connection is lost. Calls report
// their statuses from any thread; the signal reaches its receivers on their own threads.
class connectionWatch : public QObject
{
    Q_OBJECT
public:
    static connectionWatch &instance();
    static void noteStatus(ViStatus status);

signals:
    void connectionLost();

private:
    connectionWatch() = default;
};
