/*
 * Builds a copy of a driver's carrier record whose traced entries forward each call to the
 * driver's own record and write it to the trace. Callers hold the copy's handle, and an entry
 * casts it back to the enclosing tracedSession to find the driver's record. Interrupt handlers are
 * wrapped as well: the driver gets countedHandler and a slot, which count a run and pass it on
 * while the relay is open. When the owner goes, the registry closes the relay and frees the copy,
 * or keeps it if a driver session still holds a slot.
 */
#include "framework/trace/tracedRecord.h"

#include <QObject>
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "framework/trace/tracedCall.h"

namespace {

// Passes the driver's runs of the counting handler on while the copy's owner lives. Once it is
// gone, the runs under way are waited for and later ones return at once: a late interrupt then
// reaches neither the trace nor the framework's handler, whatever of them is gone by then.
class handlerRelay
{
public:
    // Announces the run before it looks at the flag: with sequentially consistent atomics, either
    // this run sees the flag down or close() sees the count above 0 and waits. Looking first would
    // let close() return between the test and the increment, with the run still to come.
    template <class Run>
    void relay(Run run)
    {
        d_running.fetch_add(1);
        if (d_open.load())
            run();
        d_running.fetch_sub(1);
    }

    // Lowers the flag first, so that no further handler starts while the count drains. The wait
    // has no limit, so it must not be called from within a run, whose own count would never reach
    // 0.
    void close()
    {
        d_open.store(false);
        while (d_running.load() != 0)
            std::this_thread::yield();
    }

private:
    std::atomic<bool> d_open{true};
    std::atomic<int> d_running{0};
};

// The handler and context the framework installed for one group and line; the driver gets the
// counting handler and this slot instead.
struct handlerSlot
{
    // Atomic because an interrupt may run countedHandler on another thread while an installation
    // writes here.
    std::atomic<hx_interruptHandler> handler{nullptr};
    std::atomic<void *> context{nullptr};
    // Points to the relay of the same tracedSession; tracedCopy sets it, with group and line,
    // before the driver can get the slot.
    handlerRelay *relay = nullptr;
    ViUInt16 group = 0;
    ViUInt16 line = 0;
    // The driver session that holds the counting handler for this slot, VI_NULL when none does;
    // guarded by the registry's lock.
    ViSession heldBy = VI_NULL;
};

struct tracedSession
{
    hx_instrHandle handle; // first, so that the entries find the session from the handle
    // The driver's own record, not owned. Traced entries read it anew at each call, so it has to
    // outlive them.
    const hx_carrierRecord *driverRecord;
    // What the caller gets: its block pointers lead to the copies below, or stay null where the
    // driver has no such block.
    hx_carrierRecord record;
    hx_carrierBlock carrier;
    hx_functionCardBlock functionCard;
    hx_referenceBlock reference;
    hx_interruptBlock interrupt;
    hx_triggerBlock trigger;
    // One slot per counted group and line. A slot's address is the context the driver keeps, so
    // the session must neither move nor die while a handler is installed.
    std::array<handlerSlot, hx4400fp_callTrace::countedGroups * hx4400fp_callTrace::countedLines>
        handlers;
    // Shared by the slots, so that one close() silences the whole copy.
    handlerRelay relay;
};
// Standard layout makes a pointer to the struct and one to its first member interchangeable, which
// the cast in sessionOf rests on. A virtual function in the struct, for instance, would end that.
static_assert(std::is_standard_layout_v<tracedSession>);

// Every traced copy, for the closes that free its slots, and the copies whose owner is gone while
// the driver may still call one of their slots: those are kept until the process ends. Never
// destroyed, since a driver's thread may deliver while the process ends.
struct copyRegistry
{
    std::mutex mutex;
    // Not owned: release() takes a copy out of the list before it can be freed.
    std::vector<tracedSession *> copies;
    std::vector<std::unique_ptr<tracedSession>> keptUntilExit;

    static copyRegistry &instance()
    {
        static auto *registry = new copyRegistry;
        return *registry;
    }

    void add(tracedSession *copy)
    {
        const std::lock_guard lock(mutex);
        copies.push_back(copy);
    }

