/*
 * Turns a call record into the texts of the trace's seven columns. The entry's facts decide what
 * there is to write: its items, whether it answers a status and whether it has a duration. There
 * are two paths, one giving a QString per column and one appending a CSV line straight to a
 * std::string, and they must produce the same text, so a change to the start, thread or duration
 * format has to be made in both. Driver messages are shared by both through a cache under a mutex.
 */
#include "framework/trace/callText.h"

#include <QHash>
#include <algorithm>
#include <charconv>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "framework/trace/callWriter.h"
#include "framework/trace/csvText.h"
#include "framework/trace/driverMessage.h"
#include "framework/trace/hx4400fp_callTrace.h"
#include "framework/trace/itemTexts.h"
#include "platform/facts/entryFacts.h"
#include "platform/facts/statusNames.h"
#include "platform/hx4400_64.h"
#include "platform/loader/platformEntries.h"

namespace {

const entryFact &factOf(tracedEntry entry)
{
    // Indexed by the enum value, so the table's order has to be the enum's.
    return tracedEntryFacts()[std::size_t(entry)];
}

// The call's arguments and then its results, as its entry's items tell; results only when the
// call succeeded or warned, or answers no status.
std::string_view writeCall(callWriter &w, const callRecord_t &call)
{
    // The returned view points into the writer's buffer, so `w` must outlive it.
    const entryFact &entry = factOf(call.entry);
    const bool resultsKept = !answersStatus(entry.kind) || call.succeeded();
    for (const entryItem &item : entry.itemList()) {
        if ((item.result && !resultsKept) || !isItemWritten(call, item))
            continue;
        // The first result closes the parenthesis, so an entry's items have to list the arguments
        // before the results.
        if (item.result)
            w.result();
        else
            w.argument();
        if (item.named)
            w.put(item.name).put(" ");
        writeItemValue(w, call, entry, item);
    }
    return w.text();
}

QString callStatusText(const callRecord_t &call)
{
    // Empty, not "0", so that a call without a status does not look like a successful one.
    if (!answersStatus(factOf(call.entry).kind))
        return {};
    return statusText(call.status);
}

QString threadText(const callRecord_t &call)
{
    return call.thread == 0 ? QStringLiteral("GUI") : QStringLiteral("T%1").arg(call.thread);
}

QString startText(const callRecord_t &call)
{
    // Microseconds since local midnight, split by dividing and taking the rest: 3723000045 gives 1
    // hour, 62 % 60 = 2 minutes, 3723 % 60 = 3 seconds and 45, written "01:02:03.000045".
    const qint64 us = hx4400fp_callTrace::instance().localMicrosecondsOfDay(call.start);
    return QString::asprintf("%02lld:%02lld:%02lld.%06lld", us / 3600000000LL, us / 60000000LL % 60,
                             us / 1000000 % 60, us % 1000000);
}

QString durationText(const callRecord_t &call)
{
    if (!hasDuration(factOf(call.entry).kind))
        return {};
    // Nanoseconds shown as microseconds with three decimals, so none are lost: 1234567 becomes
    // "1234.567".
    const qint64 ns = hx4400fp_callTrace::instance().nanoseconds(call.duration);
    return QString::number(double(ns) / 1000.0, 'f', 3);
}

// Messages are asked of the driver once per status and kept; the asking is not traced.
QString knownMessage(ViStatus status)
{
    static std::mutex mutex;
    static QHash<ViStatus, QString> known;
    // Held while the driver is asked too, so two threads that meet the same new status do not both
    // ask.
    const std::lock_guard lock(mutex);
    if (const auto found = known.constFind(status); found != known.constEnd())
        return *found;
    const std::optional<QString> text = driverMessage(status, entryPoints().hx4400_error_message);
    // A failed query is not kept, so the next call with this status asks again.
    if (!text)
        return {};
    known.insert(status, *text);
    return *text;
}

std::string_view viewOf(const QByteArray &bytes)
{
    // The view does not own the bytes. Callers pass a temporary straight into a function call,
    // where it lives until that call is done; storing the view would leave it dangling.
    return {bytes.constData(), std::size_t(bytes.size())};
}

char *writeDecimal(char *out, quint64 value)
{
    // 20 digits hold the largest quint64, 18446744073709551615.
    return std::to_chars(out, out + 20, value).ptr;
}

// `count` digits, with leading zeros.
char *writeDigits(char *out, qint64 value, int count)
{
    // Filled from the right: 45 with a count of 6 gives "000045". The value must not be negative,
    // and digits beyond `count` are dropped.
    for (int i = count - 1; i >= 0; --i, value /= 10)
        out[i] = char('0' + value % 10);
    return out + count;
}

// The same split as in startText, always 15 characters, without a QString.
char *writeStart(char *out, const callRecord_t &call)
{
    const qint64 us = hx4400fp_callTrace::instance().localMicrosecondsOfDay(call.start);
    out = writeDigits(out, us / 3600000000LL, 2);
    *out++ = ':';
    out = writeDigits(out, us / 60000000LL % 60, 2);
    *out++ = ':';
    out = writeDigits(out, us / 1000000 % 60, 2);
    *out++ = '.';
    return writeDigits(out, us % 1000000, 6);
}

char *writeThread(char *out, const callRecord_t &call)
{
    if (call.thread == 0)
        return std::copy_n("GUI", 3, out);
    *out++ = 'T';
    return writeDecimal(out, call.thread);
}

// The sequence, start and thread columns and their commas, in one piece: they have a bounded
// length, and a piece each would cost a call each.
void appendLineStart(std::string &csv, const callRecord_t &call)
{
    // 20 digits, 15 of the time, 'T' and 5 digits, 3 commas.
    char text[48];
    // These columns hold no comma, quote or line break, so they need no CSV quoting. At most 20 +
    // 15 + 6 + 3 = 44 of the 48 characters are used.
    char *out = writeDecimal(text, call.sequence);
    *out++ = ',';
    out = writeStart(out, call);
    *out++ = ',';
    out = writeThread(out, call);
    *out++ = ',';
    csv.append(text, std::size_t(out - text));
}

// The call's text is Latin-1, which is UTF-8 only while it is ASCII.
void appendCall(std::string &csv, const callRecord_t &call)
{
    callWriter w(factOf(call.entry).name);
    const std::string_view text = writeCall(w, call);
    // The cast matters where char is signed: the byte 0xB5 would be negative and pass for ASCII.
    // Such text takes the slower way through QString, which turns 0xB5 into the two bytes 0xC2
    // 0xB5.
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        appendCsvField(csv, text);
    else
        appendCsvField(csv,
                       viewOf(QString::fromLatin1(text.data(), qsizetype(text.size())).toUtf8()));
}

void appendStatus(std::string &csv, const callRecord_t &call)
{
    // Leaves the field empty; the comma after it comes from appendCallCsvLine.
    if (!answersStatus(factOf(call.entry).kind))
        return;
    // A shortcut for the common case, with the same text statusText gives.
    if (call.status == VI_SUCCESS)
        csv += '0';
    else
        appendCsvField(csv, viewOf(statusText(call.status).toUtf8()));
}

void appendMessage(std::string &csv, const callRecord_t &call)
{
    const QString message = callMessage(call);
    if (!message.isEmpty())
        appendCsvField(csv, viewOf(message.toUtf8()));
}

// As QString::number(µs, 'f', 3) writes it: both round the same double to three decimals.
void appendDuration(std::string &csv, const callRecord_t &call)
{
    if (!hasDuration(factOf(call.entry).kind))
        return;
    const qint64 ns = hx4400fp_callTrace::instance().nanoseconds(call.duration);
    // Enough for any qint64 count of nanoseconds: a sign, 16 digits, the point and 3 decimals.
    char digits[32];
    const char *const end = std::to_chars(digits, digits + sizeof digits, double(ns) / 1000.0,
                                          std::chars_format::fixed, 3)
                                .ptr;
    csv.append(digits, std::size_t(end - digits));
}

} // namespace

