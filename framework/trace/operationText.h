#pragma once

#include <QString>

#include "framework/trace/callRecord_t.h"

// The panel operations among the traced calls, in words for the status line: the carrier
// record's entries the user's controls make, on the GUI thread. The trigger monitor's reads, made
// every 100 ms, are no operation.
bool isOperation(const callRecord_t &call);

// The operation and its result: "Read FC 1 0x0010: 0x1234", "Write Block FC 2 port 0x1000: 4096
// words, warning: <driver message>", "Reset Device: error: <driver message>".
QString operationText(const callRecord_t &call);

// When the call began, local time of day: "14:03:27".
QString operationTime(const callRecord_t &call);
