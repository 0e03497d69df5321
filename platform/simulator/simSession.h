#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/carrierRecord.h"
#include "platform/simulator/simEvent.h"
#include "platform/simulator/simEventState.h"
#include "platform/simulator/simLiveRecord.h"
#include "platform/simulator/simMessageSettings.h"
#include "platform/simulator/simRegisterSession.h"

// A VISA object of the simulator: a resource manager, a find list, an instrument session (which
// init makes a driver session by giving it a live carrier record) or an event context, which
// belongs to the session that received the event.
struct simSession
{
    enum class Kind { ResourceManager, FindList, Instrument, Event };
    using HandlerSlot = std::pair<hx_interruptHandler, void *>; // handler, context

    Kind kind = Kind::Instrument;
    ViSession resourceManager = 0; // what it was opened or found on
    int resource = -1;             // index in the bench, instrument sessions only
    ViAttrState userData = 0;
    ViUInt32 timeoutMs = 2000;   // VI_ATTR_TMO_VALUE, instrument sessions only
    simMessageSettings messages; // instrument sessions only
    std::optional<std::chrono::steady_clock::time_point> vanishesAt;
    std::vector<int> found; // find lists: the resources found, by bench index
    std::size_t nextFound = 0;
    std::unique_ptr<simLiveRecord> record; // driver sessions
    ViSession ownedResourceManager = 0;    // the driver's own, closed with the session
    std::map<std::pair<ViUInt16, ViUInt16>, HandlerSlot> handlers; // by (group, line)
    simRegisterSession registers;
    simEventState events;
    ViInt16 triggerId = VI_TRIG_SW; // VI_ATTR_TRIG_ID, what viAssertTrigger fires
    simEvent event;                 // event contexts
};
