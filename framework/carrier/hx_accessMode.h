#pragma once

#include <iterator>

#include "platform/carrierRecord.h"

// A register or FIFO access mode; both kinds share numbers, texts, widths and layouts.
struct hx_accessMode
{
    const char *text;
    int width;
    ViInt32 layout;
};

inline constexpr hx_accessMode accessModes[] = {{"Single Width", 16, hx_LAYOUT_WIDTH},
                                                {"Double Width", 32, hx_LAYOUT_WIDTH},
                                                {"Double Height", 32, hx_LAYOUT_HEIGHT},
                                                {"Quadro Width", 64, hx_LAYOUT_WIDTH},
                                                {"Quadro Height", 64, hx_LAYOUT_HEIGHT}};
inline constexpr int accessModeCount = int(std::size(accessModes));
