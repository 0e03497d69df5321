#pragma once

#include <QObject>

#include "visa.h"

// Tells the panel when a call answers that the connection is lost. The trace seam reports every
// call's status, from any thread; the signal reaches its receivers on their own threads.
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
