#pragma once

#include <QString>
#include <QStringList>

#include "platform/visa.h"

// A VISA resource name taken apart, with every part a name may leave out filled in: the board
// number, the class and address defaults (the LAN device "inst0", USB interface 0, PXI
// function 0). Numbers are written in decimal without leading zeros, USB ids as "0x" and four
// hexadecimal digits; host, device and serial texts keep the case they were given in.
struct simResourceName
{
    QString interfaceName; // "VXI", "GPIB-VXI", "TCPIP", ...
    ViUInt16 interfaceType = 0;
    ViUInt16 board = 0;
    QStringList address;   // the parts between the board and the class
    QString resourceClass; // "INSTR" or "SOCKET"

    // "TCPIP0::localhost::inst0::INSTR" for "tcpip::localhost".
    QString expanded() const;
    // The same text for every spelling of one resource: the expanded name in upper case.
    QString canonical() const;
};
