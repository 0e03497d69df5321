#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/trace/callRecord_t.h"

// Reads the trace's own texts back into call records: the inverse of callText and of the trace's
// CSV files, for the calls that can be made again.

// The call's entry, arguments, texts and buffer elements from its text as callText writes it
// ("readReg16(card 1, address 0x10) -> 0x1234"), with the status it answered (results are written
// only for calls that succeeded or warned); none when the text is not one the trace writes.
std::optional<callRecord_t> readCallText(std::string_view text, ViStatus status);

// A status as statusText writes it: "0", "0x3FFF0085", "VI_ERROR_TMO (0xBFFF0015)".
std::optional<ViStatus> readStatusText(const QString &text);

// One row of a trace CSV file: its number and call text, and the call read back when it could be.
struct traceRow_t
{
    quint64 sequence = 0;
    QString callText;
    std::optional<callRecord_t> call;
};

// The rows of a trace CSV file, after its header row, a folded row once for each call it stands
// for; none, with the reason, when the text is no trace CSV (malformed, or another header) or
// holds more than maxTraceRows calls.
constexpr std::size_t maxTraceRows = std::size_t(1) << 20;
std::optional<std::vector<traceRow_t>> readTraceCsv(const QByteArray &csv, QString *error);
