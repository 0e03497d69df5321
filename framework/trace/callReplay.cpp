/*
 * Makes the calls of a recorded trace again and compares what they give now with what was
 * recorded. replayCalls first has every row judged by replaySkipReasons, then turns each row left
 * into a replayCall, which picks the function by the recorded entry. The buffers and return values
 * of the new call are dropped: what is compared is the record the trace keeps of it, which
 * replayCatcher picks up through a per-thread pointer. The target must therefore call through
 * traced functions, or no record arrives and the row counts as skipped.
 */
#include "framework/trace/callReplay.h"

#include <algorithm>
#include <bit>
#include <mutex>
#include <optional>

#include "framework/trace/callObserver.h"
#include "framework/trace/callText.h"
#include "framework/trace/callWriter.h"
#include "framework/trace/hx4400fp_callTrace.h"
#include "framework/trace/itemTexts.h"
#include "framework/trace/tracedHx4400.h"
#include "framework/trace/tracedHx8800.h"
#include "framework/trace/tracedVisa.h"
#include "framework/trace/visaAttributes.h"
#include "platform/facts/entryFacts.h"

namespace {

// The largest block read again: a FIFO's whole depth many times over.
constexpr quint64 maxReplayedWords = quint64(1) << 24;

const entryFact &factOf(tracedEntry entry)
{
    // The enum value is the index, so the table has to list its entries in the enum's order.
    return tracedEntryFacts()[std::size_t(entry)];
}

// Hands the call a replay made, as the trace kept it, to the replay on the same thread.
class replayCatcher : public callObserver
{
public:
    static replayCatcher &instance()
    {
        // Made once, on first use, even when threads race for it, and not deleted, so the pointer
        // handed to the trace stays valid as long as the program runs.
        static replayCatcher *catcher = [] {
            auto *made = new replayCatcher;
            // The record has to arrive on the calling thread before the call returns, because
            // t_waiting is per thread and is cleared straight afterwards.
            hx4400fp_callTrace::instance().observe(made, hx4400fp_callTrace::delivery::asMade);
            return made;
        }();
        return *catcher;
    }

    void callKept(const callRecord_t &call) override
    {
        // A call on a thread that waits for nothing finds null here and is ignored, and so is a
        // call of another entry made meanwhile. Should the same entry be kept twice, the later
        // record replaces the earlier one.
        if (t_waiting && call.entry == t_waiting->entry)
            *t_waiting = call;
    }

    // The record the trace keeps of the call `make` makes, of the recorded call's entry.
    template <class Make>
    std::optional<callRecord_t> catchCall(tracedEntry entry, Make make)
    {
        // A sequence of 0 marks the record as not yet filled; callKept overwrites the whole
        // record, sequence included. The entry is set beforehand because callKept compares against
        // it.
        callRecord_t caught{};
        caught.entry = entry;
        caught.sequence = 0;
        // Points at a local of this function, so it has to be cleared before the return.
        t_waiting = &caught;
        const bool made = make();
        t_waiting = nullptr;
        // Both tests are needed: make can return true although no function was called, as for an
        // entry without a case, and then the sequence is still 0.
        if (!made || caught.sequence == 0)
            return std::nullopt;
        return caught;
    }

private:
    static thread_local callRecord_t *t_waiting;
};

thread_local callRecord_t *replayCatcher::t_waiting = nullptr;

// Rebuilds the data of a block write from the record. The record holds the first
// callRecord_t::shownElements words, so replaySkipReason has to have turned away longer writes
// before this runs.
template <class Element>
std::vector<Element> recordedElements(const callRecord_t &call, quint64 count)
{
    std::vector<Element> elements(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < elements.size(); ++i)
        elements[i] = Element(call.element(int(i), int(sizeof(Element))));
    return elements;
}

// The session a session argument names now: the target's for the recorded one, none otherwise.
ViSession sessionNow(quint64 recorded, ViSession recordedSession, const replayTarget_t &target)
{
    // Handles of the recorded run mean nothing now, so the old value is just compared and not
    // passed on. An optional session recorded as 0 also comes out as VI_NULL unless 0 is the
    // recorded session itself.
    return recorded == recordedSession ? target.session : VI_NULL;
}

// One recorded call bound to the place where it is made again. It holds references to the record
// and the target, so it must not outlive them; replayCalls builds one per row and drops it after
// the row.
struct replayCall
{
    const callRecord_t &call;
    ViSession recordedSession;
    const replayTarget_t &target;

