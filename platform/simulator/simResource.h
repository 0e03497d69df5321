#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>

#include "platform/simulator/simCarrierSetup.h"
#include "platform/visa.h"

// One VISA resource of the bench.
struct simResource
{
    QString descriptor;
    ViUInt16 interfaceType = VI_INTF_VXI;
    ViUInt16 interfaceNumber = 0;
    std::optional<ViInt16> slot;
    std::optional<ViInt16> logicalAddress;
    QByteArray hostname;
    QByteArray deviceName;
    QByteArray tcpipAddress;
    int openDelayMs = 0;
    bool busy = false;
    int vanishAfterMs = 0;
    std::optional<ViUInt32> serialAttribute;
    QMap<QString, ViStatus> faults; // forced statuses by VISA function or driver entry name
    std::optional<simCarrierSetup> carrier;
};
