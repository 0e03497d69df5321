// The bench's VISA locks, device clear and software and line triggers.
#include <algorithm>
#include <array>
#include <chrono>
#include <optional>

#include "platform/facts/groupNaming.h"
#include "platform/simulator/simBench.h"
#include "platform/simulator/textBuffers.h"

namespace {

// The calls that work on the session itself, which no lock restricts.
constexpr std::array<simEntry, 12> lockFreeEntries = {
    "viGetAttribute",   "viSetAttribute",     "viClose",       "viLock",         "viUnlock",
    "viInstallHandler", "viUninstallHandler", "viEnableEvent", "viDisableEvent", "viDiscardEvents",
    "viWaitOnEvent",    "viStatusDesc"};

// A line in the driver's numbering, in the form driveTrigger takes it.
struct TriggerLine
{
    int group;
    int line;
};

// The carrier line a trigger id names, if the carrier can drive it.
std::optional<TriggerLine> triggerLine(const carrierCapabilities &model, ViInt64 id)
{
    // VISA numbers TTL0 to TTL7 as 0 to 7 and ECL0 and ECL1 as 8 and 9. VI_TRIG_SW is -1 and so
    // names no line.
    if (id < VI_TRIG_TTL0 || id > VI_TRIG_ECL1)
        return std::nullopt;
    const TriggerLine line = id >= VI_TRIG_ECL0 ? TriggerLine{hx_ECL_GROUP, int(id - VI_TRIG_ECL0)}
                                                : TriggerLine{hx_TTL_GROUP, int(id - VI_TRIG_TTL0)};
    const hx_triggerGroup &group = model.groups[line.group];
    // The group must allow trigger control and have that many lines: with a lineCount of 4, TTL3
    // is the last one accepted.
    if (!(group.flags & hx_TRIGGER_CONTROL) || line.line >= group.lineCount)
        return std::nullopt;
    return line;
}

} // namespace

// Builds a mask with one bit per trigger id. A carrier that can drive TTL0, TTL1 and ECL0 gives
// 0x103. It asks triggerLine, so the mask agrees with the ids setStateAttribute accepts.
ViUInt32 simBench::triggerSupport(const carrierCapabilities &model)
{
    ViUInt32 lines = 0;
    for (ViInt64 id = VI_TRIG_TTL0; id <= VI_TRIG_ECL1; ++id)
        if (triggerLine(model, id))
            lines |= 1u << id;
    return lines;
}

bool simBench::isLockFree(simEntry entry)
{
    return std::find(lockFreeEntries.begin(), lockFreeEntries.end(), entry)
           != lockFreeEntries.end();
}

bool simBench::mayAccess(const simSession &session) const
{
    // Locks bind instrument sessions only, so any other kind passes without a look at the lock
    // table.
    return session.kind != simSession::Kind::Instrument
           || d_locks.permits(session.resource, &session);
}

// The lock table knows a holder by the address of its session, so this has to run while the
// session still exists; otherwise the table would keep a dead holder. The wake-up lets viLock
// waiters try for a lock that came free and lets a wait on a closed session end.
void simBench::forgetSession(const simSession &session)
{
    if (session.kind == simSession::Kind::Instrument)
        d_locks.forget(session.resource, &session);
    d_sessionsChanged.notify_all();
}

ViStatus simBench::lock(ViSession session, ViAccessMode lockType, ViUInt32 timeout,
                        ViConstString requestedKey, ViChar *accessKey)
{
    return onVisaSession("viLock", session, [&](simSession &opened, auto &lock) {
        if (opened.kind != simSession::Kind::Instrument)
            return VI_ERROR_NSUP_OPER;
        if (lockType != VI_EXCLUSIVE_LOCK && lockType != VI_SHARED_LOCK)
            return VI_ERROR_INV_LOCK_TYPE;
        // A shared lock hands its key back to the caller, so it needs somewhere to write it. An
        // exclusive lock uses neither key argument.
        if (lockType == VI_SHARED_LOCK && !accessKey)
            return VI_ERROR_INV_PARAMETER;
        // Set once before the loop, so a failed try after a wake-up does not start the timeout
        // afresh.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
        simSession *locking = &opened;
        // An immediate call tries once. A timed one gets a last try after its time has run out, so
        // a lock freed at the deadline is still granted.
        for (bool lastTry = timeout == VI_TMO_IMMEDIATE;;) {
            std::string key;
            const simLockTable::Outcome outcome =
                lockType == VI_EXCLUSIVE_LOCK
                    ? d_locks.lockExclusive(locking->resource, locking)
                    : d_locks.lockShared(locking->resource, locking, requestedKey, &key);
            // A wrong key ends the call at once, since waiting could not make it right. Only
            // Blocked leads to another try.
            if (outcome == simLockTable::Outcome::InvalidKey)
                return VI_ERROR_INV_ACCESS_KEY;
            if (outcome != simLockTable::Outcome::Blocked) {
                // The key is returned for a nested lock as well as for a first one. accessKey must
                // have room for VI_FIND_BUFLEN characters.
                if (lockType == VI_SHARED_LOCK)
                    copyText(key, accessKey, VI_FIND_BUFLEN);
                if (outcome == simLockTable::Outcome::Granted)
                    return VI_SUCCESS;
                return lockType == VI_SHARED_LOCK ? VI_SUCCESS_NESTED_SHARED
                                                  : VI_SUCCESS_NESTED_EXCLUSIVE;
            }
            // An immediate call reports that the resource is locked, while one that has waited
            // reports a timeout.
            if (lastTry)
                return timeout == VI_TMO_IMMEDIATE ? VI_ERROR_RSRC_LOCKED : VI_ERROR_TMO;
            // Waits on the condition variable that viWaitOnEvent uses too. Sleeping releases the
            // bench's lock, without which the holder could never call viUnlock.
            if (timeout == VI_TMO_INFINITE)
                d_sessionsChanged.wait(lock);
            else
                lastTry = d_sessionsChanged.wait_until(lock, deadline) == std::cv_status::timeout;
            // The session may have been closed meanwhile.
            locking = instrumentOf(session);
            // The lock is asked for in the name of the session found again by id, never through
            // the pointer from before the wait.
            if (!locking)
                return VI_ERROR_INV_SESSION;
        }
    });
}

