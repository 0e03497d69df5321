#pragma once

#include <QString>
#include <optional>

#include "platform/visa.h"

// How a carrier driver is asked for a status's message, into a buffer of the drivers' message room
// (hx4400_ERROR_MESSAGE_LEN, hx8800_ERROR_MESSAGE_LEN): the driver's hx4400_error_message itself
// (entryPoints().hx4400_error_message), unseen by the call trace; traced::hx4400_error_message, so
// that the asking shows in the trace; or a function that asks the LXI driver,
// traced::hx8800_error_message, with the session it names.
using messageAsker = ViStatus (*)(ViStatus status, ViChar *message);

// The driver's message for a status, as `ask` gets it; nothing when the driver cannot tell it
// (answers an error).
std::optional<QString> driverMessage(ViStatus status, messageAsker ask);
