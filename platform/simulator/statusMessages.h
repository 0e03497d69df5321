#pragma once

#include <string>

#include "platform/visa.h"

// The text both drivers give for a status, or an empty text for a status they do not know.
std::string statusMessage(ViStatus status);

// Writes the text for a status into a buffer of `size` bytes, cut to fit and terminated. Answers
// VI_SUCCESS, or VI_WARN_UNKNOWN_STATUS (after writing a text naming the value) for a status
// the drivers do not know.
ViStatus writeStatusMessage(ViStatus status, ViChar *buffer, int size);
