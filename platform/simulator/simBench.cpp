/*
 * Runs the simulated VISA bench: the resources with their carriers and message devices, and the
 * sessions, find lists and resource managers opened on them. A call usually takes d_mutex, looks
 * its object up and does its work through perform, or ends in rejected when the object is wrong.
 * Calls that hold d_mutex shared take d_tableMutex after it to reach the session and attachment
 * tables. Removed sessions go to release once d_mutex is free, because their interrupt handlers
 * may call back in. Callbacks passed to the bench run under d_mutex, so they must not call its
 * locking methods.
 */
#include "platform/simulator/simBench.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "platform/facts/carrierCapabilities.h"
#include "platform/hx4400_64.h"
#include "platform/hx8800_64.h"
#include "platform/simulator/benchFile.h"
#include "platform/simulator/messageAttributes.h"
#include "platform/simulator/messageTransfer.h"
#include "platform/simulator/registerAttributes.h"
#include "platform/simulator/resourceNames.h"
#include "platform/simulator/simSearchExpression.h"
#include "platform/simulator/statusMessages.h"
#include "platform/simulator/templateAttributes.h"
#include "platform/simulator/textBuffers.h"

namespace {

// Copies bytes, so value needs no particular alignment, and T alone decides how many of them land
// in the caller's variable. Callers name T where the width of the attribute matters:
// store<ViUInt16> writes two bytes even if the source is wider.
template <typename T>
ViStatus store(void *value, T attribute)
{
    std::memcpy(value, &attribute, sizeof attribute);
    return VI_SUCCESS;
}

// A bench resource's name taken apart; the bench holds well-formed names only.
simResourceName nameOf(const simResource &resource)
{
    simResourceName name;
    parseResourceName(resource.descriptor, &name);
    return name;
}

// setAttribute asks this last, once no earlier step has accepted or refused the attribute, to tell
// a known read-only one from an unknown one. The answer depends on the attribute alone, not on
// whether the session at hand could read it.
bool isReadOnlyAttribute(ViAttr attribute)
{
    switch (attribute) {
    case VI_ATTR_RSRC_CLASS:
    case VI_ATTR_RSRC_NAME:
    case VI_ATTR_VXI_LA:
    case VI_ATTR_SLOT:
    case VI_ATTR_INTF_TYPE:
    case VI_ATTR_INTF_NUM:
    case VI_ATTR_TCPIP_ADDR:
    case VI_ATTR_TCPIP_HOSTNAME:
    case VI_ATTR_TCPIP_DEVICE_NAME:
    case VI_ATTR_INTF_INST_NAME:
    case VI_ATTR_4882_COMPLIANT:
    case VI_ATTR_MANF_NAME:
    case VI_ATTR_MODEL_NAME:
    case VI_ATTR_VXI_TRIG_SUPPORT: return true;
    default: return false;
    }
}

} // namespace

simBench &simBench::instance()
{
    // Never destroyed: driver threads and late callers may still reach it while the process ends.
    static simBench *bench = new simBench;
    return *bench;
}

simBench::simBench()
{
    // Runs on the first call of instance, so the bench starts with the setup from the environment
    // until someone calls replace.
    replace(benchFromEnvironment());
}

// Swaps the whole setup under the exclusive lock, so that no other call sees old sessions beside
// new resources. The old sessions move into removed and stay alive until release, run after the
// lock is gone, has cancelled their handlers.
void simBench::replace(simBenchSetup setup)
{
    Removed removed;
    {
        std::lock_guard lock(d_mutex);
        for (auto &entry : d_sessions)
            removed.emplace_back(entry.first, std::move(entry.second));
        d_sessions.clear();
        d_attached.clear();
        d_recordOwners.clear();
        // open remembers this number before it sleeps and gives up if it has changed, since its
        // resource index would then point into a different setup.
        ++d_generation;
        d_setup = std::move(setup);
        d_keys.clear();
        d_indexes.clear();
        d_devices.clear();
        d_carriers.clear();
        d_forced.clear();
        d_locks.clear();
        d_sessionsChanged.notify_all();
        // Opens that are still sleeping count themselves down later, so the new peak starts from
        // their number instead of zero.
        d_mostOpensInProgress = d_opensInProgress.load();
        // One row of counters per resource plus one for calls that belong to none: 3 resources and
        // 10 entries make 40 counters. The size must agree with bookkeepingSlot. A new vector is
        // built because atomics cannot be moved by a resize.
        d_callCounts = std::vector<std::atomic<int>>((d_setup.resources.size() + 1)
                                                     * size_t(simEntry::count()));
        forceStatuses(noResource, d_setup.faults);
        for (const simResource &resource : d_setup.resources) {
            const int index = int(d_keys.size());
            d_keys.push_back(canonicalResourceName(resource.descriptor));
            // emplace keeps a key that is already there, so of two resources with the same
            // canonical name the one listed first is found.
            d_indexes.emplace(d_keys.back(), index);
            forceStatuses(index, resource.faults);
            if (!resource.carrier) {
                // Null entries keep d_carriers and d_devices in step with d_setup.resources, since
                // one index serves all three.
                d_carriers.push_back(nullptr);
                d_devices.push_back(nullptr);
                continue;
            }
            d_carriers.push_back(std::make_unique<simCarrier>(
                *resource.carrier, *carrierCapabilitiesOf(resource.carrier->model),
                [this, index](int group, int line, std::uint64_t count) {
                    deliver(index, group, line, count);
                }));
            d_devices.push_back(resource.carrier->model == simCarrierSetup::lxiModel
                                    ? std::make_unique<simIeee488Device>(*d_carriers.back())
                                    : nullptr);
        }
    }
    // Readers waiting in readMessage wake, find their session gone and return VI_ERROR_ABORT.
    d_responded.notify_all();
    release(std::move(removed));
}

