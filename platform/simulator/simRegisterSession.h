#pragma once

#include <optional>

#include "platform/visa.h"

// What a session keeps for register access: its mapped window and the move increments.
struct simRegisterSession
{
    struct Window
    {
        ViUInt16 space;
        ViBusAddress offset;
        ViBusSize size;
    };

    std::optional<Window> window;
    ViInt32 sourceIncrement = 1;      // VI_ATTR_SRC_INCREMENT, of viMoveIn
    ViInt32 destinationIncrement = 1; // VI_ATTR_DEST_INCREMENT, of viMoveOut
};