    // The arguments are kept as raw 64-bit slots, whatever their type; the callers cast each one
    // to the parameter's type.
    quint64 a(int i) const { return call.arguments[i]; }
    ViSession session(int i) const { return sessionNow(a(i), recordedSession, target); }
    hx_instrHandle *handle() const { return target.record->handle; }
    const hx_functionCardBlock &cards() const { return *target.record->functionCard; }
    // A real argument is stored as its bit pattern, so the bits are reinterpreted, not converted:
    // 0x3FF0000000000000 gives 1.0, where a numeric cast would give about 4.6e18.
    double real(int i) const { return std::bit_cast<double>(a(i)); }

    // Gives a block read somewhere to write. The words are thrown away with the buffer on return,
    // since the comparison uses the trace's record of the call.
    template <class Element, class Read>
    ViStatus readBlock(quint64 count, Read read) const
    {
        // The count comes from the recorded call; replaySkipReason has limited it to
        // maxReplayedWords, which bounds this allocation.
        std::vector<Element> buffer(static_cast<std::size_t>(count));
        return read(buffer.data());
    }

    // False when the record lacks the entry's block (the carrier and reference blocks may be null).
    bool make() const;
    ViStatus makeRecordCall() const;
    ViStatus makeDriverCall() const;
};

// Makes the calls that go through the carrier record's function blocks. The recorded arguments
// start after the handle, which is the target's own, so a(0) is the second parameter of the
// function.
ViStatus replayCall::makeRecordCall() const
{
    using enum tracedEntry;
    hx_instrHandle *h = handle();
    switch (call.entry) {
    case resetCarrier: return target.record->carrier->resetCarrier(h);
    case resetCards: return cards().resetCards(h, ViUInt16(a(0)), ViInt32(a(1)));
    case readReg16: {
        ViUInt16 value = 0;
        return cards().readReg16(h, ViUInt16(a(0)), ViUInt32(a(1)), &value);
    }
    case readReg32: {
        ViUInt32 value = 0;
        return cards().readReg32(h, ViInt32(a(0)), ViUInt16(a(1)), ViUInt32(a(2)), &value);
    }
    case readReg64: {
        ViUInt64 value = 0;
        return cards().readReg64(h, ViInt32(a(0)), ViUInt16(a(1)), ViUInt32(a(2)), &value);
    }
    case writeReg16: return cards().writeReg16(h, ViUInt16(a(0)), ViUInt32(a(1)), ViUInt16(a(2)));
    case writeReg32:
        return cards().writeReg32(h, ViInt32(a(0)), ViUInt16(a(1)), ViUInt32(a(2)), ViUInt32(a(3)));
    case writeReg64:
        return cards().writeReg64(h, ViInt32(a(0)), ViUInt16(a(1)), ViUInt32(a(2)), a(3));
    case broadcastReg16:
        return cards().broadcastReg16(h, ViUInt32(a(0)), ViUInt32(a(1)), ViUInt16(a(2)));
    case readFifo16:
        // The count is the third argument here but the fourth in the 32 and 64 bit forms, which
        // take one more argument in front.
        return readBlock<ViUInt16>(a(2), [&](ViUInt16 *buffer) {
            return cards().readFifo16(h, ViUInt16(a(0)), ViUInt32(a(1)), ViUInt32(a(2)), buffer);
        });
    case readFifo32:
        return readBlock<ViUInt32>(a(3), [&](ViUInt32 *buffer) {
            return cards().readFifo32(h, ViInt32(a(0)), ViUInt16(a(1)), ViUInt32(a(2)),
                                      ViUInt32(a(3)), buffer);
        });
    case readFifo64:
        return readBlock<ViUInt64>(a(3), [&](ViUInt64 *buffer) {
            return cards().readFifo64(h, ViInt32(a(0)), ViUInt16(a(1)), ViUInt32(a(2)),
                                      ViUInt32(a(3)), buffer);
        });
    case writeFifo16:
        // The temporary vector lives until the end of the full expression, so its data stays valid
        // during the call.
        return cards().writeFifo16(h, ViUInt16(a(0)), ViUInt32(a(1)), ViUInt32(a(2)),
                                   recordedElements<ViUInt16>(call, a(2)).data());
    case writeFifo32:
        return cards().writeFifo32(h, ViInt32(a(0)), ViUInt16(a(1)), ViUInt32(a(2)), ViUInt32(a(3)),
                                   recordedElements<ViUInt32>(call, a(3)).data());
    case writeFifo64:
        return cards().writeFifo64(h, ViInt32(a(0)), ViUInt16(a(1)), ViUInt32(a(2)), ViUInt32(a(3)),
                                   recordedElements<ViUInt64>(call, a(3)).data());
    case setReference: return target.record->reference->setReference(h, real(0));
    case setVxiIrqLine: return target.record->interrupt->setVxiIrqLine(h, ViInt32(a(0)));
    case routeTrigger:
        return target.record->trigger->routeTrigger(h, ViUInt16(a(0)), ViUInt16(a(1)),
                                                    ViUInt16(a(2)), ViUInt16(a(3)), ViUInt16(a(4)));
    case driveTrigger:
        return target.record->trigger->driveTrigger(h, ViUInt16(a(0)), ViUInt16(a(1)),
                                                    ViInt32(a(2)), real(3), real(4));
    case readTriggerStates: {
        ViUInt32 first = 0;
        ViUInt32 second = 0;
        return target.record->trigger->readTriggerStates(h, ViUInt16(a(0)), &first, &second);
    }
    // No function is called for such an entry, so nothing is caught and replayCalls reports the
    // row as skipped; this status itself is not shown.
    default: return VI_ERROR_NSUP_OPER;
    }
}

// Makes the calls of the VISA and driver libraries through their traced wrappers and passes the
// other entries on to makeRecordCall. Output buffers are locals sized by the libraries' own length
// constants.
ViStatus replayCall::makeDriverCall() const
{
    using enum tracedEntry;
    switch (call.entry) {
    case viGetAttribute: {
        // Room for the longest value of any attribute the trace reads.
        alignas(8) ViChar value[visaTextAttributeLength + 1] = {};
        return traced::viGetAttribute(session(0), ViAttr(a(1)), value);
    }
    case hx4400_library_revision: {
        ViChar revision[hx4400_LIBRARY_REVISION_LEN] = {};
        return traced::hx4400_library_revision(revision);
    }
    case hx4400_error_message: {
        ViChar message[hx4400_ERROR_MESSAGE_LEN] = {};
        return traced::hx4400_error_message(ViStatus(a(0)), message);
    }
    case hx4400_revision_query: {
        ViChar driver[hx4400_REVISION_LEN] = {};
        ViChar instrument[hx4400_REVISION_LEN] = {};
        // The recorded pointers are old addresses and serve just as flags: a null one means that
        // the caller did not ask for that text, and null is passed again.
        return traced::hx4400_revision_query(session(0), a(1) ? driver : nullptr,
                                             a(2) ? instrument : nullptr);
    }
    case hx8800_revision_query: {
        ViChar driver[hx8800_REVISION_LEN] = {};
        ViChar instrument[hx8800_REVISION_LEN] = {};
        return traced::hx8800_revision_query(session(0), a(1) ? driver : nullptr,
                                             a(2) ? instrument : nullptr);
    }
    case hx8800_error_message: {
        ViChar message[hx8800_ERROR_MESSAGE_LEN] = {};
        return traced::hx8800_error_message(session(0), ViStatus(a(1)), message);
    }
    case hx8800_getAttribute: {
        ViUInt32 value = 0;
        return traced::hx8800_getAttribute(session(0), ViAttr(a(1)), &value);
    }
    case hx8800_getStringAttribute: {
        ViChar value[hx8800_STRING_ATTR_LEN] = {};
        return traced::hx8800_getStringAttribute(session(0), ViAttr(a(1)), value);
    }
    case hx8800_loadDeviceConfig: return traced::hx8800_loadDeviceConfig(session(0));
    case hx8800_acquireCurrentIPConfig: return traced::hx8800_acquireCurrentIPConfig(session(0));
    case hx8800_load1588Config: return traced::hx8800_load1588Config(session(0));
    case hx8800_acquire1588Status: return traced::hx8800_acquire1588Status(session(0));
    case hx8800_identify: return traced::hx8800_identify(session(0), ViBoolean(a(1)));
    default: return makeRecordCall();
    }
}

// The call's status reaches the replay with the record the trace keeps of it.
bool replayCall::make() const
{
    const hx_carrierRecord &record = *target.record;
    // These two blocks are tested before makeRecordCall dereferences them.
    const bool blockMissing = (call.entry == tracedEntry::resetCarrier && !record.carrier)
                              || (call.entry == tracedEntry::setReference && !record.reference);
    if (blockMissing)
        return false;
    makeDriverCall();
    return true;
}

// The session argument a call of the entry is made on, if any.
std::optional<quint64> sessionArgument(const callRecord_t &call)
{
    // A session counts only as the first item, as an argument and in slot a0. An optional session
    // of 0 gives no value, so the call is not taken for one of another session, whereas a plain
    // session of 0 is returned and compared.
    const auto items = factOf(call.entry).itemList();
    if (items.empty() || items.front().result || items.front().slot != entrySlot::a0)
        return std::nullopt;
    if (items.front().format == slotFormat::session)
        return call.arguments[0];
    if (items.front().format == slotFormat::optionalSession && call.arguments[0] != 0)
        return call.arguments[0];
    return std::nullopt;
}

// The words of a block the call transfers, 0 for other calls.
quint64 blockWords(const callRecord_t &call)
{
    // The elements item names in `related` the slot that holds its count; for readFifo32 that has
    // to be the fourth argument, the one makeRecordCall sizes its buffer with.
    for (const entryItem &item : factOf(call.entry).itemList())
        if (item.format == slotFormat::elements)
            return call.arguments[argumentIndex(item.related)];
    return 0;
}

// True when the block is an argument, so that its data has to come from the record; false for
// block reads and for calls without a block.
bool writesBlock(const callRecord_t &call)
{
    for (const entryItem &item : factOf(call.entry).itemList())
        if (item.format == slotFormat::elements)
            return !item.result;
    return false;
}

QString resultsText(const callRecord_t &call)
{
    const entryFact &entry = factOf(call.entry);
    // The results are written as the arguments of a nameless call, which gives the usual
    // separators: two results make "(x, y)" and the text between the parentheses is returned.
    // Without results the text is "()" and the answer is empty.
    callWriter w("");
    for (const entryItem &item : entry.itemList()) {
        if (!item.result || !isItemWritten(call, item))
            continue;
        w.argument();
        if (item.named)
            w.put(item.name).put(" ");
        writeItemValue(w, call, entry, item);
    }
    const std::string_view text = w.text(); // in the parentheses of a call without a name
    return QString::fromLatin1(text.data() + 1, qsizetype(text.size()) - 2);
}

// Results are compared as the text the user sees, and only after a success or warning, as a failed
// call's outputs say nothing. A difference the text does not show does not count.
bool sameOutcome(const callRecord_t &recorded, const callRecord_t &now)
{
    return recorded.status == now.status
           && (!now.succeeded() || resultsText(recorded) == resultsText(now));
}

replayOutcome_t skipped(const traceRow_t &row, const QString &reason)
{
    // A row that could not be read has no call, so its recorded outcome stays empty.
    return {row.sequence, row.callText, row.call ? outcomeText(*row.call) : QString(),
            QStringLiteral("not replayed: ") + reason, replayOutcome_t::verdict::skipped};
}

// Both init entries hand back the new session through their third argument. A failed init opened
// nothing and gives no value.
std::optional<ViSession> openedSession(const traceRow_t &row)
{
    const bool init = row.call
                      && (row.call->entry == tracedEntry::hx4400_init
                          || row.call->entry == tracedEntry::hx8800_init);
    if (!init || !row.call->succeeded())
        return std::nullopt;
    return ViSession(row.call->arguments[2]);
}

} // namespace