// The pointer stays good after d_tableMutex is released because removing a session takes d_mutex
// exclusively. A caller must therefore hold d_mutex, shared or exclusive, for as long as it uses
// the result.
simSession *simBench::sessionOf(ViObject object) const
{
    std::lock_guard table(d_tableMutex);
    const auto found = d_sessions.find(object);
    return found == d_sessions.end() ? nullptr : found->second.get();
}

simSession *simBench::instrumentOf(ViObject object) const
{
    simSession *session = sessionOf(object);
    return session && session->kind == simSession::Kind::Instrument ? session : nullptr;
}

simSession *simBench::resourceManagerOf(ViObject object) const
{
    simSession *session = sessionOf(object);
    return session && session->kind == simSession::Kind::ResourceManager ? session : nullptr;
}

// Expects a key already in canonical form; resourceIndex does that conversion for raw text.
// unlistedResource lies below noResource, which is how forceStatus and callCount turn it away with
// one comparison.
int simBench::indexOfKey(std::string_view key) const
{
    const auto found = d_indexes.find(key);
    return found == d_indexes.end() ? unlistedResource : found->second;
}

int simBench::resourceIndex(std::string_view name) const
{
    return indexOfKey(canonicalResourceName(name));
}

// Parses the name only after a miss, to tell a malformed name from an absent one:
// "GPIB0::31::INSTR" exceeds the largest primary address, 30, and gives VI_ERROR_INV_RSRC_NAME,
// while a well-formed "GPIB0::5::INSTR" that the bench lacks gives VI_ERROR_RSRC_NFOUND. On a miss
// *index is -1.
ViStatus simBench::findResource(const std::string &key, std::string_view name, int *index) const
{
    const auto found = d_indexes.find(key);
    *index = found == d_indexes.end() ? -1 : found->second;
    if (*index >= 0)
        return VI_SUCCESS;
    return parseResourceName(name, nullptr) < VI_SUCCESS ? VI_ERROR_INV_RSRC_NAME
                                                         : VI_ERROR_RSRC_NFOUND;
}

bool simBench::vanished(const simSession &session) const
{
    return session.vanishesAt && std::chrono::steady_clock::now() >= *session.vanishesAt;
}

// With 10 entries, entry 4 of resource 2 lies at (2 + 1) * 10 + 4 = 34. The added 1 leaves the
// first row to noResource. unlistedResource has no row, so callers replace or refuse it
// beforehand.
size_t simBench::bookkeepingSlot(int resource, simEntry entry) const
{
    return size_t(resource + 1) * size_t(simEntry::count()) + size_t(entry.number());
}

// Entry names that simEntry does not know are skipped without a report.
void simBench::forceStatuses(int resource, const std::map<std::string, ViStatus> &faults)
{
    for (const auto &[name, status] : faults) {
        if (const std::optional<simEntry> entry = simEntry::named(name))
            d_forced[bookkeepingSlot(resource, *entry)] = status;
    }
}

// A name the bench lacks has no statuses of its own.
ViStatus simBench::forcedStatus(int resource, simEntry entry) const
{
    if (d_forced.empty() || resource == unlistedResource)
        return VI_SUCCESS;
    const auto found = d_forced.find(bookkeepingSlot(resource, entry));
    return found == d_forced.end() ? VI_SUCCESS : found->second;
}

// Calls for names the bench lacks are counted under noResource. The counters are atomic because
// callers may hold d_mutex merely shared; relaxed order is enough, as no other data depends on a
// count.
void simBench::countCall(int resource, simEntry entry)
{
    d_callCounts[bookkeepingSlot(resource == unlistedResource ? noResource : resource, entry)]
        .fetch_add(1, std::memory_order_relaxed);
}

// Raises the peak without a lock. When another thread changes it first, the failed exchange
// reloads most, and the loop ends once the recorded peak is high enough: with 3 in progress and a
// peak of 2 that another open has just raised to 4, the 4 stays.
void simBench::countOpenStarted()
{
    const int inProgress = d_opensInProgress.fetch_add(1) + 1;
    int most = d_mostOpensInProgress.load();
    while (most < inProgress && !d_mostOpensInProgress.compare_exchange_weak(most, inProgress)) { }
}

// Counts under noResource even where the session is valid but its model is wrong, as in
// closeDriver, and does not consult the forced statuses.
ViStatus simBench::rejected(simEntry entry, ViStatus status)
{
    countCall(noResource, entry);
    return status;
}

// Takes d_tableMutex because open holds d_mutex merely shared here, so two opens may add sessions
// at the same time. Numbers count upwards, so the number of a closed object is not picked up by
// the next one opened.
ViObject simBench::newObject(std::unique_ptr<simSession> session)
{
    std::lock_guard table(d_tableMutex);
    const ViObject object = d_nextObject++;
    d_sessions[object] = std::move(session);
    return object;
}

