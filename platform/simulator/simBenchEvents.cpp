// The bench's VISA events: the carriers' interrupts as VI_EVENT_VXI_SIGP and their VXI trigger
// lines as VI_EVENT_TRIG, queued for viWaitOnEvent or handed to handlers on the interrupt thread.
#include <chrono>
#include <cstring>

#include "platform/facts/groupNaming.h"
#include "platform/simulator/simBench.h"

namespace {

// Keeps bits 12 to 29, dropping the two top bits and the event's own number. VI_EVENT_TRIG is
// 0xBFFF200A and VI_EVENT_VXI_SIGP 0x3FFF2020, and both come out as 0x3FFF2000.
constexpr ViUInt32 eventTypeMask = 0x3FFFF000;
constexpr ViUInt32 eventTypeRange = 0x3FFF2000; // standard event types, both signs

bool isEventType(ViEventType eventType)
{
    // VI_ALL_ENABLED_EVENTS is 0x3FFF7FFF, which masks to 0x3FFF7000, so it needs its own test.
    return eventType == VI_ALL_ENABLED_EVENTS || (eventType & eventTypeMask) == eventTypeRange;
}

bool isMechanism(ViUInt16 mechanism)
{
    constexpr ViUInt16 every = VI_QUEUE | VI_HNDLR | VI_SUSPEND_HNDLR;
    // VI_ALL_MECH has bits outside the three mechanisms and would fail the bit test, so it is
    // compared first. An empty mask is refused.
    return mechanism == VI_ALL_MECH || (mechanism != 0 && (mechanism & ~every) == 0);
}

// VISA handlers ride on the driver's interrupt thread as bursts of a group no carrier has, one
// line per handler; the driver data carries the session and handler id, the context the detail.
constexpr ViUInt16 handlerGroup = 0xFFFF;
static_assert(sizeof(std::uintptr_t) >= 8, "the driver data carries a session and a handler id");

void *handlerData(ViSession session, ViUInt16 handlerId)
{
    // The low 16 bits hold the handler id and the session sits above them: session 5 with handler
    // 3 becomes 0x50003. callHandler takes it apart the same way, so both must change together.
    return reinterpret_cast<void *>(std::uintptr_t(session) << 16 | handlerId);
}

void callHandler(void *driverData, void *context)
{
    const auto data = reinterpret_cast<std::uintptr_t>(driverData);
    // The context is a number in pointer form and is never dereferenced. Going through intptr_t
    // keeps the sign of a negative detail.
    simBench::instance().runHandler(ViSession(data >> 16), ViUInt16(data & 0xFFFF),
                                    ViInt32(reinterpret_cast<std::intptr_t>(context)));
}

// Writes exactly sizeof(T) bytes to the caller's memory, so T has to be the type VISA gives the
// attribute. Callers name it explicitly rather than let it follow from the argument. The copy
// makes no demand on the alignment of value.
template <typename T>
ViStatus store(void *value, T attribute)
{
    std::memcpy(value, &attribute, sizeof attribute);
    return VI_SUCCESS;
}

} // namespace

// Common frame of the calls on a session: takes the bench's lock, finds the session, turns away
// find lists and event contexts, and runs op through perform. op also gets the lock itself,
// because viWaitOnEvent and viLock must let go of it while they wait.
ViStatus simBench::onVisaSession(simEntry entry, ViSession session, const VisaOp &op)
{
    std::unique_lock lock(d_mutex);
    simSession *opened = sessionOf(session);
    if (!opened || opened->kind == simSession::Kind::FindList
        || opened->kind == simSession::Kind::Event)
        return rejected(entry, VI_ERROR_INV_SESSION);
    return perform(opened->resource, entry, opened, [&] { return op(*opened, lock); });
}

bool simBench::supportsEvent(const simSession &session, ViEventType eventType) const
{
    // The kind is tested first, so resource serves as an index for instrument sessions only.
    return session.kind == simSession::Kind::Instrument && d_carriers[size_t(session.resource)]
           && (eventType == VI_EVENT_VXI_SIGP || eventType == VI_EVENT_TRIG);
}

