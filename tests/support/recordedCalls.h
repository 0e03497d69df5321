#pragma once

#include <QStringList>
#include <vector>

#include "framework/trace/callRecord_t.h"

// The sequence number of the newest call the process-wide trace holds.
quint64 lastSequence();

// The calls the process-wide trace recorded after the one numbered `sequence`, oldest first.
std::vector<callRecord_t> callsAfter(quint64 sequence);

// Their calls written out, as the trace's Call column shows them.
QStringList callTexts(const std::vector<callRecord_t> &calls);
