/*
 * Answers the string attributes of an LXI carrier from two sources. Fixed texts come from the
 * setup through a table that ties a bench key and an attribute number to a member of simLxiSetup.
 * Measured PTP values come from the status passed in and are formatted on each request. A separate
 * function gives the text length callers must allow for.
 */
#include "platform/simulator/lxiAttributes.h"

#include "platform/hx8800_64.h"

const std::vector<simLxiTextField> &lxiTextFields()
{
    // Built once, on the first call, and shared afterwards, so the returned reference stays valid.
    // A new fixed text needs just a row here to be found by lxiStringAttribute, as the pointer to
    // member says where to read it.
    static const std::vector<simLxiTextField> fields = {
        {"description", hx8800_ATTR_DESCRIPTION, &simLxiSetup::description},
        {"assetNumber", hx8800_ATTR_ASSET_NO, &simLxiSetup::assetNumber},
        {"hostname", hx8800_ATTR_CURRENT_HOSTNAME, &simLxiSetup::hostname},
        {"ipAddress", hx8800_ATTR_CURRENT_IPADDR, &simLxiSetup::ipAddress},
        {"netmask", hx8800_ATTR_CURRENT_NETMASK, &simLxiSetup::netmask},
        {"gateway", hx8800_ATTR_CURRENT_GATEWAY, &simLxiSetup::gateway},
        {"dns1", hx8800_ATTR_CURRENT_DNS1, &simLxiSetup::dns1},
        {"dns2", hx8800_ATTR_CURRENT_DNS2, &simLxiSetup::dns2},
        {"ptpState", hx8800_ATTR_PTP_STATE, &simLxiSetup::ptpState},
        {"ptpSyncState", hx8800_ATTR_PTP_SYNC_STATE, &simLxiSetup::ptpSyncState},
        {"utcTrace", hx8800_ATTR_PTP_UTC_TRACE, &simLxiSetup::utcTrace},
        {"grandmasterUuid", hx8800_ATTR_PTP_GRANDMASTER_UUID, &simLxiSetup::grandmasterUuid},
        {"parentUuid", hx8800_ATTR_PTP_PARENT_UUID, &simLxiSetup::parentUuid},
        {"ptpDomain", hx8800_ATTR_PTP_DOMAIN, &simLxiSetup::ptpDomain},
        {"ptpMode", hx8800_ATTR_PTP_MODE, &simLxiSetup::ptpMode},
        {"delayAsymmetry", hx8800_ATTR_PTP_DELAY_ASYMMETRY, &simLxiSetup::delayAsymmetry},
        {"lxiClass", hx8800_ATTR_LXI_CLASS, &simLxiSetup::lxiClass},
        {"productRevision", hx8800_ATTR_PRODUCT_REVISION, &simLxiSetup::productRevision},
        {"subType", hx8800_ATTR_SUB_TYPE, &simLxiSetup::subType},
        {"macAddress", hx8800_ATTR_ETH_ADDR, &simLxiSetup::macAddress},
    };
    return fields;
}

int lxiAttributeTextLimit(ViAttr attribute)
{
    // The limit follows from the attribute number alone, whether or not the attribute exists: 300
    // and 319 get the PTP length, 299 and 320 the general one. The - 1 takes off the terminator,
    // which the length constants include.
    const bool ptp = attribute >= 300 && attribute <= 319;
    return (ptp ? hx8800_PTP_STRING_ATTR_LEN : hx8800_STRING_ATTR_LEN) - 1;
}

std::optional<std::string> lxiStringAttribute(const simLxiSetup &lxi, const simPtpStatus &ptp,
                                              ViAttr attribute)
{
    // These values live in the PTP status rather than the setup, so they have no row in the table.
    // All but the current time are numbers that get their unit appended.
    switch (attribute) {
    case hx8800_ATTR_PTP_CURRENT_TIME: return ptp.currentTime;
    case hx8800_ATTR_PTP_MEAN_PATH_DELAY: return std::to_string(ptp.meanPathDelayNs) + " ns";
    case hx8800_ATTR_PTP_OFFSET_FROM_MASTER: return std::to_string(ptp.offsetNs) + " ns";
    case hx8800_ATTR_PTP_OBSERVED_DRIFT: return std::to_string(ptp.driftNs) + " ns";
    case hx8800_ATTR_PTP_SYNC_ELAPSED_TIME: return std::to_string(ptp.elapsedS) + " s";
    default: break;
    }
    // A field that is present but empty is returned as an empty text, which differs from nullopt:
    // the attribute exists and merely has nothing to say.
    for (const simLxiTextField &field : lxiTextFields()) {
        if (field.attribute == attribute)
            return lxi.*field.member;
    }
    return std::nullopt;
}