ViStatus simBench::installHandler(ViSession session, ViEventType eventType, ViHndlr handler,
                                  ViAddr userHandle)
{
    return onVisaSession("viInstallHandler", session, [&](simSession &opened, auto &) {
        if (!supportsEvent(opened, eventType))
            return VI_ERROR_INV_EVENT;
        if (!handler)
            return VI_ERROR_INV_HNDLR_REF;
        opened.events.install(eventType, handler, userHandle);
        return VI_SUCCESS;
    });
}

ViStatus simBench::uninstallHandler(ViSession session, ViEventType eventType, ViHndlr handler,
                                    ViAddr userHandle)
{
    // Filled under the lock and read after onVisaSession has let go of it. When no handler
    // matched, it stays empty and nothing is cancelled.
    std::vector<ViUInt16> removed;
    const ViStatus status =
        onVisaSession("viUninstallHandler", session, [&](simSession &opened, auto &) {
            if (!supportsEvent(opened, eventType))
                return VI_ERROR_INV_EVENT;
            removed = opened.events.uninstall(eventType, handler, userHandle);
            return removed.empty() ? VI_ERROR_INV_HNDLR_REF : VI_SUCCESS;
        });
    // Without the bench's lock: a running handler may be calling into the bench.
    for (ViUInt16 id : removed)
        d_dispatcher.cancel(session, std::pair{handlerGroup, id});
    return status;
}

ViStatus simBench::enableEvent(ViSession session, ViEventType eventType, ViUInt16 mechanism,
                               ViEventFilter context)
{
    return onVisaSession("viEnableEvent", session, [&](simSession &opened, auto &) {
        if (!supportsEvent(opened, eventType))
            return VI_ERROR_INV_EVENT;
        if (!simEventState::isEnableMechanism(mechanism))
            return VI_ERROR_INV_MECH;
        if (context != VI_NULL)
            return VI_ERROR_INV_CONTEXT;
        // Enabling comes before the held events are posted, because runHandler drops an event
        // whose type does not have VI_HNDLR enabled.
        const ViStatus status = opened.events.enable(eventType, mechanism);
        // Events are taken out one at a time, so each is posted with a count of 1. The lock is
        // still held here, so runHandler cannot get past its own locking before this call is done.
        if (status == VI_SUCCESS && (mechanism & VI_HNDLR)) {
            // What the suspended handler mechanism held back is handled now.
            while (const auto held = opened.events.suspended.take(eventType))
                postToHandlers(session, opened, held->event, 1);
        }
        return status;
    });
}

ViStatus simBench::disableEvent(ViSession session, ViEventType eventType, ViUInt16 mechanism)
{
    return onVisaSession("viDisableEvent", session, [&](simSession &opened, auto &) {
        // Accepts any standard event type, even one this session can never raise, where
        // enableEvent insists on a supported one.
        if (!isEventType(eventType))
            return VI_ERROR_INV_EVENT;
        if (!isMechanism(mechanism))
            return VI_ERROR_INV_MECH;
        // Wakes the waiters so that waitOnEvent looks again and can end with VI_ERROR_NENABLED
        // instead of sleeping on. They need the lock held here, so they see the state after the
        // disable below.
        d_sessionsChanged.notify_all();
        return opened.events.disable(eventType, mechanism);
    });
}

ViStatus simBench::discardEvents(ViSession session, ViEventType eventType, ViUInt16 mechanism)
{
    return onVisaSession("viDiscardEvents", session, [&](simSession &opened, auto &) {
        if (!isEventType(eventType))
            return VI_ERROR_INV_EVENT;
        if (!isMechanism(mechanism))
            return VI_ERROR_INV_MECH;
        return opened.events.discard(eventType, mechanism);
    });
}

