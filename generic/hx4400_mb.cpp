/*
 * Ties the shared carrier front panel to the hx4400 driver. Session calls go unchanged to the
 * traced driver functions and their ViStatus comes back as it is, while the descriptor and the
 * texts are constants or come from shared helpers.
 */
#include "generic/hx4400_mb.h"

#include "framework/carrier/carrierDescriptors.h"
#include "framework/trace/tracedHx4400.h"

hx4400_mb::hx4400_mb() : hx4400fp_genMB(4400)
{ }

ViStatus hx4400_mb::init(ViRsrc resourceName, ViBoolean idQuery, ViBoolean reset,
                         ViSession *session)
{
    return traced::hx4400_init(resourceName, idQuery, reset, session);
}

ViStatus hx4400_mb::close(ViSession session)
{
    return traced::hx4400_close(session);
}

const hx_carrierRecord *hx4400_mb::capabilityDescriptor() const
{
    return genericCarrierDescriptor();
}

QString hx4400_mb::driverRevision() const
{
    return QStringLiteral("4.2.0.6940");
}

QString hx4400_mb::description() const
{
    return QStringLiteral("Generic Function Card Carrier");
}

QString hx4400_mb::libraryRevision() const
{
    // Hands over the query function itself, not a result; the call is left to
    // driverLibraryRevision.
    return driverLibraryRevision(traced::hx4400_revision_query);
}

QString hx4400_mb::noticeText() const
{
    return makerNotice();
}

QString hx4400_mb::revision() const
{
    return driverRevision();
}
