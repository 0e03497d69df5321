#include "hx8800_mb.h"

#include "carrierDescriptors.h"
#include "hx8800_64.h"

hx8800_mb::hx8800_mb() : hx4400fp_genMB(8800) {}

ViStatus hx8800_mb::init(ViRsrc resourceName, ViBoolean idQuery, ViBoolean reset,
                         ViSession *session)
{
    return hx8800_init(resourceName, idQuery, reset, session);
}

ViStatus hx8800_mb::close(ViSession session)
{
    return hx8800_close(session);
}

const hx_carrierRecord *hx8800_mb::capabilityDescriptor() const
{
    return lxiCarrierDescriptor();
}

QString hx8800_mb::driverRevision() const
{
    return QStringLiteral("4.2.0.6947");
}

QString hx8800_mb::description() const
{
    return QStringLiteral("LXI Function Card Carrier");
}

QString hx8800_mb::libraryRevision() const
{
    // The status is not looked at: a query that writes nothing leaves the text empty.
    ViChar buffer[hx8800_REVISION_LEN] = {};
    hx8800_revision_query(VI_NULL, buffer, nullptr);
    return QString::fromLatin1(buffer, qstrnlen(buffer, sizeof buffer));
}

QString hx8800_mb::noticeText() const
{
    return makerNotice();
}

QString hx8800_mb::revision() const
{
    return driverRevision();
}
