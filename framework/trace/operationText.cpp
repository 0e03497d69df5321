/*
 * Puts a traced call into words for a status line: what was done, what came of it and when it
 * began. operationText() takes the operation and its result from wordsOf(), which picks the
 * wording by entry, and lets the sign of the status decide whether the result, a problem message
 * or both follow. Values come either straight from the call's arguments or, through item(), in the
 * trace's own format. isOperation() tells which calls are meant for this; operationText() does not
 * check it.
 */
#include "framework/trace/operationText.h"

#include "framework/trace/callText.h"
#include "framework/trace/callWriter.h"
#include "framework/trace/hx4400fp_callTrace.h"
#include "framework/trace/itemTexts.h"
#include "platform/facts/entryFacts.h"

namespace {

const entryFact &factOf(const callRecord_t &call)
{
    // The entry's enum value is the index, so the table's rows must stand in the enum's order.
    return tracedEntryFacts()[std::size_t(call.entry)];
}

// The entry's item `index` as the trace writes it ("TTL 0", "2.5000 V", "0x1234").
QString item(const callRecord_t &call, int index)
{
    const entryFact &entry = factOf(call);
    callWriter w("");
    // The index is not checked, so a caller must name a position that the entry's item list has.
    writeItemValue(w, call, entry, entry.itemList()[std::size_t(index)]);
    const std::string_view text = w.text();
    // The writer opens and closes an argument list around the value.
    return QString::fromLatin1(text.substr(1, text.size() - 2));
}

QString address(quint64 value)
{
    // Pads to four digits but cuts nothing: 0x10 gives 0x0010 and 0x12345 stays 0x12345.
    return QString::asprintf("0x%04llX", static_cast<unsigned long long>(value));
}

// Register and FIFO entries of 32 and 64 bits take the layout first.
int cardArgument(const callRecord_t &call)
{
    return factOf(call).width > 16 ? 1 : 0;
}

// "FC 1 0x0010" for a register, "FC 2 port 0x1000" for a FIFO port.
QString cardTarget(const callRecord_t &call, const char *addressKind)
{
    // Card and address are arguments 0 and 1 at 16 bits, but 1 and 2 when the layout stands before
    // them.
    const int card = cardArgument(call);
    return QStringLiteral("FC %1 %2%3")
        .arg(call.arguments[card])
        .arg(QLatin1String(addressKind), address(call.arguments[card + 1]));
}

QString capitalized(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// Both halves are built whatever the status is; operationText() leaves out the result of a failed
// call.
struct operationWords
{
    QString operation;
    QString result; // what a call that did not fail gave
};

operationWords wordsOf(const callRecord_t &call)
{
    const QString done = QStringLiteral("done");
    // A layout in front shifts the register value's position, but the value stays the last item,
    // so reads and writes of each width find it here.
    const int last = int(factOf(call).itemList().size()) - 1;
    const auto words = QStringLiteral("%1 words");
    switch (call.entry) {
    case tracedEntry::readReg16:
    case tracedEntry::readReg32:
    case tracedEntry::readReg64:
        return {QStringLiteral("Read ") + cardTarget(call, ""), item(call, last)};
    case tracedEntry::writeReg16:
    case tracedEntry::writeReg32:
    case tracedEntry::writeReg64:
        return {QStringLiteral("Write ") + cardTarget(call, ""), item(call, last)};
    case tracedEntry::broadcastReg16:
        return {QStringLiteral("Broadcast FC Mask %1 %2")
                    .arg(item(call, 0), address(call.arguments[1])),
                item(call, 2)};
    case tracedEntry::readFifo16:
    case tracedEntry::readFifo32:
    case tracedEntry::readFifo64:
        // The word count stands two places after the card: argument 2 for 16 bits, argument 3 for
        // 32 and 64.
        return {QStringLiteral("Read Block ") + cardTarget(call, "port "),
                words.arg(call.arguments[cardArgument(call) + 2])};
    case tracedEntry::writeFifo16:
    case tracedEntry::writeFifo32:
    case tracedEntry::writeFifo64:
        return {QStringLiteral("Write Block ") + cardTarget(call, "port "),
                words.arg(call.arguments[cardArgument(call) + 2])};
    case tracedEntry::resetCarrier: return {QStringLiteral("Reset Device"), done};
    case tracedEntry::resetCards:
        return {QStringLiteral("Reset Function Card mask %1").arg(item(call, 0)), done};
    case tracedEntry::setReference:
        return {QStringLiteral("Voltage Ref %1").arg(item(call, 0)), done};
    case tracedEntry::setVxiIrqLine:
        return {QStringLiteral("VXI IRQ Line %1").arg(item(call, 0)), done};
    case tracedEntry::installInterruptHandler:
        return {QStringLiteral("Install Handler %1 %2").arg(item(call, 1), item(call, 2)), done};
    case tracedEntry::removeInterruptHandler:
        return {QStringLiteral("Uninstall Handler %1 %2").arg(item(call, 0), item(call, 1)), done};
    case tracedEntry::routeTrigger:
        // The action is the last item of the call but opens the sentence, hence the item order 4,
        // 0, 1, 2, 3.
        return {QStringLiteral("%1 %2 %3 to %4 %5")
                    .arg(capitalized(item(call, 4)), item(call, 0), item(call, 1), item(call, 2),
                         item(call, 3)),
                done};
    case tracedEntry::driveTrigger:
        return {QStringLiteral("%1 %2").arg(capitalized(item(call, 2)), item(call, 1)), done};
    // An entry without wording of its own shows its plain name.
    default: return {QString::fromLatin1(factOf(call).name), done};
    }
}

QString problemText(const callRecord_t &call)
{
    // A call for which there is no message still gets an explanation, made from its status code.
    const QString message = callMessage(call);
    return message.isEmpty() ? statusText(call.status) : message;
}

} // namespace

bool isOperation(const callRecord_t &call)
{
    return call.thread == 0 && factOf(call).kind == entryKind::record
           && call.entry != tracedEntry::readTriggerStates;
}

QString operationText(const callRecord_t &call)
{
    const operationWords words = wordsOf(call);
    // VISA status codes are negative for errors and positive for warnings, so a warning still has
    // a result to show and an error has none.
    if (call.status < VI_SUCCESS)
        return words.operation + QStringLiteral(": error: ") + problemText(call);
    if (call.status > VI_SUCCESS)
        return words.operation + QStringLiteral(": ") + words.result + QStringLiteral(", warning: ")
               + problemText(call);
    return words.operation + QStringLiteral(": ") + words.result;
}

QString operationTime(const callRecord_t &call)
{
    // Whole seconds since local midnight, split below: 50607 gives 14 hours, 843 % 60 = 3 minutes
    // and 27 seconds.
    const qint64 seconds =
        hx4400fp_callTrace::instance().localMicrosecondsOfDay(call.start) / 1000000;
    return QString::asprintf("%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                             seconds % 60);
}
