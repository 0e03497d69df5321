#pragma once

#include <QByteArray>
#include <optional>
#include <span>

#include "framework/trace/callReading.h"

// How an exported script opens its carrier: the resource, and which driver's init it calls with
// which ID query and reset.
struct scriptOpening_t
{
    QByteArray descriptor;
    bool lxiDriver = false;
    bool idQuery = false;
    bool reset = true;
};

// The opening of the trace's last successful init; none when the trace holds none whose descriptor
// it kept whole.
std::optional<scriptOpening_t> recordedOpening(std::span<const traceRow_t> rows);

// A Python 3 script, standard library only, that loads the VISA library and the carrier drivers as
// the programs find them, opens the carrier as `opening` says, makes again those of the calls that
// a replay makes (replaySkipReason), with their recorded arguments, and prints one line for each
// whose status or results differ from the recorded ones; it exits 0 when none does.
QByteArray pythonScript(std::span<const traceRow_t> calls, ViSession recordedSession,
                        const scriptOpening_t &opening);
