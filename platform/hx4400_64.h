// The generic carrier driver library.
#pragma once

#include "carrierRecord.h"
#include "visa.h"

// The carrier drivers' serial-number attribute.
#define hx4400_ATTR_SER_NUM ((ViAttr)8)

// The drivers' own statuses lie in the instrument-specific ranges of VXIplug&play.
#define hx_INSTR_ERROR_OFFSET ((ViStatus)0xBFFC0800)
#define hx_INSTR_WARN_OFFSET ((ViStatus)0x3FFC0800)

constexpr int hx4400_LIBRARY_REVISION_LEN = 16;
constexpr int hx4400_ERROR_MESSAGE_LEN = 1024;
constexpr int hx4400_REVISION_LEN = 256;

extern "C" {
ViStatus hx4400_library_revision(ViChar revision[hx4400_LIBRARY_REVISION_LEN]);
ViStatus hx4400_attach(ViSession session, hx_attachRecord *record);
ViStatus hx4400_detach(hx_attachRecord *record);
ViStatus hx4400_error_message(ViStatus status, ViChar message[hx4400_ERROR_MESSAGE_LEN]);
ViStatus hx4400_init(ViRsrc resourceName, ViBoolean idQuery, ViBoolean reset, ViSession *session);
// Either revision buffer may be null; each gets at most hx4400_REVISION_LEN bytes.
ViStatus hx4400_revision_query(ViSession session, ViChar driverRevision[hx4400_REVISION_LEN],
                               ViChar instrumentRevision[hx4400_REVISION_LEN]);
ViStatus hx4400_close(ViSession session);
}
