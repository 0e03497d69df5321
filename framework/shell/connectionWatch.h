#pragma once

#include <QObject>

#include "framework/trace/callObserver.h"

// Tells the panel when a call answers that the connection is lost. It learns of every call, from
// any thread, as an observer of the call trace; the signal reaches its receivers on their own
// threads.
class connectionWatch : public QObject, public callObserver
{
    Q_OBJECT
public:
    static connectionWatch &instance();
    void callKept(const callRecord_t &call) override;

signals:
    void connectionLost();

private:
    connectionWatch();
};