ViSession recordedSession(std::span<const traceRow_t> rows, ViSession fallback)
{
    // Each successful init replaces the one before, so the last one is left.
    ViSession session = fallback;
    for (const traceRow_t &row : rows)
        if (const auto opened = openedSession(row))
            session = *opened;
    return session;
}

// Follows the session that is open at each row, because a carrier record's call does not name its
// own. With inits that opened 5 and then 7 and a recordedSession of 7, the record calls between
// the two inits are left out and those after the second are made again.
std::vector<QString> replaySkipReasons(std::span<const traceRow_t> rows, ViSession recordedSession)
{
    // Before the rows' first init the calls are of a session opened earlier, unless there is none.
    const bool opens = std::any_of(rows.begin(), rows.end(),
                                   [](const traceRow_t &row) { return openedSession(row); });
    // When the rows do hold an init, the session used before it is unknown, so VI_NULL keeps those
    // earlier record calls from matching a real session.
    ViSession current = opens ? VI_NULL : recordedSession;
    std::vector<QString> reasons;
    reasons.reserve(rows.size());
    for (const traceRow_t &row : rows) {
        if (const auto opened = openedSession(row))
            current = *opened;
        // Has to come first, as the tests after it dereference the call. Each branch adds exactly
        // one entry, which keeps the reasons in step with the rows.
        if (!row.call)
            reasons.push_back(QStringLiteral("the call cannot be read"));
        else if (const QString reason = replaySkipReason(*row.call, recordedSession);
                 !reason.isEmpty())
            reasons.push_back(reason);
        else if (factOf(row.call->entry).kind == entryKind::record && current != recordedSession)
            reasons.push_back(QStringLiteral("a call of another session"));
        else
            reasons.emplace_back();
    }
    return reasons;
}

