#pragma once

#include <QByteArray>
#include <QtGlobal>

// The PTP figures of the last status acquisition of an LXI carrier.
struct simPtpStatus
{
    QByteArray currentTime; // "<seconds>.<nanoseconds> s"
    qint64 offsetNs = 0;
    qint64 meanPathDelayNs = 0;
    qint64 driftNs = 0;
    qint64 elapsedS = 0;
};
