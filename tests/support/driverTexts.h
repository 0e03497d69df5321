#pragma once

#include <QString>

#include "platform/visa.h"

// What the generic driver's hx4400_error_message says for a status.
QString driverText(ViStatus status);

// What the LXI driver's hx8800_error_message says for a status.
QString lxiDriverText(ViStatus status);
