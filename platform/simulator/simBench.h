#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/carrierRecord.h"
#include "platform/simulator/simBenchSetup.h"
#include "platform/simulator/simCarrier.h"
#include "platform/simulator/simEntry.h"
#include "platform/simulator/simIeee488Device.h"
#include "platform/simulator/simInstrHandle.h"
#include "platform/simulator/simInterruptDispatcher.h"
#include "platform/simulator/simLockTable.h"
#include "platform/simulator/simParseOutput.h"
#include "platform/simulator/simSession.h"

// The simulated bench behind the VISA and driver entries: its resources and carriers, every open
// VISA object, forced statuses and call counts. One reader/writer lock guards it all. The calls
// that change no object but their own new one share it (attributes, status texts, parsing names,
// viOpen, attaching and detaching the driver), so that the probes of a discovery go side by side;
// among them, the table of objects and that of attached records take a short lock of their own
// for each look-up or entry. Every other call holds the bench's lock alone, and nothing removes
// an object but under it, so that an object found under the shared lock stays while it is held.
// Handlers run on the dispatcher's thread without it, and viOpen waits out a resource's open
// delay without it.
//
// Calls are counted per resource (its index, -1 for calls that concern none, and for calls on a
// name the bench lacks, so that a client trying names without end does not grow the counts) and
// entry, by number, in atomic counters that calls sharing the lock bump side by side: the
// bookkeeping of a call hashes and allocates nothing. A forced negative status is answered
// instead of doing the call; a forced positive one is answered after doing it, when it
// succeeded. On a session whose resource has vanished every call but a close answers
// VI_ERROR_CONN_LOST; one whose resource another session has locked answers VI_ERROR_RSRC_LOCKED to
// every call a lock restricts.
class simBench
{
public:
    using CarrierOp = std::function<ViStatus(simCarrier &)>;
    using SessionOp = std::function<ViStatus(simCarrier &, simSession &, ViSession)>;

    static simBench &instance();

    void replace(simBenchSetup setup);

    ViStatus openDefaultRM(ViSession *resourceManager);
    ViStatus findResources(ViSession resourceManager, ViConstString expression,
                           ViFindList *findList, ViUInt32 *count, ViChar *description);
    ViStatus findNext(ViFindList findList, ViChar *description);
    ViStatus open(ViSession resourceManager, ViConstRsrc name, ViSession *session);
    ViStatus close(ViObject object);
    ViStatus getAttribute(ViObject object, ViAttr attribute, void *value);
    ViStatus setAttribute(ViObject object, ViAttr attribute, ViAttrState state);
    ViStatus describeStatus(ViObject object, ViStatus status, ViChar *description);
    ViStatus parseResource(simEntry entry, ViSession resourceManager, ViConstRsrc name,
                           const simParseOutput &output);

    // VISA events, locks and triggers (simBenchEvents.cpp, simBenchLocks.cpp).
    ViStatus installHandler(ViSession session, ViEventType eventType, ViHndlr handler,
                            ViAddr userHandle);
    ViStatus uninstallHandler(ViSession session, ViEventType eventType, ViHndlr handler,
                              ViAddr userHandle);
    ViStatus enableEvent(ViSession session, ViEventType eventType, ViUInt16 mechanism,
                         ViEventFilter context);
    ViStatus disableEvent(ViSession session, ViEventType eventType, ViUInt16 mechanism);
    ViStatus discardEvents(ViSession session, ViEventType eventType, ViUInt16 mechanism);
    ViStatus waitOnEvent(ViSession session, ViEventType eventType, ViUInt32 timeout,
                         ViEventType *outEventType, ViEvent *outContext);
    // On the interrupt thread: one event for the session's handler of that id.
    void runHandler(ViSession session, ViUInt16 handlerId, ViInt32 detail);
    ViStatus lock(ViSession session, ViAccessMode lockType, ViUInt32 timeout,
                  ViConstString requestedKey, ViChar *accessKey);
    ViStatus unlock(ViSession session);
    ViStatus clear(ViSession session);
    ViStatus assertTrigger(ViSession session, ViUInt16 protocol);