// The titles stand in the order of callColumn, one for each of its values.
QStringList callColumnTitles()
{
    return {QStringLiteral("#"),
            QStringLiteral("Start"),
            QStringLiteral("Thread"),
            QStringLiteral("Call"),
            QStringLiteral("Status"),
            QStringLiteral("Message"),
            QStringLiteral("Duration (\u00B5s)")};
}

QString statusText(ViStatus status)
{
    if (status == VI_SUCCESS)
        return QStringLiteral("0");
    // The cast to unsigned shows a negative status as its bit pattern: -1073807339 becomes
    // BFFF0015. Only the digits are put in upper case, so the prefix stays "0x".
    const QString number =
        QStringLiteral("0x")
        + QStringLiteral("%1").arg(quint32(status), 8, 16, QLatin1Char('0')).toUpper();
    const char *name = statusName(status);
    return name ? QStringLiteral("%1 (%2)").arg(QLatin1String(name), number) : number;
}

QString callColumnText(const callRecord_t &call, callColumn column)
{
    switch (column) {
    case callColumn::sequence: return QString::number(call.sequence);
    case callColumn::start: return startText(call);
    case callColumn::thread: return threadText(call);
    case callColumn::call: return callText(call);
    case callColumn::status: return callStatusText(call);
    case callColumn::message: return callMessage(call);
    case callColumn::duration: return durationText(call);
    }
    return {};
}

