/*
 * Writes the driver's and the carrier's revision texts into the caller's buffers, working through
 * simBench::unbound for a null session and through onDriverSession otherwise.
 */
#include "platform/simulator/revisionQuery.h"

#include "platform/hx4400_64.h"
#include "platform/simulator/simBench.h"
#include "platform/simulator/textBuffers.h"

ViStatus queryRevisions(simEntry entry, ViSession session, int requiredModel,
                        const char *driverRevisionText, ViChar *driverRevision,
                        ViChar *instrumentRevision)
{
    const auto writeDriverRevision = [&] {
        if (driverRevision)
            copyText(driverRevisionText, driverRevision, hx4400_REVISION_LEN);
    };
    // Asking for the instrument revision fails here, though the driver revision has been written
    // by then.
    if (session == VI_NULL) {
        return simBench::instance().unbound(entry, [&] {
            writeDriverRevision();
            return instrumentRevision ? VI_ERROR_INV_SESSION : VI_SUCCESS;
        });
    }
    // Both buffers stay untouched when the session or its model is rejected.
    return simBench::instance().onDriverSession(
        entry, session, requiredModel, [&](simCarrier &carrier) {
            writeDriverRevision();
            if (instrumentRevision)
                copyText(carrier.setup().revision, instrumentRevision, hx4400_REVISION_LEN);
            return VI_SUCCESS;
        });
}
