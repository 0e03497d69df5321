/*
 * Declares the calls that act on a carrier through its handle: resets, register and FIFO
 * transfers, the reference voltage, the interrupt line and its handlers, and triggers. They take
 * the handle first and report their outcome as a ViStatus, while data read comes back through
 * pointers.
 */
#pragma once

#include "platform/carrierRecord.h"

// The operation entries of a live carrier session record.
namespace carrierEntries {
ViStatus resetCarrier(hx_instrHandle *handle);
ViStatus resetCards(hx_instrHandle *handle, ViUInt16 cardMask, ViInt32 mode);
ViStatus readReg16(hx_instrHandle *handle, ViUInt16 card, ViUInt32 address, ViUInt16 *value);
// The wider reads name a layout, which readReg16 leaves out. *value is written only when the
// status is not an error, and a null value gives VI_ERROR_INV_PARAMETER.
ViStatus readReg32(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 address,
                   ViUInt32 *value);
ViStatus readReg64(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 address,
                   ViUInt64 *value);
ViStatus writeReg16(hx_instrHandle *handle, ViUInt16 card, ViUInt32 address, ViUInt16 value);
ViStatus writeReg32(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 address,
                    ViUInt32 value);
ViStatus writeReg64(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 address,
                    ViUInt64 value);
ViStatus broadcastReg16(hx_instrHandle *handle, ViUInt32 cardMask, ViUInt32 address,
                        ViUInt16 value);
// buffer may be null only when count is 0; this holds for the other FIFO calls too.
ViStatus readFifo16(hx_instrHandle *handle, ViUInt16 card, ViUInt32 port, ViUInt32 count,
                    ViUInt16 *buffer);
ViStatus writeFifo16(hx_instrHandle *handle, ViUInt16 card, ViUInt32 port, ViUInt32 count,
                     const ViUInt16 *buffer);
ViStatus readFifo32(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 port,
                    ViUInt32 count, ViUInt32 *buffer);
ViStatus writeFifo32(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 port,
                     ViUInt32 count, const ViUInt32 *buffer);
ViStatus readFifo64(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 port,
                    ViUInt32 count, ViUInt64 *buffer);
ViStatus writeFifo64(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 port,
                     ViUInt32 count, const ViUInt64 *buffer);
ViStatus setReference(hx_instrHandle *handle, ViReal64 volts);
ViStatus setVxiIrqLine(hx_instrHandle *handle, ViInt32 line);
// session must be the one that owns the handle, and handler must not be null. Installing again for
// the same group and line replaces the earlier handler and context.
ViStatus installInterruptHandler(hx_instrHandle *handle, ViSession session, ViUInt16 group,
                                 ViUInt16 line, hx_interruptHandler handler, void *context);
ViStatus removeInterruptHandler(hx_instrHandle *handle, ViUInt16 group, ViUInt16 line);
ViStatus routeTrigger(hx_instrHandle *handle, ViUInt16 sourceGroup, ViUInt16 sourceLine,
                      ViUInt16 destinationGroup, ViUInt16 destinationLine, ViUInt16 connect);
// reserved1 and reserved2 are ignored, whatever their values.
ViStatus driveTrigger(hx_instrHandle *handle, ViUInt16 group, ViUInt16 line, ViInt32 action,
                      ViReal64 reserved1, ViReal64 reserved2);
ViStatus readTriggerStates(hx_instrHandle *handle, ViUInt16 group, ViUInt32 *firstMask,
                           ViUInt32 *secondMask);
} // namespace carrierEntries