// Judges one call by itself: first by its entry, then by the session it names, then by the size of
// its block. What depends on earlier rows is left to replaySkipReasons.
QString replaySkipReason(const callRecord_t &call, ViSession recordedSession)
{
    using enum tracedEntry;
    switch (call.entry) {
    case viOpenDefaultRM:
    case viFindRsrc:
    case viFindNext:
    case viOpen:
    case viClose:
    case hx4400_attach:
    case hx4400_detach:
    case hx4400_init:
    case hx4400_close:
    case hx8800_init:
    case hx8800_close:
    case identify: return QStringLiteral("opens, closes and discovery are not made again");
    case installInterruptHandler:
    case removeInterruptHandler:
        return QStringLiteral("the interrupt handlers stay those the program installed");
    case interruptHandler: return QStringLiteral("interrupt handler runs are counted, not made");
    default: break;
    }
    // A call without a session argument passes here, and replaySkipReasons then checks the record
    // calls among them.
    if (const auto session = sessionArgument(call); session && *session != recordedSession)
        return QStringLiteral("a call of another session");
    // A write needs every recorded word, so it is limited to what the record holds. A read needs
    // just the count and may go up to maxReplayedWords, 16777216 words, which is 128 MiB for 64
    // bit words.
    const quint64 words = blockWords(call);
    if (writesBlock(call) && words > quint64(callRecord_t::shownElements))
        return QStringLiteral("the trace holds only the first %1 words of the block")
            .arg(callRecord_t::shownElements);
    if (words > maxReplayedWords)
        return QStringLiteral("a block of more than %1 words").arg(maxReplayedWords);
    return {};
}

