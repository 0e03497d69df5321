#pragma once

#include <QString>
#include <functional>
#include <span>
#include <vector>

#include "framework/trace/callReading.h"
#include "platform/carrierRecord.h"

// Where calls are made again: the open session and the carrier record the panel calls through
// (its traced copy, so that the calls made again are in the trace too).
struct replayTarget_t
{
    ViSession session = VI_NULL;
    const hx_carrierRecord *record = nullptr;
};

// One call of a trace made again.
struct replayOutcome_t
{
    enum class verdict { same, differs, skipped };

    quint64 sequence = 0;
    QString call;     // as the trace wrote it
    QString recorded; // its status and results as recorded
    QString now;      // its status and results now, or why it was not made again
    verdict result = verdict::same;
};

// The session a trace's calls were made on: the one the trace's last successful init opened,
// else `fallback`.
ViSession recordedSession(std::span<const traceRow_t> rows, ViSession fallback);

// Why the call is not made again, or empty when it is: opens, closes and discovery, interrupt
// handlers, calls on another session than `recordedSession` and blocks the trace holds only the
// beginning of are not.
QString replaySkipReason(const callRecord_t &call, ViSession recordedSession);

// Why each row's call is not made again, or empty when it is: replaySkipReason's reasons, and
// for a carrier record's calls, which name no session, whether the session they were made on (the
// one the last init before them opened) is `recordedSession`.
std::vector<QString> replaySkipReasons(std::span<const traceRow_t> rows, ViSession recordedSession);

// A status and the results it came with, as the trace writes them: "0 -> 0x1234".
QString outcomeText(const callRecord_t &call);

// Makes the rows' calls again in order, on the target's session for those of `recordedSession`,
// each with its recorded arguments, and tells of each whether its status and results are still
// those recorded. Before each call `goOn`, given how many rows are done, may stop the replay: the
// rows left are not made again then.
std::vector<replayOutcome_t> replayCalls(std::span<const traceRow_t> rows,
                                         ViSession recordedSession, const replayTarget_t &target,
                                         const std::function<bool(std::size_t done)> &goOn = {});
