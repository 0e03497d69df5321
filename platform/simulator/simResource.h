#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/simulator/simCarrierSetup.h"
#include "platform/visa.h"

// One VISA resource of the bench. Texts are Latin-1, as VISA's callers read them.
struct simResource
{
    std::string descriptor;
    ViUInt16 interfaceType = VI_INTF_VXI;
    ViUInt16 interfaceNumber = 0;
    std::optional<ViInt16> slot;
    std::optional<ViInt16> logicalAddress;
    std::string hostname;
    std::string deviceName;
    std::string tcpipAddress;
    int openDelayMs = 0;
    bool busy = false;
    int vanishAfterMs = 0;
    std::optional<ViUInt32> serialAttribute;
    std::map<std::string, ViStatus> faults; // forced statuses by VISA function or driver entry
    std::optional<simCarrierSetup> carrier;
};