// Removes an object and whatever depends on it, using a work list: the objects opened through a
// manager, and the manager a driver session owns. If driver session 7 owns manager 6, closing 7
// takes 7, then 6, then anything else opened through 6. The caller must hold d_mutex exclusively,
// as the tables are changed without d_tableMutex, and must pass the result to release after
// unlocking.
simBench::Removed simBench::takeTree(ViObject object)
{
    Removed removed;
    std::vector<ViObject> pending{object};
    while (!pending.empty()) {
        const ViObject current = pending.back();
        pending.pop_back();
        const auto found = d_sessions.find(current);
        // An object can be queued twice, since a driver session and its manager lead to each
        // other; the second visit finds nothing and ends the cycle.
        if (found == d_sessions.end())
            continue;
        std::unique_ptr<simSession> session = std::move(found->second);
        d_sessions.erase(found);
        for (const auto &entry : d_sessions) {
            if (entry.second->resourceManager == current)
                pending.push_back(entry.first);
        }
        if (session->ownedResourceManager)
            pending.push_back(session->ownedResourceManager);
        std::erase_if(d_attached,
                      [current](const auto &entry) { return entry.second.first == current; });
        std::erase_if(d_recordOwners,
                      [current](const auto &entry) { return entry.second == current; });
        session->handlers.clear();
        forgetSession(*session);
        removed.emplace_back(current, std::move(session));
    }
    return removed;
}

// Takes the sessions by value so that they outlive the cancels: a posted interrupt carries a
// pointer to its session's record, which must exist until the handler is done.
void simBench::release(Removed removed)
{
    // Handlers may call back into the bench, so this waits for them without the lock.
    for (const auto &[object, session] : removed) {
        if (session->kind == simSession::Kind::Instrument)
            d_dispatcher.cancel(object);
    }
}

ViStatus simBench::openDefaultRM(ViSession *resourceManager)
{
    std::lock_guard lock(d_mutex);
    return perform(noResource, "viOpenDefaultRM", nullptr, [&] {
        if (!resourceManager)
            return VI_ERROR_INV_PARAMETER;
        auto session = std::make_unique<simSession>();
        session->kind = simSession::Kind::ResourceManager;
        *resourceManager = newObject(std::move(session));
        return VI_SUCCESS;
    });
}

// The first match goes straight into description and the list continues from the second: three
// matches give a count of 3 and leave two for findNext. The outputs are cleared before any check,
// so a failed search leaves no old handle or count behind.
ViStatus simBench::findResources(ViSession resourceManager, ViConstString expression,
                                 ViFindList *findList, ViUInt32 *count, ViChar *description)
{
    std::lock_guard lock(d_mutex);
    if (findList)
        *findList = VI_NULL;
    if (count)
        *count = 0;
    if (!resourceManagerOf(resourceManager))
        return rejected("viFindRsrc", VI_ERROR_INV_SESSION);
    return perform(noResource, "viFindRsrc", nullptr, [&] {
        if (!expression)
            return VI_ERROR_INV_EXPR;
        const simSearchExpression pattern(expression);
        if (!pattern.isValid())
            return VI_ERROR_INV_EXPR;
        std::vector<int> found;
        for (std::size_t i = 0; i < d_setup.resources.size(); ++i) {
            if (pattern.matches(d_setup.resources[i].descriptor))
                found.push_back(int(i));
        }
        if (found.empty())
            return VI_ERROR_RSRC_NFOUND;
        if (count)
            *count = ViUInt32(found.size());
        if (description)
            copyText(d_setup.resources[size_t(found.front())].descriptor, description,
                     VI_FIND_BUFLEN);
        if (findList) {
            // The list belongs to its manager, so takeTree removes it along with the manager.
            // found is moved in last, after count and description have been taken from it.
            auto list = std::make_unique<simSession>();
            list->kind = simSession::Kind::FindList;
            list->resourceManager = resourceManager;
            list->found = std::move(found);
            list->nextFound = 1;
            *findList = newObject(std::move(list));
        }
        return VI_SUCCESS;
    });
}

// The stored indexes stay valid for the life of the list, because replace drops the sessions, find
// lists included, before it changes the resources. Reaching the end does not close the list;
// further calls keep returning VI_ERROR_RSRC_NFOUND.
ViStatus simBench::findNext(ViFindList findList, ViChar *description)
{
    std::lock_guard lock(d_mutex);
    simSession *list = sessionOf(findList);
    if (!list || list->kind != simSession::Kind::FindList)
        return rejected("viFindNext", VI_ERROR_INV_OBJECT);
    return perform(noResource, "viFindNext", nullptr, [&] {
        if (list->nextFound >= list->found.size())
            return VI_ERROR_RSRC_NFOUND;
        if (description)
            copyText(d_setup.resources[size_t(list->found[list->nextFound])].descriptor,
                     description, VI_FIND_BUFLEN);
        ++list->nextFound;
        return VI_SUCCESS;
    });
}

// Works in two locked phases and sleeps the opening delay between them without the lock, so that
// several opens can overlap and other calls go on. Bad arguments, forced errors and missing
// resources return at once; a busy resource is reported after the delay.
ViStatus simBench::open(ViSession resourceManager, ViConstRsrc name, ViSession *session)
{
    std::shared_lock lookup(d_mutex);
    if (session)
        *session = VI_NULL;
    if (!resourceManagerOf(resourceManager))
        return rejected("viOpen", VI_ERROR_INV_SESSION);
    if (!name || !session)
        return rejected("viOpen", VI_ERROR_INV_PARAMETER);
    const std::string key = canonicalResourceName(name);
    const int listed = indexOfKey(key);
    // Counted before the lookup, so that a name the bench lacks is counted too. A negative forced
    // status ends the open here, while a positive one is kept and returned by an open that
    // succeeds.
    countCall(listed, "viOpen");
    const ViStatus forced = forcedStatus(listed, "viOpen");
    if (forced < VI_SUCCESS)
        return forced;
    int index;
    if (const ViStatus found = findResource(key, name, &index); found != VI_SUCCESS)
        return found;
    const simResource &resource = d_setup.resources[size_t(index)];
    // These are copied because replace may destroy the resource once the lock is released.
    const int delayMs = resource.openDelayMs;
    const bool busy = resource.busy;
    const int vanishAfterMs = resource.vanishAfterMs;
    const std::uint64_t generation = d_generation;
    countOpenStarted();
    lookup.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    std::shared_lock lock(d_mutex);
    // Comes before the checks, so that the early returns below leave the number of opens balanced.
    --d_opensInProgress;
    // The setup and the manager may both have gone during the sleep, and index has a meaning only
    // in the setup it was looked up in.
    if (generation != d_generation)
        return VI_ERROR_RSRC_NFOUND;
    if (!resourceManagerOf(resourceManager))
        return VI_ERROR_INV_SESSION;
    if (busy)
        return VI_ERROR_RSRC_BUSY;
    auto opened = std::make_unique<simSession>();
    opened->resourceManager = resourceManager;
    opened->resource = index;
    // The time runs from here, after the opening delay. With 0 vanishesAt stays unset and the
    // session does not vanish.
    if (vanishAfterMs > 0)
        opened->vanishesAt =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(vanishAfterMs);
    *session = newObject(std::move(opened));
    return forced;
}

