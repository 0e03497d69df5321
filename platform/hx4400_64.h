// The generic carrier driver library.
#pragma once

#include "platform/carrierRecord.h"
#include "platform/visa.h"

// The carrier drivers' serial-number attribute.
#define hx4400_ATTR_SER_NUM ((ViAttr)8)

// The drivers' own statuses lie in the instrument-specific ranges of VXIplug&play.
#define hx_INSTR_ERROR_OFFSET ((ViStatus)0xBFFC0800)
// With the top bit clear, warnings are positive as a signed ViStatus while the errors are
// negative, so comparing with 0 tells the two apart.
#define hx_INSTR_WARN_OFFSET ((ViStatus)0x3FFC0800)

// Statuses of both carrier drivers.
#define hx_ERROR_NOT_A_CARRIER (hx_INSTR_ERROR_OFFSET + 0x01)
#define hx_ERROR_INVALID_CARD (hx_INSTR_ERROR_OFFSET + 0x02)
#define hx_ERROR_NO_CARD (hx_INSTR_ERROR_OFFSET + 0x03)
#define hx_ERROR_INVALID_LAYOUT (hx_INSTR_ERROR_OFFSET + 0x04)
#define hx_ERROR_INVALID_GROUP (hx_INSTR_ERROR_OFFSET + 0x05)
#define hx_ERROR_INVALID_LINE (hx_INSTR_ERROR_OFFSET + 0x06)
#define hx_ERROR_INVALID_ROUTE (hx_INSTR_ERROR_OFFSET + 0x07)
#define hx_ERROR_INVALID_ACTION (hx_INSTR_ERROR_OFFSET + 0x08)
#define hx_ERROR_INVALID_REFERENCE (hx_INSTR_ERROR_OFFSET + 0x09)
#define hx_ERROR_INVALID_IRQ_LINE (hx_INSTR_ERROR_OFFSET + 0x0A)
#define hx_ERROR_INVALID_RESET_MODE (hx_INSTR_ERROR_OFFSET + 0x0B)
#define hx_ERROR_INVALID_HANDLE (hx_INSTR_ERROR_OFFSET + 0x0C)
#define hx_ERROR_NOT_INTERRUPT_LINE (hx_INSTR_ERROR_OFFSET + 0x0D)
// Warnings and errors are numbered separately, each from 1: this is 0x3FFC0801, while 0xBFFC0801
// is hx_ERROR_NOT_A_CARRIER.
#define hx_WARN_FIFO_UNDERFLOW (hx_INSTR_WARN_OFFSET + 0x01)
#define hx_WARN_FIFO_OVERFLOW (hx_INSTR_WARN_OFFSET + 0x02)
#define hx_WARN_NO_HANDLER (hx_INSTR_WARN_OFFSET + 0x03)
#define hx_WARN_ROUTE_NOT_CONNECTED (hx_INSTR_WARN_OFFSET + 0x04)

// The compiler does not enforce an array bound in a parameter: the functions below receive a bare
// pointer, so the caller must provide a buffer of the stated length.
constexpr int hx4400_LIBRARY_REVISION_LEN = 16;
constexpr int hx4400_ERROR_MESSAGE_LEN = 1024;
constexpr int hx4400_REVISION_LEN = 256;

extern "C" {
ViStatus hx4400_library_revision(ViChar revision[hx4400_LIBRARY_REVISION_LEN]);
ViStatus hx4400_attach(ViSession session, hx_attachRecord *record);
// Takes the record that was given to hx4400_attach, not the session.
ViStatus hx4400_detach(hx_attachRecord *record);
// Needs no session, so a status can be put into words even when hx4400_init failed to give one.
ViStatus hx4400_error_message(ViStatus status, ViChar message[hx4400_ERROR_MESSAGE_LEN]);
ViStatus hx4400_init(ViRsrc resourceName, ViBoolean idQuery, ViBoolean reset, ViSession *session);
// Either revision buffer may be null; each gets at most hx4400_REVISION_LEN bytes.
ViStatus hx4400_revision_query(ViSession session, ViChar driverRevision[hx4400_REVISION_LEN],
                               ViChar instrumentRevision[hx4400_REVISION_LEN]);
ViStatus hx4400_close(ViSession session);
}
