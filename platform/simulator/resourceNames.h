#pragma once

#include <string>
#include <string_view>

#include "platform/simulator/simResourceName.h"
#include "platform/visa.h"

// Takes a VISA resource name (Latin-1) apart, regardless of case and of surrounding blanks:
//   ASRL[board][::INSTR]
//   GPIB[board]::primary[::secondary][::INSTR]          addresses 0 to 30; secondary 0 is none
//   GPIB-VXI[board]::logical address[::INSTR]
//   VXI[board]::logical address[::INSTR]                 logical addresses 0 to 65535
//   PXI[bus]::device[::function][::INSTR]                device 0 to 31, function 0 to 7; bus
//                                                        to 255, written as PXI0::bus-device
//   PXI[board]::bus-device[.function][::INSTR]
//   PXI[board]::CHASSISn::SLOTn[::FUNCn][::INSTR]
//   TCPIP[board]::host[::LAN device][::INSTR]            device "inst0" when left out
//   TCPIP[board]::host::port::SOCKET
//   USB[board]::manufacturer id::model code::serial number[::interface number][::INSTR]
//                                                        interface 0 is the one left out
// The board is 0 when left out and at most 65535. A host is a name, an IPv4 address or an IPv6
// address in brackets ("[::1]"); "::" inside brackets does not separate parts, and no part ends in
// ':'. USB ids are 16-bit numbers, decimal or "0x" hexadecimal. VI_ERROR_INV_RSRC_NAME for any
// other text.
ViStatus parseResourceName(std::string_view name, simResourceName *parsed);

// The canonical form (simResourceName::canonical) of a well-formed name; any other text without
// its surrounding blanks, so that it still keys call counts and forced statuses. That text is
// never the canonical form of a name: a canonical form is itself well-formed.
std::string canonicalResourceName(std::string_view name);