QStringList callColumnTexts(const callRecord_t &call)
{
    QStringList texts;
    texts.reserve(callColumnCount);
    // Relies on the columns being numbered from 0 without gaps and on callColumnCount matching the
    // enum.
    for (int column = 0; column < callColumnCount; ++column)
        texts.append(callColumnText(call, callColumn(column)));
    return texts;
}

// Writes the columns in the order of callColumn. appendLineStart ends with its own comma; the
// others are added here whether or not the field is empty, so a successful call ends like
// ",0,,12.345" with an empty message.
void appendCallCsvLine(std::string &csv, const callRecord_t &call)
{
    appendLineStart(csv, call);
    appendCall(csv, call);
    csv += ',';
    appendStatus(csv, call);
    csv += ',';
    appendMessage(csv, call);
    csv += ',';
    appendDuration(csv, call);
    csv += "\r\n";
}

QByteArray callCsvLine(const callRecord_t &call)
{
    std::string csv;
    appendCallCsvLine(csv, call);
    return QByteArray(csv.data(), qsizetype(csv.size()));
}

QString callText(const callRecord_t &call)
{
    callWriter w(factOf(call.entry).name);
    // The text is copied into the QString because the writer's buffer goes away with this
    // function.
    const std::string_view text = writeCall(w, call);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString callMessage(const callRecord_t &call)
{
    // Success returns before the driver is asked, so only warnings and errors reach the cache.
    if (!answersStatus(factOf(call.entry).kind) || call.status == VI_SUCCESS)
        return {};
    return knownMessage(call.status);
}

int callSeverity(const callRecord_t &call)
{
    if (!answersStatus(factOf(call.entry).kind) || call.status == VI_SUCCESS)
        return 0;
    // VISA statuses are negative for errors and positive for warnings.
    return call.status < 0 ? -1 : 1;
}

// Looks in the texts one after the other and stops at the first hit, so the message, which may
// have to be asked of the driver, is fetched only when call and status do not match. An empty
// `text` matches every call.
bool callContains(const callRecord_t &call, const QString &text)
{
    callWriter w(factOf(call.entry).name);
    const std::string_view written = writeCall(w, call);
    return QLatin1String(written.data(), qsizetype(written.size()))
               .contains(text, Qt::CaseInsensitive)
           || callStatusText(call).contains(text, Qt::CaseInsensitive)
           || callMessage(call).contains(text, Qt::CaseInsensitive)
           || threadText(call).contains(text, Qt::CaseInsensitive);
}
