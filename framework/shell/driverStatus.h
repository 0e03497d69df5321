#pragma once

#include "platform/visa.h"

// Reports a carrier driver status the framework's way: 0 silent, negative through showError as
// "Function Call failed due to [...]", positive through showWarning as "Warning [...]".
void reportDriverStatus(ViStatus status);