    // Messages. `device` is null on a resource that is not an LXI carrier.
    using MessageOp = std::function<ViStatus(simSession &session, simIeee488Device *device)>;
    ViStatus onMessageSession(simEntry entry, ViSession session, const MessageOp &op);
    // viRead: waits up to the session's timeout for a response.
    ViStatus readMessage(ViSession session, ViBuf buffer, ViUInt32 count, ViUInt32 *returnCount);
    // An operation on the carrier of an instrument session; VI_ERROR_NSUP_OPER where the
    // resource is no carrier.
    ViStatus onInstrument(simEntry entry, ViSession session, const SessionOp &op);

    ViStatus attach(ViSession session, hx_attachRecord *record);
    ViStatus detach(hx_attachRecord *record);
    // requiredModel 0 accepts every carrier.
    ViStatus initDriver(simEntry entry, ViRsrc name, ViBoolean reset, int requiredModel,
                        ViSession *session);
    ViStatus closeDriver(simEntry entry, ViSession session, int requiredModel);
    ViStatus onDriverSession(simEntry entry, ViSession session, int requiredModel,
                             const CarrierOp &op);
    ViStatus onRecordHandle(simEntry entry, const hx_instrHandle *handle, const SessionOp &op);
    ViStatus unbound(simEntry entry, const std::function<ViStatus()> &op);
    ViStatus removeInterruptHandler(const hx_instrHandle *handle, ViUInt16 group, ViUInt16 line);

