/* What the C clients check of each call: 1 when it answered the expected status, else 0 and a
   line on standard error naming the call. */
#pragma once

#include "platform/visa.h"

int expectStatus(ViStatus status, ViStatus expected, const char *call);