ViStatus simBench::waitOnEvent(ViSession session, ViEventType eventType, ViUInt32 timeout,
                               ViEventType *outEventType, ViEvent *outContext)
{
    // Cleared before any check, so a call that fails leaves 0 and VI_NULL behind.
    if (outEventType)
        *outEventType = 0;
    if (outContext)
        *outContext = VI_NULL;
    return onVisaSession("viWaitOnEvent", session, [&](simSession &opened, auto &lock) {
        if (eventType != VI_ALL_ENABLED_EVENTS && !supportsEvent(opened, eventType))
            return VI_ERROR_INV_EVENT;
        // Fixed once, so wake-ups meant for other sessions do not lengthen the wait. With
        // VI_TMO_INFINITE the value goes unused.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
        simSession *waiting = &opened;
        // VI_TMO_IMMEDIATE starts on the last look and never sleeps. After a timed wait runs out,
        // the loop goes round once more, so an event that came in right at the deadline is still
        // returned.
        for (bool lastLook = timeout == VI_TMO_IMMEDIATE;;) {
            // The queue is looked at before the enabled state, so events queued before a disable
            // can still be fetched.
            if (const auto taken = waiting->events.queue.take(eventType)) {
                const ViEvent context = openEventContext(session, *waiting, taken->event);
                if (outEventType)
                    *outEventType = taken->event.type;
                // Without outContext the caller would have no handle to close, so the context is
                // taken out again at once.
                if (outContext)
                    *outContext = context;
                else
                    takeTree(context);
                // Lost events take precedence: if some were lost and more are waiting, the caller
                // sees the overflow warning.
                return taken->lostBefore   ? VI_WARN_QUEUE_OVERFLOW
                       : taken->moreOfType ? VI_SUCCESS_QUEUE_NEMPTY
                                           : VI_SUCCESS;
            }
            if (!waiting->events.queueEnabled(eventType))
                return VI_ERROR_NENABLED;
            if (lastLook)
                return VI_ERROR_TMO;
            // Both waits release the bench's lock while asleep, which lets deliverEvents queue an
            // event and other calls proceed.
            if (timeout == VI_TMO_INFINITE)
                d_sessionsChanged.wait(lock);
            else
                lastLook = d_sessionsChanged.wait_until(lock, deadline) == std::cv_status::timeout;
            // The session may have been closed meanwhile.
            waiting = instrumentOf(session);
            // The session is looked up by its id after each wait, since the earlier pointer may be
            // dangling. That is why the loop uses waiting and not opened.
            if (!waiting)
                return VI_ERROR_INV_SESSION;
        }
    });
}

// Makes an event context as an object of its own with a copy of the event, so it stays readable
// after the queue has moved on. The resourceManager field holds the session the event came from.
// Needs the bench's lock held.
ViEvent simBench::openEventContext(ViSession object, const simSession &session,
                                   const simEvent &event)
{
    auto context = std::make_unique<simSession>();
    context->kind = simSession::Kind::Event;
    context->resourceManager = object;
    context->resource = session.resource;
    context->event = event;
    return newObject(std::move(context));
}

// Turns count occurrences on a carrier line into one VISA event and gives it to every instrument
// session open on that resource. It takes no lock while walking the sessions, so the caller must
// hold the bench's, and the resource must have a carrier.
void simBench::deliverEvents(int resource, int group, int line, std::uint64_t count)
{
    simEvent event;
    if (d_carriers[size_t(resource)]->checkInterruptLine(group, line) == VI_SUCCESS) {
        // The VXI status id: the interrupting line above the carrier's logical address.
        const ViInt16 logicalAddress =
            d_setup.resources[size_t(resource)].logicalAddress.value_or(0);
        event = {VI_EVENT_VXI_SIGP, ViInt32((group << 12) | (line << 8) | (logicalAddress & 0xFF))};
    } else if (group == hx_TTL_GROUP) {
        event = {VI_EVENT_TRIG, VI_TRIG_TTL0 + line};
    } else if (group == hx_ECL_GROUP) {
        event = {VI_EVENT_TRIG, VI_TRIG_ECL0 + line};
    } else {
        // A line that is neither an interrupt nor a TTL or ECL trigger raises no VISA event.
        return;
    }
    for (auto &[object, session] : d_sessions) {
        if (session->kind != simSession::Kind::Instrument || session->resource != resource)
            continue;
        // The mechanisms are independent bits: with VI_QUEUE and VI_HNDLR both enabled, the same
        // event is queued and also handed to the handlers.
        const ViUInt16 mechanisms = session->events.enabled(event.type);
        if (mechanisms & VI_QUEUE) {
            session->events.queue.push(event, count);
            d_sessionsChanged.notify_all();
        }
        // Held here until enableEvent switches VI_HNDLR on and posts what has gathered.
        if (mechanisms & VI_SUSPEND_HNDLR)
            session->events.suspended.push(event, count);
        if (mechanisms & VI_HNDLR)
            postToHandlers(object, *session, event, count);
    }
}