// Accepts managers, instruments and find lists alike; closing a manager also closes what was
// opened through it. VI_NULL is answered with a warning, an unknown number with an error.
ViStatus simBench::close(ViObject object)
{
    Removed removed;
    ViStatus status;
    {
        std::lock_guard lock(d_mutex);
        if (object == VI_NULL)
            return rejected("viClose", VI_WARN_NULL_OBJECT);
        const simSession *session = sessionOf(object);
        if (!session)
            return rejected("viClose", VI_ERROR_INV_OBJECT);
        status = perform(session->resource, "viClose", nullptr, [&] {
            removed = takeTree(object);
            return VI_SUCCESS;
        });
    }
    // A reader may be waiting on a session that was just closed. It is woken after the lock is
    // released, since it needs the lock to look its session up again.
    d_responded.notify_all();
    release(std::move(removed));
    return status;
}

// Asks one source after another, and the first that knows the attribute answers. User data and the
// state attributes are tried for every kind of object, the template attributes for all but find
// lists, and the rest for instruments alone. A new attribute placed early therefore hides a later
// one of the same number.
ViStatus simBench::getAttribute(ViObject object, ViAttr attribute, void *value)
{
    std::shared_lock lock(d_mutex);
    const simSession *session = sessionOf(object);
    if (!session)
        return rejected("viGetAttribute", VI_ERROR_INV_OBJECT);
    return perform(session->resource, "viGetAttribute", session, [&] {
        if (!value)
            return VI_ERROR_INV_PARAMETER;
        if (attribute == VI_ATTR_USER_DATA)
            return store(value, reinterpret_cast<void *>(uintptr_t(session->userData)));
        if (const ViStatus answered = stateAttribute(*session, attribute, value);
            answered != VI_ERROR_NSUP_ATTR)
            return answered;
        if (session->kind != simSession::Kind::FindList)
            if (const auto answered = templateAttribute(attribute, value))
                return *answered;
        if (session->kind != simSession::Kind::Instrument)
            return VI_ERROR_NSUP_ATTR;
        if (const auto message = getMessageAttribute(session->messages, attribute, value))
            return *message;
        return instrumentAttribute(*session, attribute, value);
    });
}

// Facts that the setup may lack, such as slot and logical address, answer VI_ERROR_NSUP_ATTR when
// they are absent. Text is cut to VI_FIND_BUFLEN, so the caller's buffer must have that much room.
ViStatus simBench::instrumentAttribute(const simSession &session, ViAttr attribute,
                                       void *value) const
{
    const simResource &resource = d_setup.resources[size_t(session.resource)];
    const bool tcpip = resource.interfaceType == VI_INTF_TCPIP;
    const bool vxi =
        resource.interfaceType == VI_INTF_VXI || resource.interfaceType == VI_INTF_GPIB_VXI;
    simCarrier *carrier = d_carriers[size_t(session.resource)].get();
    switch (attribute) {
    case VI_ATTR_RSRC_NAME:
        copyText(resource.descriptor, static_cast<ViChar *>(value), VI_FIND_BUFLEN);
        return VI_SUCCESS;
    case VI_ATTR_RSRC_CLASS:
        copyText(nameOf(resource).resourceClass, static_cast<ViChar *>(value), VI_FIND_BUFLEN);
        return VI_SUCCESS;
    case VI_ATTR_INTF_TYPE: return store<ViUInt16>(value, resource.interfaceType);
    case VI_ATTR_INTF_NUM: return store<ViUInt16>(value, resource.interfaceNumber);
    case VI_ATTR_TMO_VALUE: return store<ViUInt32>(value, session.timeoutMs);
    case VI_ATTR_SLOT:
        return resource.slot ? store<ViInt16>(value, *resource.slot) : VI_ERROR_NSUP_ATTR;
    case VI_ATTR_VXI_LA:
        return resource.logicalAddress ? store<ViInt16>(value, *resource.logicalAddress)
                                       : VI_ERROR_NSUP_ATTR;
    case VI_ATTR_TCPIP_HOSTNAME:
    case VI_ATTR_TCPIP_DEVICE_NAME:
    case VI_ATTR_TCPIP_ADDR:
        if (!tcpip)
            return VI_ERROR_NSUP_ATTR;
        copyText(attribute == VI_ATTR_TCPIP_HOSTNAME ? resource.hostname
                 : attribute == VI_ATTR_TCPIP_ADDR   ? resource.tcpipAddress
                                                     : resource.deviceName,
                 static_cast<ViChar *>(value), VI_FIND_BUFLEN);
        return VI_SUCCESS;
    case hx4400_ATTR_SER_NUM:
        return resource.serialAttribute ? store<ViUInt32>(value, *resource.serialAttribute)
                                        : VI_ERROR_NSUP_ATTR;
    // A resource listed as "GPIB0::5::INSTR" answers "GPIB0 (simulated)".
    case VI_ATTR_INTF_INST_NAME: {
        const simResourceName name = nameOf(resource);
        copyText(name.interfaceName + std::to_string(name.board) + " (simulated)",
                 static_cast<ViChar *>(value), VI_FIND_BUFLEN);
        return VI_SUCCESS;
    }
    // Only the LXI carrier answers IEEE 488.2 messages.
    case VI_ATTR_4882_COMPLIANT:
        return store<ViBoolean>(value,
                                carrier && carrier->setup().model == simCarrierSetup::lxiModel);
    case VI_ATTR_MANF_NAME:
    case VI_ATTR_MODEL_NAME:
        if (!carrier)
            return VI_ERROR_NSUP_ATTR;
        copyText(attribute == VI_ATTR_MANF_NAME
                     ? carrier->setup().lxi.manufacturer
                     : simCarrierSetup::productName
                           + (' ' + std::to_string(carrier->setup().model)),
                 static_cast<ViChar *>(value), VI_FIND_BUFLEN);
        return VI_SUCCESS;
    // Needs a VXI or GPIB-VXI interface as well as a carrier; the same carrier reached another way
    // does not support the attribute.
    case VI_ATTR_VXI_TRIG_SUPPORT:
        return carrier && vxi ? store<ViUInt32>(value, triggerSupport(carrier->model()))
                              : VI_ERROR_NSUP_ATTR;
    default:
        // The interface's defaults take precedence over the registers, which are asked only if the
        // resource has a carrier.
        if (const auto fixed = defaultAttribute(resource.interfaceType, attribute, value))
            return *fixed;
        return carrier ? registerAttribute(session.registers, *carrier, attribute, value)
                       : VI_ERROR_NSUP_ATTR;
    }
}

