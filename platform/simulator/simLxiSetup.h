#pragma once

#include <QByteArray>

#include "platform/visa.h"

// What an LXI carrier of the bench answers for its driver attributes. Texts are Latin-1.
struct simLxiSetup
{
    ViUInt32 serial = 0x88001481;
    QByteArray subType = "BB";
    QByteArray lxiClass = "A";
    QByteArray macAddress = "02:00:00:0a:0b:0c";
    QByteArray description =
        "Halvorn Production Ltd - Tessaro 8800 - 88001481 - LXI Function Card Carrier (simulated)";
    QByteArray assetNumber = "";
    QByteArray productRevision = "1.0.4";
    QByteArray hostname = "localhost";
    QByteArray ipAddress = "127.0.0.1";
    QByteArray netmask = "255.0.0.0";
    QByteArray gateway = "127.0.0.1";
    QByteArray dns1 = "127.0.0.1";
    QByteArray dns2 = "127.0.0.53";
    QByteArray ptpState = "SLAVE";
    QByteArray ptpSyncState = "Synchronized";
    QByteArray utcTrace = "INTERNAL_OSCILLATOR";
    QByteArray grandmasterUuid = "02:00:00:0a:0b:01";
    QByteArray parentUuid = "02:00:00:0a:0b:01";
    QByteArray ptpDomain = "0";
    QByteArray ptpMode = "Automatic";
    QByteArray delayAsymmetry = "0";
    // The PTP figures wander around these by up to jitterNs from one status acquisition to the
    // next.
    qint64 offsetNs = 25;
    qint64 meanPathDelayNs = 1234;
    qint64 driftNs = -112;
    qint64 jitterNs = 9;
};
