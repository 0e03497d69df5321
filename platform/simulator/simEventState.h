#pragma once

#include <map>
#include <vector>

#include "platform/simulator/simEventQueue.h"

// What one VISA session does with its events: the handlers installed and the mechanisms enabled
// per event type, the queue that viWaitOnEvent takes from, and the events a suspended handler
// mechanism holds back. The caller checks that the session supports the event type.
class simEventState
{
public:
    struct Handler
    {
        ViHndlr function;
        ViAddr userHandle;
        ViUInt16 id; // unique in the session
    };

    // Whether the mechanism may be enabled: the queue, one handler mechanism, or both.
    static bool isEnableMechanism(ViUInt16 mechanism);

    ViUInt16 enabled(ViEventType type) const;
    bool queueEnabled(ViEventType type) const; // VI_ALL_ENABLED_EVENTS: for any type
    ViStatus enable(ViEventType type, ViUInt16 mechanism);
    ViStatus disable(ViEventType type, ViUInt16 mechanism);
    ViStatus discard(ViEventType type, ViUInt16 mechanism);

    ViUInt16 install(ViEventType type, ViHndlr function, ViAddr userHandle);
    // The ids removed: every handler of the type for VI_ANY_HNDLR, else those matching both.
    std::vector<ViUInt16> uninstall(ViEventType type, ViHndlr function, ViAddr userHandle);
    // Most recently installed first, as they are called.
    std::vector<Handler> handlers(ViEventType type) const;
    const Handler *handler(ViUInt16 id, ViEventType *type) const;

    simEventQueue queue;
    simEventQueue suspended;

private:
    template <typename Change>
    ViStatus changeEnabled(ViEventType type, Change change);

    std::map<ViEventType, ViUInt16> d_enabled;
    std::map<ViEventType, std::vector<Handler>> d_handlers; // in installation order
    ViUInt16 d_nextId = 0;
};
