#pragma once

#include "platform/simulator/simIeee488Device.h"
#include "platform/simulator/simMessageSettings.h"
#include "platform/visa.h"

// One viRead from a device with a response pending: at most `count` bytes of its oldest response,
// ended by the response's END (VI_SUCCESS), the session's termination character when enabled
// (VI_SUCCESS_TERM_CHAR) or the count (VI_SUCCESS_MAX_CNT). The rest stays for the next read.
ViStatus takeResponse(simIeee488Device &device, const simMessageSettings &settings, ViBuf buffer,
                      ViUInt32 count, ViUInt32 *returnCount);

// Whether a viFlush mask is one VISA allows: known bits, and never both the flush and the
// discard of one buffer.
bool isFlushMask(ViUInt16 mask);
// Whether it asks to drop what is waiting to be read.
bool flushesReading(ViUInt16 mask);
