#pragma once

#include <cstddef>
#include <string_view>

#include "platform/visa.h"

// Copies text into a text buffer of `size` bytes, cut to fit, always terminated.
void copyText(std::string_view text, ViChar *buffer, std::size_t size);
