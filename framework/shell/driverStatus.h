#pragma once

#include <QString>

#include "platform/visa.h"

// Reports a carrier driver status the framework's way: 0 silent, negative through showError as
// "Function Call failed due to [...]", positive through showWarning as "Warning [...]". While a
// driverStatusCollector lives, the statuses go to it instead of a box.
void reportDriverStatus(ViStatus status);

// The text a box reports a nonzero status with; empty for success.
QString driverStatusText(ViStatus status);

// A status with the driver's message, as a summary of several lists them:
// "VI_ERROR_TMO (0xBFFF0015): Timeout expired before operation completed".
QString statusInWords(ViStatus status);