// Follows much the same order as getAttribute, each step passing on what it does not know.
// VI_ERROR_NSUP_ATTR from a step means "try the next one", while another status, success or error,
// ends the call.
ViStatus simBench::setAttribute(ViObject object, ViAttr attribute, ViAttrState state)
{
    std::lock_guard lock(d_mutex);
    simSession *session = sessionOf(object);
    if (!session)
        return rejected("viSetAttribute", VI_ERROR_INV_OBJECT);
    return perform(session->resource, "viSetAttribute", session, [&] {
        if (attribute == VI_ATTR_USER_DATA) {
            session->userData = state;
            return VI_SUCCESS;
        }
        if (const ViStatus set = setStateAttribute(*session, attribute, state);
            set != VI_ERROR_NSUP_ATTR)
            return set;
        if (attribute == VI_ATTR_TMO_VALUE && session->kind == simSession::Kind::Instrument) {
            // ViAttrState can be wider than the 32-bit timeout, so larger values are refused
            // before the cast: 0x100000005 would otherwise become a timeout of 5 ms.
            // VI_TMO_INFINITE itself is accepted.
            if (state > VI_TMO_INFINITE)
                return VI_ERROR_NSUP_ATTR_STATE;
            session->timeoutMs = ViUInt32(state);
            return VI_SUCCESS;
        }
        // getAttribute answers these for the same kinds of object, so here they are refused as
        // read-only instead of unknown.
        if (session->kind != simSession::Kind::FindList && isTemplateAttribute(attribute))
            return VI_ERROR_ATTR_READONLY;
        if (session->kind == simSession::Kind::Instrument) {
            if (const auto message = setMessageAttribute(session->messages, attribute, state))
                return *message;
            const ViUInt16 type = d_setup.resources[size_t(session->resource)].interfaceType;
            if (const auto fixed = setDefaultAttribute(type, attribute, state))
                return *fixed;
        }

        if (session->kind == simSession::Kind::Instrument && d_carriers[size_t(session->resource)])
            if (ViStatus status = setRegisterAttribute(session->registers, attribute, state);
                status != VI_ERROR_NSUP_ATTR)
                return status;
        return isReadOnlyAttribute(attribute) ? VI_ERROR_ATTR_READONLY : VI_ERROR_NSUP_ATTR;
    });
}

// A vanished session still describes the status it answers.
ViStatus simBench::describeStatus(ViObject object, ViStatus status, ViChar *description)
{
    std::shared_lock lock(d_mutex);
    const simSession *session = sessionOf(object);
    if (!session)
        return rejected("viStatusDesc", VI_ERROR_INV_OBJECT);
    return perform(session->resource, "viStatusDesc", nullptr,
                   [&] { return writeStatusMessage(status, description, VI_FIND_BUFLEN); });
}

// Answers from the listed resource, not from the caller's spelling: "gpib::5" finds the one listed
// as "GPIB0::5::INSTR" and returns its expanded name. Each output may be null and is then skipped.
// The alias is given as empty text.
ViStatus simBench::parseResource(simEntry entry, ViSession resourceManager, ViConstRsrc name,
                                 const simParseOutput &output)
{
    std::shared_lock lock(d_mutex);
    if (!resourceManagerOf(resourceManager))
        return rejected(entry, VI_ERROR_INV_SESSION);
    if (!name)
        return rejected(entry, VI_ERROR_INV_PARAMETER);
    const std::string key = canonicalResourceName(name);
    return perform(indexOfKey(key), entry, nullptr, [&] {
        int index;
        if (const ViStatus found = findResource(key, name, &index); found != VI_SUCCESS)
            return found;
        const simResource &resource = d_setup.resources[size_t(index)];
        const simResourceName listed = nameOf(resource);
        if (output.interfaceType)
            *output.interfaceType = resource.interfaceType;
        if (output.interfaceNumber)
            *output.interfaceNumber = resource.interfaceNumber;
        if (output.resourceClass)
            copyText(listed.resourceClass, output.resourceClass, VI_FIND_BUFLEN);
        if (output.expandedName)
            copyText(listed.expanded(), output.expandedName, VI_FIND_BUFLEN);
        if (output.alias)
            copyText({}, output.alias, VI_FIND_BUFLEN);
        return VI_SUCCESS;
    });
}