QString outcomeText(const callRecord_t &call)
{
    const QString status = statusText(call.status);
    // A failed call shows its status alone, and so does a successful one without results.
    const QString results = call.succeeded() ? resultsText(call) : QString();
    return results.isEmpty() ? status : status + QStringLiteral(" -> ") + results;
}

std::vector<replayOutcome_t> replayCalls(std::span<const traceRow_t> rows,
                                         ViSession recordedSession, const replayTarget_t &target,
                                         const std::function<bool(std::size_t done)> &goOn)
{
    // Worked out for all rows beforehand, since a row's reason can depend on inits before it and
    // on whether there is an init at all.
    const std::vector<QString> reasons = replaySkipReasons(rows, recordedSession);
    std::vector<replayOutcome_t> outcomes;
    outcomes.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const traceRow_t &row = rows[i];
        // Asked for skipped rows too, so `i` counts every row dealt with. An empty function means
        // that the replay cannot be stopped.
        if (goOn && !goOn(i)) {
            // Goes on with the same index, so the current row is included: a stop at index 3 of 5
            // marks rows 3 and 4. The result thus has one outcome per row in every case.
            for (; i < rows.size(); ++i)
                outcomes.push_back(skipped(rows[i], QStringLiteral("the replay was stopped")));
            break;
        }
        // An empty reason also guarantees that the row has a call, which the dereference below
        // relies on.
        if (!reasons[i].isEmpty()) {
            outcomes.push_back(skipped(row, reasons[i]));
            continue;
        }
        const replayCall call{*row.call, recordedSession, target};
        // catchCall is given the recorded entry so that it can tell this call's record from others
        // kept on the same thread.
        const auto now =
            replayCatcher::instance().catchCall(row.call->entry, [&] { return call.make(); });
        if (!now) {
            outcomes.push_back(skipped(row, QStringLiteral("the carrier lacks the entry")));
            continue;
        }
        // Both outcomes are written by the same function, from the recorded and the new record, so
        // equal calls read the same.
        outcomes.push_back({row.sequence, row.callText, outcomeText(*row.call), outcomeText(*now),
                            sameOutcome(*row.call, *now) ? replayOutcome_t::verdict::same
                                                         : replayOutcome_t::verdict::differs});
    }
    return outcomes;
}
