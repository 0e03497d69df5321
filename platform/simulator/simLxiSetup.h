#pragma once

#include <cstdint>
#include <string>

#include "platform/visa.h"

// What an LXI carrier of the bench answers for its driver attributes. Texts are Latin-1.
struct simLxiSetup
{
    ViUInt32 serial = 0x88001481;
    std::string subType = "BB";
    std::string lxiClass = "A";
    std::string macAddress = "02:00:00:0a:0b:0c";
    std::string manufacturer = "Halvorn Production Ltd"; // the first field of *IDN?
    std::string description =
        manufacturer + " - Tessaro 8800 - 88001481 - LXI Function Card Carrier (simulated)";
    std::string assetNumber = "";
    std::string productRevision = "1.0.4";
    std::string hostname = "localhost";
    std::string ipAddress = "127.0.0.1";
    std::string netmask = "255.0.0.0";
    std::string gateway = "127.0.0.1";
    std::string dns1 = "127.0.0.1";
    std::string dns2 = "127.0.0.53";
    std::string ptpState = "SLAVE";
    std::string ptpSyncState = "Synchronized";
    std::string utcTrace = "INTERNAL_OSCILLATOR";
    std::string grandmasterUuid = "02:00:00:0a:0b:01";
    std::string parentUuid = "02:00:00:0a:0b:01";
    std::string ptpDomain = "0";
    std::string ptpMode = "Automatic";
    std::string delayAsymmetry = "0";
    // The PTP figures wander around these by up to jitterNs from one status acquisition to the
    // next.
    std::int64_t offsetNs = 25;
    std::int64_t meanPathDelayNs = 1234;
    std::int64_t driftNs = -112;
    std::int64_t jitterNs = 9;
};
