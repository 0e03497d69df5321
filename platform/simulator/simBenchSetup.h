#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/simulator/simResource.h"

// A whole bench: its resources in file order and the forced statuses of the VISA functions that
// concern no resource (viOpenDefaultRM, viFindRsrc, viFindNext, hx4400_error_message, ...).
struct simBenchSetup
{
    std::vector<simResource> resources;
    std::map<std::string, ViStatus> faults;
};
