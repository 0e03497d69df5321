#pragma once

#include <QtGlobal>
#include <functional>

#include "platform/visa.h"

// How the Registers window reaches the card: the card tab's own register reads and writes at a
// register's width (16, 32 or 64 bits), so that the trace and the boxes are the tab's.
struct registerPort
{
    std::function<ViStatus(quint32 address, unsigned width, ViUInt64 *value)> read;
    std::function<ViStatus(quint32 address, unsigned width, ViUInt64 value)> write;
};
