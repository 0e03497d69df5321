#pragma once

#include <string>
#include <vector>

#include "platform/visa.h"

// A VISA resource name taken apart, with the parts a name may leave out filled in: the board
// number, the class and address defaults (the LAN device "inst0", "FUNC0"). Parts that name the
// same resource as none are left out instead: USB interface 0, GPIB secondary address 0 and a
// bus-device PXI function 0; a legacy PXI name becomes its bus-device form. Numbers are written in
// decimal without leading zeros, USB ids as "0x" and four hexadecimal digits; host, device and
// serial texts keep the case they were given in.
struct simResourceName
{
    std::string interfaceName; // "VXI", "GPIB-VXI", "TCPIP", ...
    ViUInt16 interfaceType = 0;
    ViUInt16 board = 0;
    std::vector<std::string> address; // the parts between the board and the class
    std::string resourceClass;        // "INSTR" or "SOCKET"

    // "TCPIP0::localhost::inst0::INSTR" for "tcpip::localhost".
    std::string expanded() const;
    // The same text for every spelling of one resource: the expanded name in upper case.
    std::string canonical() const;
};
