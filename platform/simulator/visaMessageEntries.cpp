// The VISA message functions: on the LXI carrier, its IEEE 488.2 commands.
#include <string_view>

#include "platform/simulator/messageTransfer.h"
#include "platform/simulator/simBench.h"
#include "platform/visa.h"

extern "C" {

ViStatus viWrite(ViSession session, ViConstBuf buffer, ViUInt32 count, ViUInt32 *returnCount)
{
    // Cleared before anything can fail, so a refused write reports 0 bytes, even when the bench
    // turns the session down without calling the lambda.
    if (returnCount)
        *returnCount = 0;
    return simBench::instance().onMessageSession(
        "viWrite", session, [&](simSession &writer, simIeee488Device *device) {
            // A null device marks a session that takes no messages.
            if (!device)
                return VI_ERROR_NSUP_OPER;
            // A null buffer is accepted with a count of 0, which makes a valid empty view.
            if (!buffer && count > 0)
                return VI_ERROR_USER_BUF;
            // sendEnd is the writing session's own setting, so it is passed with each write.
            device->receive(std::string_view(reinterpret_cast<const char *>(buffer), count),
                            writer.messages.sendEnd);
            // The device takes a write whole, so the count is either all of it or 0.
            if (returnCount)
                *returnCount = count;
            return VI_SUCCESS;
        });
}

ViStatus viRead(ViSession session, ViBuf buffer, ViUInt32 count, ViUInt32 *returnCount)
{
    return simBench::instance().readMessage(session, buffer, count, returnCount);
}

ViStatus viReadSTB(ViSession session, ViUInt16 *status)
{
    return simBench::instance().onMessageSession("viReadSTB", session,
                                                 [&](simSession &, simIeee488Device *device) {
                                                     // Checked before the pointer: a null `status` on a
                                                     // session without a device gives VI_ERROR_NSUP_OPER.
                                                     if (!device)
                                                         return VI_ERROR_NSUP_OPER;
                                                     if (!status)
                                                         return VI_ERROR_INV_PARAMETER;
                                                     *status = device->statusByte();
                                                     return VI_SUCCESS;
                                                 });
}

// The simulator keeps no buffers of its own: what waits to be read is the rest of a response.
ViStatus viFlush(ViSession session, ViUInt16 mask)
{
    return simBench::instance().onMessageSession("viFlush", session,
                                                 [&](simSession &, simIeee488Device *device) {
                                                     // A bad mask is refused with or without a device.
                                                     if (!isFlushMask(mask))
                                                         return VI_ERROR_INV_MASK;
                                                     // Without a device, or with a mask that concerns
                                                     // writing alone, there is nothing to drop and the
                                                     // flush still succeeds.
                                                     if (device && flushesReading(mask))
                                                         device->discardPartlyReadResponse();
                                                     return VI_SUCCESS;
                                                 });
}

} // extern "C"