// The common path for work on an open instrument. It locks exclusively because op may change the
// session, and it hands op a reference that is good only until the call returns.
ViStatus simBench::onInstrumentSession(simEntry entry, ViSession session,
                                       const std::function<ViStatus(simSession &)> &op)
{
    std::lock_guard lock(d_mutex);
    simSession *instrument = instrumentOf(session);
    if (!instrument)
        return rejected(entry, VI_ERROR_INV_SESSION);
    return perform(instrument->resource, entry, instrument, [&] { return op(*instrument); });
}

// The device is null for a resource without an LXI carrier, so op must check it. Waiting readers
// are woken after op whatever its status, since it may have produced a response; they look again
// once the lock is free.
ViStatus simBench::onMessageSession(simEntry entry, ViSession session, const MessageOp &op)
{
    return onInstrumentSession(entry, session, [&](simSession &instrument) {
        const ViStatus status = op(instrument, d_devices[size_t(instrument.resource)].get());
        d_responded.notify_all();
        return status;
    });
}

// Waits with the lock released until the device has a response, the session is gone or the timeout
// has run out. ready looks the session up first on purpose: after a replace the device no longer
// exists, and the missing session keeps it from being touched. The timeout is read once, so
// changing it during the wait has no effect on this read.
ViStatus simBench::readMessage(ViSession session, ViBuf buffer, ViUInt32 count,
                               ViUInt32 *returnCount)
{
    std::unique_lock lock(d_mutex);
    if (returnCount)
        *returnCount = 0;
    const simSession *reader = instrumentOf(session);
    if (!reader)
        return rejected("viRead", VI_ERROR_INV_SESSION);
    return perform(reader->resource, "viRead", reader, [&] {
        simIeee488Device *device = d_devices[size_t(reader->resource)].get();
        if (!device)
            return VI_ERROR_NSUP_OPER;
        if (count == 0)
            return VI_SUCCESS_MAX_CNT;
        if (!buffer)
            return VI_ERROR_USER_BUF;
        // Another session may write a query meanwhile, or close this one (or the bench go).
        const auto ready = [&] { return !instrumentOf(session) || !device->response().empty(); };
        const ViUInt32 timeoutMs = reader->timeoutMs;
        if (timeoutMs == VI_TMO_INFINITE)
            d_responded.wait(lock, ready);
        else if (!d_responded.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
            // Reached with ready still false under the lock, so the session is open and the device
            // still exists.
            device->reportUnterminatedQuery();
            return VI_ERROR_TMO;
        }
        // Looked up afresh, because reader may have been destroyed while the lock was released.
        const simSession *stillOpen = instrumentOf(session);
        if (!stillOpen)
            return VI_ERROR_ABORT;
        return takeResponse(*device, stillOpen->messages, buffer, count, returnCount);
    });
}

ViStatus simBench::onInstrument(simEntry entry, ViSession session, const SessionOp &op)
{
    return onInstrumentSession(entry, session, [&](simSession &instrument) {
        simCarrier *carrier = d_carriers[size_t(instrument.resource)].get();
        return carrier ? op(*carrier, instrument, session) : VI_ERROR_NSUP_OPER;
    });
}

// Gives the record a new handle, which the bench owns in d_attached until detach or the closing of
// the session. d_mutex is held merely shared, so the table itself needs d_tableMutex.
ViStatus simBench::attach(ViSession session, hx_attachRecord *record)
{
    std::shared_lock lock(d_mutex);
    const simSession *instrument = instrumentOf(session);
    if (!instrument)
        return rejected("hx4400_attach", VI_ERROR_INV_SESSION);
    return perform(instrument->resource, "hx4400_attach", instrument, [&] {
        if (!record)
            return VI_ERROR_INV_PARAMETER;
        const simResource &resource = d_setup.resources[size_t(instrument->resource)];
        if (!resource.carrier)
            return hx_ERROR_NOT_A_CARRIER;
        auto handle = std::make_unique<simInstrHandle>(*resource.carrier);
        record->handle = handle->handle();
        std::lock_guard table(d_tableMutex);
        d_attached[record->handle] = {session, std::move(handle)};
        return VI_SUCCESS;
    });
}

// Finds the session through the handle, so the caller need not name it. The handle is cleared on
// success, and detaching the same record again returns hx_ERROR_INVALID_HANDLE.
ViStatus simBench::detach(hx_attachRecord *record)
{
    std::shared_lock lock(d_mutex);
    if (!record)
        return rejected("hx4400_detach", VI_ERROR_INV_PARAMETER);
    const std::optional<ViSession> attachedTo = attachedSession(record->handle);
    if (!attachedTo)
        return rejected("hx4400_detach", hx_ERROR_INVALID_HANDLE);
    const simSession *owner = sessionOf(*attachedTo);
    return perform(owner ? owner->resource : noResource, "hx4400_detach", owner, [&] {
        std::lock_guard table(d_tableMutex);
        // Another thread may have detached the same record meanwhile.
        if (d_attached.erase(record->handle) == 0)
            return hx_ERROR_INVALID_HANDLE;
        record->handle = nullptr;
        return VI_SUCCESS;
    });
}

