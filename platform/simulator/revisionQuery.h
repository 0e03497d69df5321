#pragma once

#include "platform/simulator/simEntry.h"
#include "platform/visa.h"

// The revision query of both drivers: the driver's own revision into driverRevision and the
// carrier's into instrumentRevision, each optional and cut to hx4400_REVISION_LEN. Without a
// session only the driver's revision can be told.
ViStatus queryRevisions(simEntry entry, ViSession session, int requiredModel,
                        const char *driverRevisionText, ViChar *driverRevision,
                        ViChar *instrumentRevision);
