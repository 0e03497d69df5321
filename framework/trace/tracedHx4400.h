#pragma once

#include "platform/hx4400_64.h"

// The generic carrier driver's functions the programs call, and the identification entry of an
// attached carrier's instrument handle, each recorded in the call trace on its way through.
namespace traced {
ViStatus hx4400_library_revision(ViChar revision[hx4400_LIBRARY_REVISION_LEN]);
ViStatus hx4400_attach(ViSession session, hx_attachRecord *record);
ViStatus hx4400_detach(hx_attachRecord *record);
ViStatus hx4400_error_message(ViStatus status, ViChar message[hx4400_ERROR_MESSAGE_LEN]);
ViStatus hx4400_init(ViRsrc resourceName, ViBoolean idQuery, ViBoolean reset, ViSession *session);
ViStatus hx4400_revision_query(ViSession session, ViChar driverRevision[hx4400_REVISION_LEN],
                               ViChar instrumentRevision[hx4400_REVISION_LEN]);
ViStatus hx4400_close(ViSession session);
void *identify(const hx_instrHandle &handle, ViInt32 first, ViInt32 second);
} // namespace traced
