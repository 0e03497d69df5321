// The LXI carrier driver library.
#pragma once

#include "platform/hx4400_64.h"
#include "platform/visa.h"

// The LXI driver's own status: the resource is a carrier, but not an LXI carrier.
#define hx8800_ERROR_NOT_LXI_CARRIER (hx_INSTR_ERROR_OFFSET + 0x40)

#define hx8800_ATTR_DESCRIPTION ((ViAttr)256)
#define hx8800_ATTR_ASSET_NO ((ViAttr)257)
#define hx8800_ATTR_CURRENT_HOSTNAME ((ViAttr)288)
#define hx8800_ATTR_CURRENT_IPADDR ((ViAttr)289)
#define hx8800_ATTR_CURRENT_NETMASK ((ViAttr)290)
#define hx8800_ATTR_CURRENT_GATEWAY ((ViAttr)291)
#define hx8800_ATTR_CURRENT_DNS1 ((ViAttr)292)
#define hx8800_ATTR_CURRENT_DNS2 ((ViAttr)293)
// The numbers from 304 to 318 lie in the PTP range, so a text read from one of them fits in
// hx8800_PTP_STRING_ATTR_LEN bytes.
#define hx8800_ATTR_PTP_STATE ((ViAttr)304)
#define hx8800_ATTR_PTP_SYNC_STATE ((ViAttr)305)
#define hx8800_ATTR_PTP_UTC_TRACE ((ViAttr)306)
#define hx8800_ATTR_PTP_CURRENT_TIME ((ViAttr)307)
#define hx8800_ATTR_PTP_GRANDMASTER_UUID ((ViAttr)308)
#define hx8800_ATTR_PTP_PARENT_UUID ((ViAttr)309)
#define hx8800_ATTR_PTP_MEAN_PATH_DELAY ((ViAttr)310)
#define hx8800_ATTR_PTP_OFFSET_FROM_MASTER ((ViAttr)311)
#define hx8800_ATTR_PTP_OBSERVED_DRIFT ((ViAttr)312)
#define hx8800_ATTR_PTP_SYNC_ELAPSED_TIME ((ViAttr)313)
#define hx8800_ATTR_PTP_DOMAIN ((ViAttr)314)
#define hx8800_ATTR_PTP_MODE ((ViAttr)317)
#define hx8800_ATTR_PTP_DELAY_ASYMMETRY ((ViAttr)318)
// From 336 on the numbers are outside the PTP range again, so a text may need the full
// hx8800_STRING_ATTR_LEN bytes.
#define hx8800_ATTR_LXI_CLASS ((ViAttr)336)
#define hx8800_ATTR_PRODUCT_REVISION ((ViAttr)337)
#define hx8800_ATTR_SUB_TYPE ((ViAttr)338)
#define hx8800_ATTR_ETH_ADDR ((ViAttr)339)

// Both lengths equal the generic driver's, so one buffer size serves either driver's call.
constexpr int hx8800_ERROR_MESSAGE_LEN = 1024;
constexpr int hx8800_REVISION_LEN = 256;
// String attributes: the PTP attributes (300 to 319) are at most 63 characters, all others at
// most 255; the driver never writes more than that and a terminating NUL.
constexpr int hx8800_STRING_ATTR_LEN = 256;
// Holds 63 characters and the NUL; a text of attribute 293, just below the PTP range, can need 256
// bytes.
constexpr int hx8800_PTP_STRING_ATTR_LEN = 64;

extern "C" {
ViStatus hx8800_init(ViRsrc resourceName, ViBoolean idQuery, ViBoolean reset, ViSession *session);
ViStatus hx8800_close(ViSession session);
ViStatus hx8800_revision_query(ViSession session, ViChar driverRevision[hx8800_REVISION_LEN],
                               ViChar instrumentRevision[hx8800_REVISION_LEN]);
// Unlike hx4400_error_message, this takes a session before the status. Both are integers, so
// swapped arguments can still compile.
ViStatus hx8800_error_message(ViSession session, ViStatus status,
                              ViChar message[hx8800_ERROR_MESSAGE_LEN]);
ViStatus hx8800_getAttribute(ViSession session, ViAttr attribute, ViUInt32 *value);
// No length is passed, so the buffer must be sized from the attribute number beforehand: 64 bytes
// are enough for 304, while 288 needs 256.
ViStatus hx8800_getStringAttribute(ViSession session, ViAttr attribute, ViChar value[]);
ViStatus hx8800_loadDeviceConfig(ViSession session);
ViStatus hx8800_acquireCurrentIPConfig(ViSession session);
ViStatus hx8800_load1588Config(ViSession session);
ViStatus hx8800_acquire1588Status(ViSession session);
ViStatus hx8800_identify(ViSession session, ViBoolean on);
}
