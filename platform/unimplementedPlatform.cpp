// Placeholder until the instrument simulator answers these entries.
#include "hx4400_64.h"
#include "hx8800_64.h"
#include "visa.h"

extern "C" {
// Each entry here returns VI_ERROR_SYSTEM_ERROR without touching its arguments. The cast of
// 0xBFFF0000 to the 32-bit ViStatus gives a negative number, so a caller that tests for status < 0
// takes the call as failed. An entry that gets a real definition elsewhere has to leave this list,
// as two definitions of one C function do not link into one program.
ViStatus viOpenDefaultRM(ViSession *) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus viFindRsrc(ViSession, ViConstString, ViFindList *, ViUInt32 *, ViChar *) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus viFindNext(ViFindList, ViChar *) { return VI_ERROR_SYSTEM_ERROR; }
// The session behind the last pointer is not written, so a caller must look at the status before
// it uses the handle.
ViStatus viOpen(ViSession, ViConstRsrc, ViAccessMode, ViUInt32, ViSession *) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus viClose(ViObject) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus viGetAttribute(ViObject, ViAttr, void *) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus viSetAttribute(ViObject, ViAttr, ViAttrState) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus hx4400_library_revision(ViChar *) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus hx4400_attach(ViSession, hx_attachRecord *) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus hx4400_detach(hx_attachRecord *) { return VI_ERROR_SYSTEM_ERROR; }
// Asking for the text of an error fails as well and leaves the buffer as it was. A caller that
// shows the buffer regardless needs to have put a terminated string there first.
ViStatus hx4400_error_message(ViStatus, ViChar *) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus hx4400_init(ViRsrc, ViBoolean, ViBoolean, ViSession *) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus hx4400_revision_query(ViSession, ViChar *, ViChar *) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus hx4400_close(ViSession) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus hx8800_init(ViRsrc, ViBoolean, ViBoolean, ViSession *) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus hx8800_close(ViSession) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus hx8800_revision_query(ViSession, ViChar *, ViChar *) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus hx8800_error_message(ViSession, ViStatus, ViChar *) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus hx8800_getAttribute(ViSession, ViAttr, ViUInt32 *) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus hx8800_getStringAttribute(ViSession, ViAttr, ViChar *) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus hx8800_loadDeviceConfig(ViSession) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus hx8800_acquireCurrentIPConfig(ViSession) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus hx8800_load1588Config(ViSession) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus hx8800_acquire1588Status(ViSession) { return VI_ERROR_SYSTEM_ERROR; }
ViStatus hx8800_identify(ViSession, ViBoolean) { return VI_ERROR_SYSTEM_ERROR; }
}
