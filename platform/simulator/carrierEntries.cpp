/*
 * Answers the driver's operation calls by running each on the simulated carrier behind the handle.
 * Most entries pass their name, the handle and a small lambda to onCarrier, which has the one
 * simBench instance supply the carrier and run the lambda; register and FIFO entries go through
 * four templates typed by the value they move. Installing a handler needs the session as well and
 * so calls onRecordHandle itself, while removing one is left wholly to the bench. Failures come
 * back as a ViStatus.
 */
#include "platform/simulator/carrierEntries.h"

#include "platform/hx4400_64.h"
#include "platform/simulator/simBench.h"

namespace {

// The operation is passed on by reference: wrapped in a function object of its own, the
// captures of most entries would cost an allocation at every call.
template <typename Op>
ViStatus onCarrier(simEntry entry, const hx_instrHandle *handle, const Op &op)
{
    // The wrapper holds only a reference to op, which lives in the caller's frame, so the callback
    // may run during this call but must not be stored for later.
    return simBench::instance().onRecordHandle(
        entry, handle, [&op](simCarrier &carrier, simSession &, ViSession) { return op(carrier); });
}

// Shared body of the register reads. sizeof(T) / 2 gives the width in 16-bit words: 1 for
// ViUInt16, 2 for ViUInt32, 4 for ViUInt64. The carrier answers through a 64-bit variable, which
// is cut to T afterwards.
template <typename T>
ViStatus readRegister(simEntry entry, hx_instrHandle *handle, ViInt32 layout, ViUInt16 card,
                      ViUInt32 address, T *value)
{
    return onCarrier(entry, handle, [&](simCarrier &carrier) {
        // Checked inside the operation, so a null pointer is reported only once the bench has
        // supplied a carrier for the handle.
        if (!value)
            return VI_ERROR_INV_PARAMETER;
        ViUInt64 wide = 0;
        const ViStatus status =
            carrier.readRegister(card, layout, address, int(sizeof(T) / 2), &wide);
        // VISA errors are negative and warnings positive, so a read that ends in a warning still
        // delivers its value; on an error *value keeps what it held.
        if (status >= VI_SUCCESS)
            *value = T(wide);
        return status;
    });
}

// Counts words as readRegister does, so a ViUInt32 is sent as 2 words. The value comes by copy, so
// there is no pointer to check.
template <typename T>
ViStatus writeRegister(simEntry entry, hx_instrHandle *handle, ViInt32 layout, ViUInt16 card,
                       ViUInt32 address, T value)
{
    return onCarrier(entry, handle, [&](simCarrier &carrier) {
        return carrier.writeRegister(card, layout, address, int(sizeof(T) / 2), value);
    });
}

template <typename T>
ViStatus readFifo(simEntry entry, hx_instrHandle *handle, ViInt32 layout, ViUInt16 card,
                  ViUInt32 port, ViUInt32 count, T *buffer)
{
    return onCarrier(entry, handle, [&](simCarrier &carrier) {
        // A null buffer is accepted only when count is 0; that call still reaches the carrier,
        // which gives the status.
        if (!buffer && count > 0)
            return VI_ERROR_INV_PARAMETER;
        // No word count is passed, unlike in readRegister: the width goes along only in the type
        // of buffer.
        return carrier.readFifo(card, layout, port, count, buffer);
    });
}

template <typename T>
ViStatus writeFifo(simEntry entry, hx_instrHandle *handle, ViInt32 layout, ViUInt16 card,
                   ViUInt32 port, ViUInt32 count, const T *buffer)
{
    return onCarrier(entry, handle, [&](simCarrier &carrier) {
        // As for reads, null may stand for the data only when there is none to write.
        if (!buffer && count > 0)
            return VI_ERROR_INV_PARAMETER;
        return carrier.writeFifo(card, layout, port, count, buffer);
    });
}

} // namespace