    // For the control API.
    void withCarrier(std::string_view descriptor, const CarrierOp &op);
    void forceStatus(std::string_view descriptor, std::string_view entry, ViStatus status);
    void clearForcedStatuses();
    int callCount(std::string_view descriptor, std::string_view entry) const;
    void resetCallCounts();
    int mostConcurrentOpens() const;
    int openObjectCount() const;
    std::vector<std::string> descriptors() const;
    bool waitForInterrupts(int timeoutMs);
    std::uint64_t deliveredInterrupts() const;

private:
    // An operation on an instrument session, under the bench's lock and its bookkeeping.
    ViStatus onInstrumentSession(simEntry entry, ViSession session,
                                 const std::function<ViStatus(simSession &)> &op);
    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const
        {
            return std::hash<std::string_view>()(text);
        }
    };
    using Removed = std::vector<std::pair<ViObject, std::unique_ptr<simSession>>>;
    // An operation on an instrument session or resource manager, with the bench's lock held in
    // `lock`, which it may wait on.
    using VisaOp = std::function<ViStatus(simSession &, std::unique_lock<std::shared_mutex> &lock)>;

    simBench();
    simSession *sessionOf(ViObject object) const;
    simSession *instrumentOf(ViObject object) const;
    simSession *resourceManagerOf(ViObject object) const;
    // The resource index of calls that concern none, and that of a name the bench lacks.
    static constexpr int noResource = -1;
    static constexpr int unlistedResource = -2;
    // The index of a name in any spelling, or of a canonical descriptor; unlistedResource for one
    // the bench lacks.
    int resourceIndex(std::string_view name) const;
    int indexOfKey(std::string_view key) const;
    // The bench index of a name in any spelling (key: its canonical form), or the status of a
    // name the bench lacks.
    ViStatus findResource(const std::string &key, std::string_view name, int *index) const;
    bool vanished(const simSession &session) const;
    // The session a driver record is attached to, if it is.
    std::optional<ViSession> attachedSession(const hx_instrHandle *handle) const;
    // Where the bookkeeping keeps a resource's (or -1: no resource's) figure for an entry.
    size_t bookkeepingSlot(int resource, simEntry entry) const;
    void forceStatuses(int resource, const std::map<std::string, ViStatus> &faults);
    ViStatus forcedStatus(int resource, simEntry entry) const;
    void countCall(int resource, simEntry entry);
    void countOpenStarted();
    ViStatus rejected(simEntry entry, ViStatus status);
    ViObject newObject(std::unique_ptr<simSession> session);
    Removed takeTree(ViObject object);
    void release(Removed removed);
    // Gives an opened carrier session its live record (under the lock).
    ViStatus makeDriverSession(ViSession instrument, ViSession resourceManager, ViBoolean reset,
                               int requiredModel, ViAttrState *recordAddress);
    ViStatus instrumentAttribute(const simSession &session, ViAttr attribute, void *value) const;
    void deliver(int resource, int group, int line, std::uint64_t count);

    ViStatus onVisaSession(simEntry entry, ViSession session, const VisaOp &op);
    bool supportsEvent(const simSession &session, ViEventType eventType) const;
    void deliverEvents(int resource, int group, int line, std::uint64_t count);
    void postToHandlers(ViSession object, const simSession &session, const simEvent &event,
                        std::uint64_t count);
    ViEvent openEventContext(ViSession object, const simSession &session, const simEvent &event);
    // The attributes of events, locks and triggers; VI_ERROR_NSUP_ATTR for any other.
    ViStatus stateAttribute(const simSession &session, ViAttr attribute, void *value) const;
    ViStatus setStateAttribute(simSession &session, ViAttr attribute, ViAttrState state);
    // Whether locks leave the call to every session, and whether they leave this one access.
    static bool isLockFree(simEntry entry);
    // VI_ATTR_VXI_TRIG_SUPPORT: bit n for trigger id n (TTL0 to ECL1) the carrier can drive.
    static ViUInt32 triggerSupport(const carrierCapabilities &model);
    bool mayAccess(const simSession &session) const;
    void forgetSession(const simSession &session);

    template <typename Op>
    ViStatus perform(int resource, simEntry entry, const simSession *session, Op &&op)
    {
        countCall(resource, entry);
        if (session && vanished(*session))
            return VI_ERROR_CONN_LOST;
        const ViStatus forced = forcedStatus(resource, entry);
        if (forced < VI_SUCCESS)
            return forced;
        if (session && !isLockFree(entry) && !mayAccess(*session))
            return VI_ERROR_RSRC_LOCKED;
        const ViStatus result = op();
        return forced > VI_SUCCESS && result >= VI_SUCCESS ? forced : result;
    }

    mutable std::shared_mutex d_mutex;
    // For d_sessions, d_nextObject and d_attached under the shared lock; never held while waiting.
    mutable std::mutex d_tableMutex;
    simBenchSetup d_setup;
    std::vector<std::string> d_keys; // canonical descriptors, per resource
    // Resources by canonical descriptor; the key of a malformed name finds none.
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> d_indexes;
    std::vector<std::unique_ptr<simCarrier>> d_carriers; // per resource, null for non-carriers
    // Per resource, null but for LXI carriers; told of each response by d_responded.
    std::vector<std::unique_ptr<simIeee488Device>> d_devices;
    std::condition_variable_any d_responded;
    std::map<ViObject, std::unique_ptr<simSession>> d_sessions;
    std::map<const hx_instrHandle *, std::pair<ViSession, std::unique_ptr<simInstrHandle>>>
        d_attached;
    std::map<const hx_instrHandle *, ViSession> d_recordOwners;
    // By bookkeepingSlot: every entry's count for every resource, and the few forced statuses.
    std::vector<std::atomic<int>> d_callCounts;
    std::unordered_map<size_t, ViStatus> d_forced;
    ViObject d_nextObject = 0x1000;
    std::uint64_t d_generation = 0;
    std::atomic<int> d_opensInProgress{0};
    std::atomic<int> d_mostOpensInProgress{0};
    simInterruptDispatcher d_dispatcher;
    simLockTable d_locks;
    // Told of events queued, locks released, events disabled and sessions closed.
    std::condition_variable_any d_sessionsChanged;
};