// Returns a copy of the session number, as the entry may be erased by another thread once
// d_tableMutex is released.
std::optional<ViSession> simBench::attachedSession(const hx_instrHandle *handle) const
{
    std::lock_guard table(d_tableMutex);
    const auto found = d_attached.find(handle);
    if (found == d_attached.end())
        return std::nullopt;
    return found->second.first;
}

// Builds a driver session from the public steps: open a manager, open the instrument, make the
// record, publish its address. The lock is dropped after the first block because those steps take
// it themselves. A status forced on viOpen therefore also affects this call. *session is set only
// when everything has succeeded.
ViStatus simBench::initDriver(simEntry entry, ViRsrc name, ViBoolean reset, int requiredModel,
                              ViSession *session)
{
    ViStatus forced;
    {
        std::lock_guard lock(d_mutex);
        if (!name || !session)
            return rejected(entry, VI_ERROR_INV_PARAMETER);
        *session = VI_NULL;
        const int listed = indexOfKey(canonicalResourceName(name));
        countCall(listed, entry);
        forced = forcedStatus(listed, entry);
        if (forced < VI_SUCCESS)
            return forced;
    }
    ViSession resourceManager = VI_NULL;
    ViStatus status = openDefaultRM(&resourceManager);
    if (status < VI_SUCCESS)
        return status;
    ViSession instrument = VI_NULL;
    status = open(resourceManager, name, &instrument);
    if (status < VI_SUCCESS) {
        close(resourceManager);
        return status;
    }
    ViAttrState recordAddress = 0;
    status = makeDriverSession(instrument, resourceManager, reset, requiredModel, &recordAddress);
    // The record's address becomes the session's user data, where a caller can read it back with
    // VI_ATTR_USER_DATA.
    if (status >= VI_SUCCESS)
        status = setAttribute(instrument, VI_ATTR_USER_DATA, recordAddress);
    // Both closes are needed: if makeDriverSession failed early, the instrument does not own the
    // manager yet. If it does, the first close has already taken the manager and the second finds
    // nothing.
    if (status < VI_SUCCESS) {
        close(instrument);
        close(resourceManager);
        return status;
    }
    *session = instrument;
    // Reaching this point means forced is not an error, so a forced warning is returned with a
    // usable session.
    return forced;
}

// Turns a plain instrument session into a driver session by giving it a record and the ownership
// of its manager. The session is looked up again because the lock was free since open returned. A
// requiredModel of 0 accepts whatever carrier is there.
ViStatus simBench::makeDriverSession(ViSession instrument, ViSession resourceManager,
                                     ViBoolean reset, int requiredModel, ViAttrState *recordAddress)
{
    std::lock_guard lock(d_mutex);
    simSession *opened = instrumentOf(instrument);
    if (!opened)
        return VI_ERROR_INV_SESSION;
    const simResource &resource = d_setup.resources[size_t(opened->resource)];
    if (!resource.carrier)
        return hx_ERROR_NOT_A_CARRIER;
    if (requiredModel != 0 && resource.carrier->model != requiredModel)
        return hx8800_ERROR_NOT_LXI_CARRIER;
    simCarrier &carrier = *d_carriers[size_t(opened->resource)];
    opened->record =
        std::make_unique<simLiveRecord>(carrier.model(), carrier.setup(), carrier.vxiIrqLine());
    opened->ownedResourceManager = resourceManager;
    d_recordOwners[opened->record->handle()] = instrument;
    *recordAddress = ViAttrState(uintptr_t(opened->record->record()));
    // Refuses the reset when the session may not access the resource. The record is already
    // registered by then, so the caller must close the session to remove it.
    if (reset && !mayAccess(*opened))
        return VI_ERROR_RSRC_LOCKED;
    if (reset)
        carrier.reset();
    return VI_SUCCESS;
}

// Accepts only sessions that initDriver has completed with a record; one from a plain open is
// refused. takeTree also removes the manager the session owns, and with it anything else opened
// through that manager.
ViStatus simBench::closeDriver(simEntry entry, ViSession session, int requiredModel)
{
    Removed removed;
    ViStatus status;
    {
        std::lock_guard lock(d_mutex);
        const simSession *instrument = instrumentOf(session);
        if (!instrument || !instrument->record)
            return rejected(entry, VI_ERROR_INV_SESSION);
        // The carrier is there without a check, because makeDriverSession gives no record to a
        // resource that lacks one.
        if (requiredModel != 0
            && d_setup.resources[size_t(instrument->resource)].carrier->model != requiredModel)
            return rejected(entry, hx8800_ERROR_NOT_LXI_CARRIER);
        status = perform(instrument->resource, entry, nullptr, [&] {
            removed = takeTree(session);
            return VI_SUCCESS;
        });
    }
    release(std::move(removed));
    return status;
}

// Checks the record and the model before perform, so a refused call does not run op and is counted
// under noResource. The record implies a carrier, which is why d_carriers is dereferenced
// directly.
ViStatus simBench::onDriverSession(simEntry entry, ViSession session, int requiredModel,
                                   const CarrierOp &op)
{
    std::lock_guard lock(d_mutex);
    const simSession *instrument = instrumentOf(session);
    if (!instrument || !instrument->record)
        return rejected(entry, VI_ERROR_INV_SESSION);
    simCarrier &carrier = *d_carriers[size_t(instrument->resource)];
    if (requiredModel != 0 && carrier.setup().model != requiredModel)
        return rejected(entry, hx8800_ERROR_NOT_LXI_CARRIER);
    return perform(instrument->resource, entry, instrument, [&] { return op(carrier); });
}