namespace carrierEntries {

ViStatus resetCarrier(hx_instrHandle *handle)
{
    return onCarrier("resetCarrier", handle, [](simCarrier &carrier) {
        // No status is taken from the reset, so the operation itself can only answer success.
        carrier.reset();
        return VI_SUCCESS;
    });
}

ViStatus resetCards(hx_instrHandle *handle, ViUInt16 cardMask, ViInt32 mode)
{
    return onCarrier("resetCards", handle,
                     [&](simCarrier &carrier) { return carrier.resetCards(cardMask, mode); });
}

ViStatus readReg16(hx_instrHandle *handle, ViUInt16 card, ViUInt32 address, ViUInt16 *value)
{
    // The 16-bit register and FIFO entries that address one card take no layout argument and pass
    // hx_LAYOUT_WIDTH instead. T is deduced from value, here ViUInt16, which makes the transfer
    // one word.
    return readRegister("readReg16", handle, hx_LAYOUT_WIDTH, card, address, value);
}

ViStatus readReg32(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 address,
                   ViUInt32 *value)
{
    return readRegister("readReg32", handle, layout, card, address, value);
}

ViStatus readReg64(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 address,
                   ViUInt64 *value)
{
    return readRegister("readReg64", handle, layout, card, address, value);
}

ViStatus writeReg16(hx_instrHandle *handle, ViUInt16 card, ViUInt32 address, ViUInt16 value)
{
    return writeRegister("writeReg16", handle, hx_LAYOUT_WIDTH, card, address, value);
}

ViStatus writeReg32(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 address,
                    ViUInt32 value)
{
    return writeRegister("writeReg32", handle, layout, card, address, value);
}

ViStatus writeReg64(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 address,
                    ViUInt64 value)
{
    return writeRegister("writeReg64", handle, layout, card, address, value);
}

ViStatus broadcastReg16(hx_instrHandle *handle, ViUInt32 cardMask, ViUInt32 address, ViUInt16 value)
{
    // Takes a mask of cards in place of a card number, and no layout; picking the cards out of the
    // mask is left to the carrier.
    return onCarrier("broadcastReg16", handle, [&](simCarrier &carrier) {
        return carrier.broadcastRegister(cardMask, address, value);
    });
}

ViStatus readFifo16(hx_instrHandle *handle, ViUInt16 card, ViUInt32 port, ViUInt32 count,
                    ViUInt16 *buffer)
{
    return readFifo("readFifo16", handle, hx_LAYOUT_WIDTH, card, port, count, buffer);
}

ViStatus writeFifo16(hx_instrHandle *handle, ViUInt16 card, ViUInt32 port, ViUInt32 count,
                     const ViUInt16 *buffer)
{
    return writeFifo("writeFifo16", handle, hx_LAYOUT_WIDTH, card, port, count, buffer);
}

ViStatus readFifo32(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 port,
                    ViUInt32 count, ViUInt32 *buffer)
{
    return readFifo("readFifo32", handle, layout, card, port, count, buffer);
}

ViStatus writeFifo32(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 port,
                     ViUInt32 count, const ViUInt32 *buffer)
{
    return writeFifo("writeFifo32", handle, layout, card, port, count, buffer);
}

ViStatus readFifo64(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 port,
                    ViUInt32 count, ViUInt64 *buffer)
{
    return readFifo("readFifo64", handle, layout, card, port, count, buffer);
}

ViStatus writeFifo64(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card, ViUInt32 port,
                     ViUInt32 count, const ViUInt64 *buffer)
{
    return writeFifo("writeFifo64", handle, layout, card, port, count, buffer);
}

ViStatus setReference(hx_instrHandle *handle, ViReal64 volts)
{
    return onCarrier("setReference", handle,
                     [&](simCarrier &carrier) { return carrier.setReference(volts); });
}

ViStatus setVxiIrqLine(hx_instrHandle *handle, ViInt32 line)
{
    return onCarrier("setVxiIrqLine", handle,
                     [&](simCarrier &carrier) { return carrier.setVxiIrqLine(line); });
}

ViStatus installInterruptHandler(hx_instrHandle *handle, ViSession session, ViUInt16 group,
                                 ViUInt16 line, hx_interruptHandler handler, void *context)
{
    // Goes past onCarrier because that drops the session arguments, and both are needed here:
    // ownerSession to check the caller's session, owner to hold the handler.
    return simBench::instance().onRecordHandle(
        "installInterruptHandler", handle,
        [&](simCarrier &carrier, simSession &owner, ViSession ownerSession) {
            // The session is compared first, so a wrong one is reported even when the handler is
            // null or the line is bad too.
            if (session != ownerSession)
                return VI_ERROR_INV_SESSION;
            if (!handler)
                return VI_ERROR_INV_PARAMETER;
            // Any status but VI_SUCCESS stops here, warnings included, and leaves the handler
            // table as it was.
            if (ViStatus status = carrier.checkInterruptLine(group, line); status != VI_SUCCESS)
                return status;
            // Keyed by group and line, so a second install on the same pair replaces the earlier
            // handler and its context.
            owner.handlers[{group, line}] = {handler, context};
            return VI_SUCCESS;
        });
}

ViStatus removeInterruptHandler(hx_instrHandle *handle, ViUInt16 group, ViUInt16 line)
{
    // Passes no entry name and no operation, unlike the other entries: the bench does the whole
    // removal.
    return simBench::instance().removeInterruptHandler(handle, group, line);
}

ViStatus routeTrigger(hx_instrHandle *handle, ViUInt16 sourceGroup, ViUInt16 sourceLine,
                      ViUInt16 destinationGroup, ViUInt16 destinationLine, ViUInt16 connect)
{
    return onCarrier("routeTrigger", handle, [&](simCarrier &carrier) {
        return carrier.routeTrigger(sourceGroup, sourceLine, destinationGroup, destinationLine,
                                    connect);
    });
}

ViStatus driveTrigger(hx_instrHandle *handle, ViUInt16 group, ViUInt16 line, ViInt32 action,
                      ViReal64, ViReal64)
{
    // The two trailing ViReal64 arguments are unnamed and have no effect on the drive.
    return onCarrier("driveTrigger", handle, [&](simCarrier &carrier) {
        return carrier.driveTrigger(group, line, action);
    });
}

ViStatus readTriggerStates(hx_instrHandle *handle, ViUInt16 group, ViUInt32 *firstMask,
                           ViUInt32 *secondMask)
{
    return onCarrier("readTriggerStates", handle, [&](simCarrier &carrier) {
        return carrier.readTriggerStates(group, firstMask, secondMask);
    });
}

} // namespace carrierEntries
