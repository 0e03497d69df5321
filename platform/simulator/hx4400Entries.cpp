// The generic carrier driver library, over the simulated bench.
#include "platform/hx4400_64.h"
#include "platform/simulator/revisionQuery.h"
#include "platform/simulator/simBench.h"
#include "platform/simulator/statusMessages.h"
#include "platform/simulator/textBuffers.h"

namespace {
const char libraryRevisionText[] = "1.5.0.812";
const char driverRevisionText[] = "4.2.0.6940 (simulated)";
static_assert(sizeof libraryRevisionText <= hx4400_LIBRARY_REVISION_LEN);
} // namespace

extern "C" {

ViStatus hx4400_library_revision(ViChar revision[hx4400_LIBRARY_REVISION_LEN])
{
    // There is no session to find a carrier by, so the call reaches the bench as one that concerns
    // no resource, still under its own entry name.
    return simBench::instance().unbound("hx4400_library_revision", [&] {
        if (!revision)
            return VI_ERROR_INV_PARAMETER;
        copyText(libraryRevisionText, revision, hx4400_LIBRARY_REVISION_LEN);
        return VI_SUCCESS;
    });
}

ViStatus hx4400_attach(ViSession session, hx_attachRecord *record)
{
    return simBench::instance().attach(session, record);
}

ViStatus hx4400_detach(hx_attachRecord *record)
{
    return simBench::instance().detach(record);
}

ViStatus hx4400_error_message(ViStatus status, ViChar message[hx4400_ERROR_MESSAGE_LEN])
{
    return simBench::instance().unbound("hx4400_error_message", [&] {
        return writeStatusMessage(status, message, hx4400_ERROR_MESSAGE_LEN);
    });
}

// The unnamed flag is accepted and ignored. The 0 stands where the LXI library passes its model
// number, and the revision query and close below pass the same 0.
ViStatus hx4400_init(ViRsrc resourceName, ViBoolean, ViBoolean reset, ViSession *session)
{
    return simBench::instance().initDriver("hx4400_init", resourceName, reset, 0, session);
}

ViStatus hx4400_revision_query(ViSession session, ViChar driverRevision[hx4400_REVISION_LEN],
                               ViChar instrumentRevision[hx4400_REVISION_LEN])
{
    return queryRevisions("hx4400_revision_query", session, 0, driverRevisionText, driverRevision,
                          instrumentRevision);
}

ViStatus hx4400_close(ViSession session)
{
    return simBench::instance().closeDriver("hx4400_close", session, 0);
}

} // extern "C"