    // A session of VI_NULL frees the slot.
    void noteHolder(handlerSlot &slot, ViSession session)
    {
        const std::lock_guard lock(mutex);
        slot.heldBy = session;
    }

    // Looks through every listed copy, since the session alone does not tell which of them
    // installed handlers under it. Copies already in keptUntilExit are no longer listed and stay
    // kept.
    void sessionClosed(ViSession session)
    {
        const std::lock_guard lock(mutex);
        for (tracedSession *copy : copies)
            for (handlerSlot &slot : copy->handlers)
                if (slot.heldBy == session)
                    slot.heldBy = VI_NULL;
    }

    // The copy's owner is gone: it goes too, unless the driver still holds one of its slots.
    void release(std::unique_ptr<tracedSession> copy)
    {
        // Closed before the lock is taken: a handler under way may itself install or remove one,
        // which needs this lock, and waiting for it with the lock held would never end.
        copy->relay.close();
        const std::lock_guard lock(mutex);
        std::erase(copies, copy.get());
        const bool held =
            std::any_of(copy->handlers.cbegin(), copy->handlers.cend(),
                        [](const handlerSlot &slot) { return slot.heldBy != VI_NULL; });
        // With no slot held, the unique_ptr frees the copy on the way out. A held copy must stay
        // in memory, because a late interrupt still reads its slot and the closed relay.
        if (held)
            keptUntilExit.push_back(std::move(copy));
    }
};

// Valid only for the handle inside a tracedSession; the driver's own handle would lead to memory
// that is no session.
tracedSession &sessionOf(hx_instrHandle *handle)
{
    return *reinterpret_cast<tracedSession *>(handle);
}

const hx_carrierRecord &driverRecord(hx_instrHandle *handle)
{
    return *sessionOf(handle).driverRecord;
}

// Needed in each forwarded call: the copy's handle is a different object from the one the driver
// handed out.
hx_instrHandle *driverHandle(hx_instrHandle *handle)
{
    return driverRecord(handle).handle;
}

const hx_functionCardBlock &cards(hx_instrHandle *handle)
{
    return *driverRecord(handle).functionCard;
}

ViStatus resetCarrier(hx_instrHandle *handle)
{
    // The handle is not recorded, here or in the other entries, so a call without further
    // arguments leaves nothing to fill in.
    return traceCall(
        tracedEntry::resetCarrier,
        [&] { return driverRecord(handle).carrier->resetCarrier(driverHandle(handle)); },
        [](callRecord_t &) {});
}

ViStatus resetCards(hx_instrHandle *handle, ViUInt16 cardMask, ViInt32 mode)
{
    return traceCall(
        tracedEntry::resetCards,
        [&] { return cards(handle).resetCards(driverHandle(handle), cardMask, mode); },
        [&](callRecord_t &call) { call.setArguments(cardMask, mode); });
}

ViStatus readReg16(hx_instrHandle *handle, ViUInt16 card, ViUInt32 address, ViUInt16 *value)
{
    // The value is fetched through output() after the driver has returned, so the trace gets what
    // was read and not a pointer.
    return traceCall(
        tracedEntry::readReg16,
        [&] { return cards(handle).readReg16(driverHandle(handle), card, address, value); },
        [&](callRecord_t &call) { call.setArguments(card, address, call.output(value)); });
}

// The layout is recorded first, so card and address sit one argument further on than in readReg16:
// the card is the second argument here, the first there.
ViStatus readReg32(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 address,
                   ViUInt32 *value)
{
    return traceCall(
        tracedEntry::readReg32,
        [&] { return cards(handle).readReg32(driverHandle(handle), layout, card, address, value); },
        [&](callRecord_t &call) { call.setArguments(layout, card, address, call.output(value)); });
}

ViStatus readReg64(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 address,
                   ViUInt64 *value)
{
    return traceCall(
        tracedEntry::readReg64,
        [&] { return cards(handle).readReg64(driverHandle(handle), layout, card, address, value); },
        [&](callRecord_t &call) { call.setArguments(layout, card, address, call.output(value)); });
}

ViStatus writeReg16(hx_instrHandle *handle, ViUInt16 card, ViUInt32 address, ViUInt16 value)
{
    // The value is an input and is recorded whatever the status.
    return traceCall(
        tracedEntry::writeReg16,
        [&] { return cards(handle).writeReg16(driverHandle(handle), card, address, value); },
        [&](callRecord_t &call) { call.setArguments(card, address, value); });
}

ViStatus writeReg32(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 address,
                    ViUInt32 value)
{
    return traceCall(
        tracedEntry::writeReg32,
        [&] {
            return cards(handle).writeReg32(driverHandle(handle), layout, card, address, value);
        },
        [&](callRecord_t &call) { call.setArguments(layout, card, address, value); });
}

ViStatus writeReg64(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 address,
                    ViUInt64 value)
{
    return traceCall(
        tracedEntry::writeReg64,
        [&] {
            return cards(handle).writeReg64(driverHandle(handle), layout, card, address, value);
        },
        [&](callRecord_t &call) { call.setArguments(layout, card, address, value); });
}

ViStatus broadcastReg16(hx_instrHandle *handle, ViUInt32 cardMask, ViUInt32 address, ViUInt16 value)
{
    return traceCall(
        tracedEntry::broadcastReg16,
        [&] {
            return cards(handle).broadcastReg16(driverHandle(handle), cardMask, address, value);
        },
        [&](callRecord_t &call) { call.setArguments(cardMask, address, value); });
}

// The first elements of a buffer a FIFO read filled; a failed read leaves nothing worth showing.
template <class Element>
void keepReadElements(callRecord_t &call, const Element *buffer, ViUInt32 count)
{
    // The count is in elements, with the size of one in bytes beside it: 8 values of ViUInt16 go
    // in as 8 and 2.
    if (call.succeeded())
        call.setElements(buffer, count, sizeof(Element));
}

ViStatus readFifo16(hx_instrHandle *handle, ViUInt16 card, ViUInt32 port, ViUInt32 count,
                    ViUInt16 *buffer)
{
    return traceCall(
        tracedEntry::readFifo16,
        [&] { return cards(handle).readFifo16(driverHandle(handle), card, port, count, buffer); },
        [&](callRecord_t &call) {
            call.setArguments(card, port, count);
            keepReadElements(call, buffer, count);
        });
}

ViStatus writeFifo16(hx_instrHandle *handle, ViUInt16 card, ViUInt32 port, ViUInt32 count,
                     const ViUInt16 *buffer)
{
    return traceCall(
        tracedEntry::writeFifo16,
        [&] { return cards(handle).writeFifo16(driverHandle(handle), card, port, count, buffer); },
        [&](callRecord_t &call) {
            call.setArguments(card, port, count);
            // The caller supplied these elements, so they are handed over after a failed write
            // too, unlike those of a read.
            call.setElements(buffer, count, sizeof *buffer);
        });
}

// These types have to match the block's members exactly, since pointers to those members are
// template arguments below; a changed signature in the driver's header then fails to compile.
template <class Element>
using readFifoEntry = ViStatus (*)(hx_instrHandle *, ViInt32, ViUInt16, ViUInt32, ViUInt32,
                                   Element *);
template <class Element>
using writeFifoEntry = ViStatus (*)(hx_instrHandle *, ViInt32, ViUInt16, ViUInt32, ViUInt32,
                                    const Element *);

// The 32-bit and 64-bit FIFO reads and writes differ only in their element and entry.
template <class Element, readFifoEntry<Element> hx_functionCardBlock::*Entry, tracedEntry Traced>
ViStatus readFifo(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 port,
                  ViUInt32 count, Element *buffer)
{
    // Entry picks the member at compile time, but the function behind it is fetched from the
    // driver's block at each call.
    return traceCall(
        Traced,
        [&] {
            return (cards(handle).*Entry)(driverHandle(handle), layout, card, port, count, buffer);
        },
        [&](callRecord_t &call) {
            call.setArguments(layout, card, port, count);
            keepReadElements(call, buffer, count);
        });
}

// With member and trace entry as template arguments, each instance is a plain function whose
// address fits the block; a capturing lambda has no such address.
template <class Element, writeFifoEntry<Element> hx_functionCardBlock::*Entry, tracedEntry Traced>
ViStatus writeFifo(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 port,
                   ViUInt32 count, const Element *buffer)
{
    return traceCall(
        Traced,
        [&] {
            return (cards(handle).*Entry)(driverHandle(handle), layout, card, port, count, buffer);
        },
        [&](callRecord_t &call) {
            call.setArguments(layout, card, port, count);
            call.setElements(buffer, count, sizeof *buffer);
        });
}

ViStatus setReference(hx_instrHandle *handle, ViReal64 volts)
{
    // The bit_cast keeps the double exactly where a conversion to an integer would cut it: 1.5 is
    // stored as 0x3FF8000000000000, not as 1.
    return traceCall(
        tracedEntry::setReference,
        [&] { return driverRecord(handle).reference->setReference(driverHandle(handle), volts); },
        [&](callRecord_t &call) { call.setArguments(std::bit_cast<quint64>(volts)); });
}

ViStatus setVxiIrqLine(hx_instrHandle *handle, ViInt32 line)
{
    return traceCall(
        tracedEntry::setVxiIrqLine,
        [&] { return driverRecord(handle).interrupt->setVxiIrqLine(driverHandle(handle), line); },
        [&](callRecord_t &call) { call.setArguments(line); });
}

// What the driver calls instead of the framework's handler: counts the run, then runs it.
void countedHandler(void *driverData, void *context)
{
    const auto *slot = static_cast<const handlerSlot *>(context);
    // The trace, the handler and its context are touched inside the relay alone, so none of them
    // is used once it is closed.
    slot->relay->relay([&] {
        hx4400fp_callTrace::instance().countInterrupt(slot->group, slot->line);
        slot->handler.load(std::memory_order_acquire)(
            driverData, slot->context.load(std::memory_order_acquire));
    });
}

// The slot of a group and line; null for lines past those the trace counts, whose handlers the
// driver gets as they are.
handlerSlot *slotFor(hx_instrHandle *handle, ViUInt16 group, ViUInt16 line)
{
    if (group >= hx4400fp_callTrace::countedGroups || line >= hx4400fp_callTrace::countedLines)
        return nullptr;
    return &sessionOf(handle)
                .handlers[std::size_t(group) * hx4400fp_callTrace::countedLines + line];
}

ViStatus installInterruptHandler(hx_instrHandle *handle, ViSession session, ViUInt16 group,
                                 ViUInt16 line, hx_interruptHandler handler, void *context)
{
    handlerSlot *slot = slotFor(handle, group, line);
    if (slot && handler) {
        // Stored before the driver is asked: an interrupt may arrive before the installation has
        // returned, and countedHandler would otherwise call a null pointer.
        slot->handler.store(handler, std::memory_order_release);
        slot->context.store(context, std::memory_order_release);
        hx4400fp_callTrace::instance().watchInterrupts();
    } else {
        // From here on a null slot means not wrapped: a null handler or an uncounted line goes to
        // the driver with the caller's own handler and context.
        slot = nullptr;
    }
    const ViStatus status = traceCall(
        tracedEntry::installInterruptHandler,
        [&] {
            return driverRecord(handle).interrupt->installInterruptHandler(
                driverHandle(handle), session, group, line, slot ? countedHandler : handler,
                slot ? slot : context);
        },
        [&](callRecord_t &call) { call.setArguments(session, group, line); });
    // A failed installation leaves the noted holder as it was. The mark is what later keeps the
    // copy in memory if the owner goes first.
    if (slot && status >= VI_SUCCESS)
        copyRegistry::instance().noteHolder(*slot, session);
    return status;
}

ViStatus removeInterruptHandler(hx_instrHandle *handle, ViUInt16 group, ViUInt16 line)
{
    const ViStatus status = traceCall(
        tracedEntry::removeInterruptHandler,
        [&] {
            return driverRecord(handle).interrupt->removeInterruptHandler(driverHandle(handle),
                                                                          group, line);
        },
        [&](callRecord_t &call) { call.setArguments(group, line); });
    // A warning too means that the driver holds no handler for the line any more.
    handlerSlot *slot = slotFor(handle, group, line);
    // After a failed removal the driver may still call the slot, so it stays marked as held.
    if (slot && status >= VI_SUCCESS)
        copyRegistry::instance().noteHolder(*slot, VI_NULL);
    return status;
}

ViStatus routeTrigger(hx_instrHandle *handle, ViUInt16 sourceGroup, ViUInt16 sourceLine,
                      ViUInt16 destinationGroup, ViUInt16 destinationLine, ViUInt16 connect)
{
    return traceCall(
        tracedEntry::routeTrigger,
        [&] {
            return driverRecord(handle).trigger->routeTrigger(driverHandle(handle), sourceGroup,
                                                              sourceLine, destinationGroup,
                                                              destinationLine, connect);
        },
        [&](callRecord_t &call) {
            call.setArguments(sourceGroup, sourceLine, destinationGroup, destinationLine, connect);
        });
}

ViStatus driveTrigger(hx_instrHandle *handle, ViUInt16 group, ViUInt16 line, ViInt32 action,
                      ViReal64 reserved1, ViReal64 reserved2)
{
    return traceCall(
        tracedEntry::driveTrigger,
        [&] {
            return driverRecord(handle).trigger->driveTrigger(driverHandle(handle), group, line,
                                                              action, reserved1, reserved2);
        },
        [&](callRecord_t &call) {
            // The reserved doubles are recorded bit for bit, like the volts of setReference.
            call.setArguments(group, line, action, std::bit_cast<quint64>(reserved1),
                              std::bit_cast<quint64>(reserved2));
        });
}

ViStatus readTriggerStates(hx_instrHandle *handle, ViUInt16 group, ViUInt32 *firstMask,
                           ViUInt32 *secondMask)
{
    return traceCall(
        tracedEntry::readTriggerStates,
        [&] {
            return driverRecord(handle).trigger->readTriggerStates(driverHandle(handle), group,
                                                                   firstMask, secondMask);
        },
        [&](callRecord_t &call) {
            // Both masks are outputs, read once the driver has returned; the group is the only
            // input.
            call.setArguments(group, call.output(firstMask), call.output(secondMask));
        });
}

// The traced entry where the driver has one; none where it has none.
template <class Entry>
Entry tracedOrNone(Entry driverEntry, Entry traced)
{
    // A missing entry must stay null: a wrapper in its place would look available to the caller
    // and then call through the driver's null pointer.
    return driverEntry ? traced : nullptr;
}

void copyBlocks(tracedSession &s, const hx_carrierRecord &from)
{
    // The same steps serve each block: copy it whole, so that members without a wrapper keep the
    // driver's value, put the wrappers in, then point the record at the copy. A block the driver
    // lacks is skipped and stays null, since tracedCopy has already copied the record.
    if (from.carrier) {
        s.carrier = *from.carrier;
        s.carrier.resetCarrier = tracedOrNone(from.carrier->resetCarrier, &resetCarrier);
        s.record.carrier = &s.carrier;
    }
    if (from.functionCard) {
        const hx_functionCardBlock &f = *from.functionCard;
        hx_functionCardBlock &t = s.functionCard;
        t = f;
        t.resetCards = tracedOrNone(f.resetCards, &resetCards);
        t.readReg16 = tracedOrNone(f.readReg16, &readReg16);
        t.readReg32 = tracedOrNone(f.readReg32, &readReg32);
        t.readReg64 = tracedOrNone(f.readReg64, &readReg64);
        t.writeReg16 = tracedOrNone(f.writeReg16, &writeReg16);
        t.writeReg32 = tracedOrNone(f.writeReg32, &writeReg32);
        t.writeReg64 = tracedOrNone(f.writeReg64, &writeReg64);
        t.broadcastReg16 = tracedOrNone(f.broadcastReg16, &broadcastReg16);
        t.readFifo16 = tracedOrNone(f.readFifo16, &readFifo16);
        t.writeFifo16 = tracedOrNone(f.writeFifo16, &writeFifo16);
        // Member, element type and trace entry have to name the same function. A wrong element
        // type fails to compile, but a wrong tracedEntry would compile and file the calls under
        // another entry.
        t.readFifo32 = tracedOrNone(
            f.readFifo32,
            &readFifo<ViUInt32, &hx_functionCardBlock::readFifo32, tracedEntry::readFifo32>);
        t.writeFifo32 = tracedOrNone(
            f.writeFifo32,
            &writeFifo<ViUInt32, &hx_functionCardBlock::writeFifo32, tracedEntry::writeFifo32>);
        t.readFifo64 = tracedOrNone(
            f.readFifo64,
            &readFifo<ViUInt64, &hx_functionCardBlock::readFifo64, tracedEntry::readFifo64>);
        t.writeFifo64 = tracedOrNone(
            f.writeFifo64,
            &writeFifo<ViUInt64, &hx_functionCardBlock::writeFifo64, tracedEntry::writeFifo64>);
        s.record.functionCard = &t;
    }
    if (from.reference) {
        s.reference = *from.reference;
        s.reference.setReference = tracedOrNone(from.reference->setReference, &setReference);
        s.record.reference = &s.reference;
    }
    if (from.interrupt) {
        const hx_interruptBlock &i = *from.interrupt;
        s.interrupt = i;
        s.interrupt.setVxiIrqLine = tracedOrNone(i.setVxiIrqLine, &setVxiIrqLine);
        s.interrupt.installInterruptHandler =
            tracedOrNone(i.installInterruptHandler, &installInterruptHandler);
        // Wrapped along with the installation: without it a slot would stay marked after the
        // driver let go, and the copy would be kept until the process ends.
        s.interrupt.removeInterruptHandler =
            tracedOrNone(i.removeInterruptHandler, &removeInterruptHandler);
        s.record.interrupt = &s.interrupt;
    }
    if (from.trigger) {
        const hx_triggerBlock &g = *from.trigger;
        s.trigger = g;
        s.trigger.routeTrigger = tracedOrNone(g.routeTrigger, &routeTrigger);
        s.trigger.driveTrigger = tracedOrNone(g.driveTrigger, &driveTrigger);
        s.trigger.readTriggerStates = tracedOrNone(g.readTriggerStates, &readTriggerStates);
        s.record.trigger = &s.trigger;
    }
}

std::unique_ptr<tracedSession> tracedCopy(const hx_carrierRecord &from)
{
    // Lives on the heap and stays at one address, since its record, its slots and the registry
    // hold pointers into it.
    auto session = std::make_unique<tracedSession>();
    session->handle = *from.handle;
    session->driverRecord = &from;
    session->record = from;
    // Without this the caller would pass the driver's handle to the traced entries, and sessionOf
    // would find no session around it.
    session->record.handle = &session->handle;
    for (std::size_t i = 0; i < session->handlers.size(); ++i) {
        session->handlers[i].relay = &session->relay;
        session->handlers[i].group = ViUInt16(i / hx4400fp_callTrace::countedLines);
        session->handlers[i].line = ViUInt16(i % hx4400fp_callTrace::countedLines);
    }
    copyBlocks(*session, from);
    copyRegistry::instance().add(session.get());
    return session;
}

// Keeps a traced copy alive for as long as its owner, and hands it to the registry then.
class tracedSessionKeeper : public QObject
{
public:
    // As a child of the owner, the keeper is deleted by QObject when the owner is destroyed.
    tracedSessionKeeper(std::unique_ptr<tracedSession> session, QObject *owner)
        : QObject(owner), d_session(std::move(session))
    { }
    ~tracedSessionKeeper() override { copyRegistry::instance().release(std::move(d_session)); }
    const hx_carrierRecord *record() const { return &d_session->record; }

private:
    std::unique_ptr<tracedSession> d_session;
};

} // namespace

const hx_carrierRecord *tracedRecord(const hx_carrierRecord *record, QObject *owner)
{
    // Without a handle the entries could not find their session, so such a record is returned as
    // it is and its calls go untraced.
    if (!record || !record->handle)
        return record;
    // The result points into the keeper's session: it is valid as long as the owner and is not for
    // the caller to delete. Each call makes a new copy, even for the same record.
    return (new tracedSessionKeeper(tracedCopy(*record), owner))->record();
}

// The traced closes of both drivers call this, and only after a status that is no error, since it
// unmarks the slots that would otherwise keep a copy from being freed.
void driverSessionClosed(ViSession session)
{
    copyRegistry::instance().sessionClosed(session);
}
