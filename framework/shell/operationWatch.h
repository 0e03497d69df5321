#pragma once

#include <QObject>
#include <QString>

#include "framework/trace/callObserver.h"

// Tells the status line of every panel operation the call trace keeps, in words, with the call's
// sequence number in the trace.
class operationWatch : public QObject, public callObserver
{
    Q_OBJECT
public:
    static operationWatch &instance();
    void callKept(const callRecord_t &call) override;

signals:
    // `line` is the time and the operation with its result: "14:03:27  Read FC 1 0x0010: 0x1234".
    void operationDone(quint64 sequence, const QString &line, bool failed);

private:
    operationWatch();
};
