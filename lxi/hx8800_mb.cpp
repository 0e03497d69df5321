/*
 * Ties the shared carrier front panel to the hx8800 driver. Session calls go unchanged to the
 * traced driver functions and their ViStatus comes back as it is, while the descriptor and the
 * texts are constants or come from shared helpers.
 */
#include "lxi/hx8800_mb.h"

#include "framework/carrier/carrierDescriptors.h"
#include "framework/trace/tracedHx8800.h"

hx8800_mb::hx8800_mb() : hx4400fp_genMB(8800)
{ }

ViStatus hx8800_mb::init(ViRsrc resourceName, ViBoolean idQuery, ViBoolean reset,
                         ViSession *session)
{
    return traced::hx8800_init(resourceName, idQuery, reset, session);
}

ViStatus hx8800_mb::close(ViSession session)
{
    return traced::hx8800_close(session);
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
    // Hands over the query function itself, not a result; the call is left to
    // driverLibraryRevision.
    return driverLibraryRevision(traced::hx8800_revision_query);
}

QString hx8800_mb::noticeText() const
{
    return makerNotice();
}

bool hx8800_mb::usesLxiDriver() const
{
    return true;
}

QString hx8800_mb::revision() const
{
    return driverRevision();
}
