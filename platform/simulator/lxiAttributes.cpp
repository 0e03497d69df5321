#include "lxiAttributes.h"

#include "hx8800_64.h"

const std::vector<simLxiTextField> &lxiTextFields()
{
    static const std::vector<simLxiTextField> fields = {
        {"description", hx8800_ATTR_DESCRIPTION, &simLxiSpec::description},
        {"assetNumber", hx8800_ATTR_ASSET_NO, &simLxiSpec::assetNumber},
        {"hostname", hx8800_ATTR_CURRENT_HOSTNAME, &simLxiSpec::hostname},
        {"ipAddress", hx8800_ATTR_CURRENT_IPADDR, &simLxiSpec::ipAddress},
        {"netmask", hx8800_ATTR_CURRENT_NETMASK, &simLxiSpec::netmask},
        {"gateway", hx8800_ATTR_CURRENT_GATEWAY, &simLxiSpec::gateway},
        {"dns1", hx8800_ATTR_CURRENT_DNS1, &simLxiSpec::dns1},
        {"dns2", hx8800_ATTR_CURRENT_DNS2, &simLxiSpec::dns2},
        {"ptpState", hx8800_ATTR_PTP_STATE, &simLxiSpec::ptpState},
        {"ptpSyncState", hx8800_ATTR_PTP_SYNC_STATE, &simLxiSpec::ptpSyncState},
        {"utcTrace", hx8800_ATTR_PTP_UTC_TRACE, &simLxiSpec::utcTrace},
        {"grandmasterUuid", hx8800_ATTR_PTP_GRANDMASTER_UUID, &simLxiSpec::grandmasterUuid},
        {"parentUuid", hx8800_ATTR_PTP_PARENT_UUID, &simLxiSpec::parentUuid},
        {"ptpDomain", hx8800_ATTR_PTP_DOMAIN, &simLxiSpec::ptpDomain},
        {"ptpMode", hx8800_ATTR_PTP_MODE, &simLxiSpec::ptpMode},
        {"delayAsymmetry", hx8800_ATTR_PTP_DELAY_ASYMMETRY, &simLxiSpec::delayAsymmetry},
        {"lxiClass", hx8800_ATTR_LXI_CLASS, &simLxiSpec::lxiClass},
        {"productRevision", hx8800_ATTR_PRODUCT_REVISION, &simLxiSpec::productRevision},
        {"subType", hx8800_ATTR_SUB_TYPE, &simLxiSpec::subType},
        {"macAddress", hx8800_ATTR_ETH_ADDR, &simLxiSpec::macAddress},
    };
    return fields;
}

int lxiAttributeTextLimit(ViAttr attribute)
{
    const bool ptp = attribute >= 300 && attribute <= 319;
    return (ptp ? hx8800_PTP_STRING_ATTR_LEN : hx8800_STRING_ATTR_LEN) - 1;
}

std::optional<QByteArray> lxiStringAttribute(const simLxiSpec &lxi, const simPtpStatus &ptp,
                                             ViAttr attribute)
{
    switch (attribute) {
    case hx8800_ATTR_PTP_CURRENT_TIME:
        return ptp.currentTime;
    case hx8800_ATTR_PTP_MEAN_PATH_DELAY:
        return QByteArray::number(ptp.meanPathDelayNs) + " ns";
    case hx8800_ATTR_PTP_OFFSET_FROM_MASTER:
        return QByteArray::number(ptp.offsetNs) + " ns";
    case hx8800_ATTR_PTP_OBSERVED_DRIFT:
        return QByteArray::number(ptp.driftNs) + " ns";
    case hx8800_ATTR_PTP_SYNC_ELAPSED_TIME:
        return QByteArray::number(ptp.elapsedS) + " s";
    default:
        break;
    }
    for (const simLxiTextField &field : lxiTextFields()) {
        if (field.attribute == attribute)
            return lxi.*field.member;
    }
    return std::nullopt;
}