// Posts one burst per installed handler. The handler id stands in as the line, so uninstallHandler
// can cancel a single handler's bursts and leave the others alone.
void simBench::postToHandlers(ViSession object, const simSession &session, const simEvent &event,
                              std::uint64_t count)
{
    for (const simEventState::Handler &handler : session.events.handlers(event.type))
        d_dispatcher.post({object, handlerGroup, handler.id, &callHandler,
                           handlerData(object, handler.id),
                           reinterpret_cast<void *>(std::intptr_t(event.detail)), count});
}

void simBench::runHandler(ViSession session, ViUInt16 handlerId, ViInt32 detail)
{
    std::unique_lock lock(d_mutex);
    const simSession *opened = instrumentOf(session);
    ViEventType eventType = 0;
    const simEventState::Handler *found =
        opened ? opened->events.handler(handlerId, &eventType) : nullptr;
    // Between posting and running, the session may have been closed, the handler removed or the
    // mechanism disabled. The burst is then dropped silently.
    if (!found || !(opened->events.enabled(eventType) & VI_HNDLR))
        return;
    // Copied because found points into the session, which may change or vanish once the lock is
    // released.
    const simEventState::Handler handler = *found;
    const ViEvent context = openEventContext(session, *opened, {eventType, detail});
    // The handler usually calls back into the bench, which takes the same lock, so holding it here
    // would deadlock.
    lock.unlock();
    handler.function(session, eventType, context, handler.userHandle);
    lock.lock();
    // The handler may have closed the context itself.
    Removed removed = takeTree(context);
    lock.unlock();
    // release runs after unlocking, so whatever it does happens outside the bench's lock.
    release(std::move(removed));
}

ViStatus simBench::stateAttribute(const simSession &session, ViAttr attribute, void *value) const
{
    if (session.kind == simSession::Kind::Event) {
        // An event context is either a trigger or a signal, and each answers only its own id
        // attribute; the other one is reported as unsupported.
        const bool trigger = session.event.type == VI_EVENT_TRIG;
        switch (attribute) {
        case VI_ATTR_EVENT_TYPE: return store<ViEventType>(value, session.event.type);
        case VI_ATTR_SIGP_STATUS_ID:
            return trigger ? VI_ERROR_NSUP_ATTR
                           : store<ViUInt16>(value, ViUInt16(session.event.detail));
        // PyVISA reads a trigger event's id as VI_ATTR_TRIG_ID.
        case VI_ATTR_RECV_TRIG_ID:
        case VI_ATTR_TRIG_ID:
            return trigger ? store<ViInt16>(value, ViInt16(session.event.detail))
                           : VI_ERROR_NSUP_ATTR;
        default: return VI_ERROR_NSUP_ATTR;
        }
    }
    if (session.kind != simSession::Kind::Instrument)
        return VI_ERROR_NSUP_ATTR;
    switch (attribute) {
    case VI_ATTR_MAX_QUEUE_LENGTH: return store<ViUInt32>(value, session.events.queue.capacity());
    case VI_ATTR_RSRC_LOCK_STATE:
        return store<ViAccessMode>(value, d_locks.state(session.resource));
    case VI_ATTR_TRIG_ID:
        // The trigger id set on the session, not one received. It exists only where a carrier
        // backs the resource.
        return d_carriers[size_t(session.resource)] ? store<ViInt16>(value, session.triggerId)
                                                    : VI_ERROR_NSUP_ATTR;
    default: return VI_ERROR_NSUP_ATTR;
    }
}
