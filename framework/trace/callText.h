#pragma once

#include <QString>
#include <QStringList>
#include <string>

#include "framework/trace/callRecord_t.h"

// The columns of the trace, as the window shows them and the CSV files hold them.
enum class callColumn { sequence, start, thread, call, status, message, duration };
constexpr int callColumnCount = 7;

QStringList callColumnTitles();
QString callColumnText(const callRecord_t &call, callColumn column);
QStringList callColumnTexts(const callRecord_t &call);
// Appends the call's columns as one CSV line in UTF-8, the bytes of csvLine(callColumnTexts(call))
// written without a QString between, straight into the text of a whole file.
void appendCallCsvLine(std::string &csv, const callRecord_t &call);
QByteArray callCsvLine(const callRecord_t &call);

// The call written out as the user reads it: its arguments and, after "->", its results.
QString callText(const callRecord_t &call);

// A status as the trace shows it: "0" for success, else its number in hexadecimal, after the name
// it is declared with when it has one ("VI_ERROR_TMO (0xBFFF0015)").
QString statusText(ViStatus status);

// The driver's message for the call's status; empty for success and for calls without a status.
QString callMessage(const callRecord_t &call);

// -1 when the call failed, 1 when it warned, 0 otherwise (also for calls without a status).
int callSeverity(const callRecord_t &call);

// Whether the call, its status, its message or its thread holds `text`, in any case.
bool callContains(const callRecord_t &call, const QString &text);
