/*
 * Tracks per event type which mechanisms are enabled and which handlers are installed, beside two
 * event queues for waiting and for suspended delivery. Mechanisms are bits in one mask per type,
 * which enable sets and disable clears; handlers live in a separate map, and one has to be
 * installed before VI_HNDLR can be enabled. Pushing to the queues is left to the caller, while
 * discard empties them by mechanism.
 */
#include "platform/simulator/simEventState.h"

#include <algorithm>

bool simEventState::isEnableMechanism(ViUInt16 mechanism)
{
    // The queue bit may accompany either handler mechanism, but both handler bits together match
    // none of the cases and are refused.
    const ViUInt16 handling = mechanism & ~VI_QUEUE;
    return mechanism != 0
           && (handling == 0 || handling == VI_HNDLR || handling == VI_SUSPEND_HNDLR);
}

ViUInt16 simEventState::enabled(ViEventType type) const
{
    const auto found = d_enabled.find(type);
    return found == d_enabled.end() ? 0 : found->second;
}

bool simEventState::queueEnabled(ViEventType type) const
{
    if (type != VI_ALL_ENABLED_EVENTS)
        return enabled(type) & VI_QUEUE;
    return std::any_of(d_enabled.begin(), d_enabled.end(),
                       [](const auto &entry) { return entry.second & VI_QUEUE; });
}

ViStatus simEventState::enable(ViEventType type, ViUInt16 mechanism)
{
    // Checked before d_enabled is touched, so a refused request changes nothing.
    if ((mechanism & VI_HNDLR) && handlers(type).empty())
        return VI_ERROR_HNDLR_NINSTALLED;
    ViUInt16 &current = d_enabled[type];
    // With VI_QUEUE and VI_HNDLR enabled, asking for VI_SUSPEND_HNDLR ends as VI_QUEUE and
    // VI_SUSPEND_HNDLR. A queue bit in the request is already merged in here.
    ViUInt16 wanted = current | mechanism;
    // One handler mechanism at a time: enabling one replaces the other.
    if (mechanism & (VI_HNDLR | VI_SUSPEND_HNDLR))
        wanted = (wanted & ~(VI_HNDLR | VI_SUSPEND_HNDLR)) | (mechanism & ~VI_QUEUE);
    const bool already = wanted == current;
    current = wanted;
    return already ? VI_SUCCESS_EVENT_EN : VI_SUCCESS;
}

template <typename Change>
ViStatus simEventState::changeEnabled(ViEventType type, Change change)
{
    bool changed = false;
    for (auto &[eventType, mechanisms] : d_enabled) {
        // The change runs before the ||, so a matching type is still processed after an earlier
        // one has changed.
        if (type == VI_ALL_ENABLED_EVENTS || eventType == type)
            changed = change(eventType, mechanisms) || changed;
    }
    return changed ? VI_SUCCESS : VI_SUCCESS_EVENT_DIS;
}

ViStatus simEventState::disable(ViEventType type, ViUInt16 mechanism)
{
    // Either handler mechanism stops handling altogether.
    const ViUInt16 off = (mechanism & (VI_HNDLR | VI_SUSPEND_HNDLR))
                             ? ViUInt16(mechanism | VI_HNDLR | VI_SUSPEND_HNDLR)
                             : mechanism;
    return changeEnabled(type, [&](ViEventType, ViUInt16 &mechanisms) {
        const ViUInt16 before = mechanisms;
        mechanisms &= ViUInt16(~off);
        return mechanisms != before;
    });
}

ViStatus simEventState::discard(ViEventType type, ViUInt16 mechanism)
{
    std::uint64_t dropped = 0;
    if (mechanism & VI_QUEUE)
        dropped += queue.discard(type);
    if (mechanism & VI_SUSPEND_HNDLR)
        dropped += suspended.discard(type);
    return dropped ? VI_SUCCESS : VI_SUCCESS_QUEUE_EMPTY;
}

ViUInt16 simEventState::install(ViEventType type, ViHndlr function, ViAddr userHandle)
{
    const ViUInt16 id = d_nextId++;
    d_handlers[type].push_back({function, userHandle, id});
    return id;
}

std::vector<ViUInt16> simEventState::uninstall(ViEventType type, ViHndlr function,
                                               ViAddr userHandle)
{
    std::vector<ViUInt16> removed;
    // VI_ANY_HNDLR ignores the user handle; otherwise the same function installed with another
    // handle stays.
    std::erase_if(d_handlers[type], [&](const Handler &handler) {
        const bool match = function == VI_ANY_HNDLR
                           || (handler.function == function && handler.userHandle == userHandle);
        if (match)
            removed.push_back(handler.id);
        return match;
    });
    return removed;
}

std::vector<simEventState::Handler> simEventState::handlers(ViEventType type) const
{
    const auto found = d_handlers.find(type);
    if (found == d_handlers.end())
        return {};
    return {found->second.rbegin(), found->second.rend()};
}

const simEventState::Handler *simEventState::handler(ViUInt16 id, ViEventType *type) const
{
    for (const auto &[eventType, installed] : d_handlers) {
        for (const Handler &handler : installed) {
            if (handler.id == id) {
                *type = eventType;
                // Points into the type's vector, so a later install or uninstall for that type can
                // invalidate it.
                return &handler;
            }
        }
    }
    return nullptr;
}
