#pragma once

#include "platform/hx8800_64.h"

// The LXI carrier driver's functions the LXI program calls, each recorded in the call trace on its
// way through.
namespace traced {
ViStatus hx8800_init(ViRsrc resourceName, ViBoolean idQuery, ViBoolean reset, ViSession *session);
ViStatus hx8800_close(ViSession session);
ViStatus hx8800_revision_query(ViSession session, ViChar driverRevision[hx8800_REVISION_LEN],
                               ViChar instrumentRevision[hx8800_REVISION_LEN]);
ViStatus hx8800_error_message(ViSession session, ViStatus status,
                              ViChar message[hx8800_ERROR_MESSAGE_LEN]);
ViStatus hx8800_getAttribute(ViSession session, ViAttr attribute, ViUInt32 *value);
ViStatus hx8800_getStringAttribute(ViSession session, ViAttr attribute, ViChar value[]);
ViStatus hx8800_loadDeviceConfig(ViSession session);
ViStatus hx8800_acquireCurrentIPConfig(ViSession session);
ViStatus hx8800_load1588Config(ViSession session);
ViStatus hx8800_acquire1588Status(ViSession session);
ViStatus hx8800_identify(ViSession session, ViBoolean on);
} // namespace traced