// Finds the session by the handle inside its record instead of by number. takeTree erases the
// owner entry together with the session, so an entry that is found leads to a live one.
ViStatus simBench::onRecordHandle(simEntry entry, const hx_instrHandle *handle, const SessionOp &op)
{
    std::lock_guard lock(d_mutex);
    const auto owner = d_recordOwners.find(handle);
    if (owner == d_recordOwners.end())
        return rejected(entry, hx_ERROR_INVALID_HANDLE);
    simSession *session = instrumentOf(owner->second);
    simCarrier &carrier = *d_carriers[size_t(session->resource)];
    return perform(session->resource, entry, session,
                   [&] { return op(carrier, *session, owner->second); });
}

ViStatus simBench::unbound(simEntry entry, const std::function<ViStatus()> &op)
{
    std::lock_guard lock(d_mutex);
    return perform(noResource, entry, nullptr, op);
}

// Works in two steps: erasing the handler under the lock stops further interrupts from being
// posted to it, then cancel deals with those already posted. Reversing them would let a new one
// slip in between.
ViStatus simBench::removeInterruptHandler(const hx_instrHandle *handle, ViUInt16 group,
                                          ViUInt16 line)
{
    ViSession removedFrom = VI_NULL;
    const ViStatus status = onRecordHandle(
        "removeInterruptHandler", handle,
        [&](simCarrier &carrier, simSession &session, ViSession object) {
            if (ViStatus checked = carrier.checkInterruptLine(group, line); checked != VI_SUCCESS)
                return checked;
            if (session.handlers.erase({group, line}) == 0)
                return hx_WARN_NO_HANDLER;
            removedFrom = object;
            return VI_SUCCESS;
        });
    // Runs without d_mutex, since a handler may be calling into the bench at this moment.
    // removedFrom is still VI_NULL if nothing was erased.
    if (removedFrom != VI_NULL)
        d_dispatcher.cancel(removedFrom, std::pair{group, line});
    return status;
}

// Called by a carrier when it raises an interrupt, with d_mutex already held by the call that is
// working on the carrier; locking it here would deadlock. Handlers are posted to the dispatcher
// and not run here, so they may call the bench themselves. Several sessions on one resource each
// get their own post, with their own record and user value.
void simBench::deliver(int resource, int group, int line, std::uint64_t count)
{
    const std::pair<ViUInt16, ViUInt16> key{ViUInt16(group), ViUInt16(line)};
    for (const auto &[object, session] : d_sessions) {
        if (session->resource != resource || !session->record)
            continue;
        const auto handler = session->handlers.find(key);
        if (handler != session->handlers.end())
            d_dispatcher.post({object, key.first, key.second, handler->second.first,
                               session->record->record(), handler->second.second, count});
    }
    deliverEvents(resource, group, line, count);
}

// Does nothing if the descriptor is unknown or its resource has no carrier, so a caller that must
// know has to record in op that it ran.
void simBench::withCarrier(std::string_view descriptor, const CarrierOp &op)
{
    std::lock_guard lock(d_mutex);
    const int index = resourceIndex(descriptor);
    if (index >= 0 && d_carriers[size_t(index)])
        op(*d_carriers[size_t(index)]);
}

// An empty descriptor addresses calls that belong to no resource. VI_SUCCESS removes the forced
// status, so that the entry works normally again.
void simBench::forceStatus(std::string_view descriptor, std::string_view entry, ViStatus status)
{
    std::lock_guard lock(d_mutex);
    const std::optional<simEntry> named = simEntry::named(entry);
    const int resource = descriptor.empty() ? noResource : resourceIndex(descriptor);
    // Neither an entry nor a resource the bench lacks is ever called.
    if (!named || resource < noResource)
        return;
    if (status == VI_SUCCESS)
        d_forced.erase(bookkeepingSlot(resource, *named));
    else
        d_forced[bookkeepingSlot(resource, *named)] = status;
}

void simBench::clearForcedStatuses()
{
    std::lock_guard lock(d_mutex);
    d_forced.clear();
}

// Returns 0 for an unknown entry or resource, the same as for one that was not called. Calls made
// with a name the bench lacks are found under the empty descriptor.
int simBench::callCount(std::string_view descriptor, std::string_view entry) const
{
    std::lock_guard lock(d_mutex);
    const std::optional<simEntry> named = simEntry::named(entry);
    const int resource = descriptor.empty() ? noResource : resourceIndex(descriptor);
    return named && resource >= noResource ? d_callCounts[bookkeepingSlot(resource, *named)].load()
                                           : 0;
}

void simBench::resetCallCounts()
{
    std::lock_guard lock(d_mutex);
    for (std::atomic<int> &count : d_callCounts)
        count.store(0, std::memory_order_relaxed);
    // Opens still in progress remain part of the new peak: a reset during two of them starts it at
    // 2.
    d_mostOpensInProgress = d_opensInProgress.load();
}

int simBench::mostConcurrentOpens() const
{
    std::lock_guard lock(d_mutex);
    return d_mostOpensInProgress;
}

// Counts managers and find lists as well as instruments, so one driver session from initDriver
// adds 2: itself and its manager.
int simBench::openObjectCount() const
{
    std::lock_guard lock(d_mutex);
    return int(d_sessions.size());
}

std::vector<std::string> simBench::descriptors() const
{
    std::lock_guard lock(d_mutex);
    std::vector<std::string> names;
    for (const simResource &resource : d_setup.resources)
        names.push_back(resource.descriptor);
    return names;
}

// Takes no bench lock, because the handlers being waited for may need it to finish.
bool simBench::waitForInterrupts(int timeoutMs)
{
    return d_dispatcher.waitForPosted(timeoutMs);
}

std::uint64_t simBench::deliveredInterrupts() const
{
    return d_dispatcher.delivered();
}