ViStatus simBench::unlock(ViSession session)
{
    return onVisaSession("viUnlock", session, [&](simSession &opened, auto &) {
        if (opened.kind != simSession::Kind::Instrument)
            return VI_ERROR_SESN_NLOCKED;
        // Notifying before the unlock is enough: the waiters need the bench's lock, which is held
        // until this call is through, and then find the table already changed.
        d_sessionsChanged.notify_all();
        return d_locks.unlock(opened.resource, &opened);
    });
}

ViStatus simBench::clear(ViSession session)
{
    // A carrier holds no message buffers to discard: a device clear only has to be allowed.
    return onVisaSession("viClear", session, [&](simSession &opened, auto &) {
        // The kind is checked before resource is used as an index.
        const bool carrier =
            opened.kind == simSession::Kind::Instrument && d_carriers[size_t(opened.resource)];
        return carrier ? VI_SUCCESS : VI_ERROR_NSUP_OPER;
    });
}

ViStatus simBench::assertTrigger(ViSession session, ViUInt16 protocol)
{
    return onVisaSession("viAssertTrigger", session, [&](simSession &opened, auto &) {
        simCarrier *carrier = opened.kind == simSession::Kind::Instrument
                                  ? d_carriers[size_t(opened.resource)].get()
                                  : nullptr;
        if (!carrier)
            return VI_ERROR_NSUP_OPER;
        // A software trigger drives no line, so the carrier is left alone and only the protocol is
        // checked.
        if (opened.triggerId == VI_TRIG_SW)
            return protocol == VI_TRIG_PROT_DEFAULT ? VI_SUCCESS : VI_ERROR_INV_PROT;
        // Dereferenced without a test, so triggerId must be a line this carrier can drive.
        // setStateAttribute keeps to that by asking the same function before it stores an id.
        const TriggerLine line = *triggerLine(carrier->model(), opened.triggerId);
        // The default protocol acts like SYNC and pulses the line. ON leaves it asserted until OFF
        // releases it.
        switch (protocol) {
        case VI_TRIG_PROT_DEFAULT:
        case VI_TRIG_PROT_SYNC:
            return carrier->driveTrigger(line.group, line.line, hx_TRIGGER_PULSE);
        case VI_TRIG_PROT_ON:
            return carrier->driveTrigger(line.group, line.line, hx_TRIGGER_ASSERT);
        case VI_TRIG_PROT_OFF:
            return carrier->driveTrigger(line.group, line.line, hx_TRIGGER_DEASSERT);
        default: return VI_ERROR_INV_PROT;
        }
    });
}

ViStatus simBench::setStateAttribute(simSession &session, ViAttr attribute, ViAttrState state)
{
    // Read-only attributes are refused before the kind of session is considered, so they give the
    // same error on every kind.
    switch (attribute) {
    case VI_ATTR_EVENT_TYPE:
    case VI_ATTR_SIGP_STATUS_ID:
    case VI_ATTR_RECV_TRIG_ID:
    case VI_ATTR_RSRC_LOCK_STATE: return VI_ERROR_ATTR_READONLY;
    default: break;
    }
    if (session.kind != simSession::Kind::Instrument)
        return session.kind == simSession::Kind::Event && attribute == VI_ATTR_TRIG_ID
                   ? VI_ERROR_ATTR_READONLY
                   : VI_ERROR_NSUP_ATTR;
    // One length governs both the queue and the store of suspended events. Zero and anything
    // beyond 32 bits are refused, so the casts below lose nothing.
    if (attribute == VI_ATTR_MAX_QUEUE_LENGTH) {
        if (state == 0 || state > 0xFFFFFFFFu)
            return VI_ERROR_NSUP_ATTR_STATE;
        session.events.queue.setCapacity(ViUInt32(state));
        session.events.suspended.setCapacity(ViUInt32(state));
        return VI_SUCCESS;
    }
    const simCarrier *carrier = d_carriers[size_t(session.resource)].get();
    if (attribute != VI_ATTR_TRIG_ID || !carrier)
        return VI_ERROR_NSUP_ATTR;
    // A trigger id is signed: VI_TRIG_SW arrives sign-extended from 32 or 64 bits.
    const ViInt64 id = state > 0xFFFFFFFFu ? ViInt64(state) : ViInt64(ViInt32(ViUInt32(state)));
    if (id != VI_TRIG_SW && !triggerLine(carrier->model(), id))
        return VI_ERROR_NSUP_ATTR_STATE;
    // Only -1 to 9 can get this far, so the narrowing keeps the value.
    session.triggerId = ViInt16(id);
    return VI_SUCCESS;
}
