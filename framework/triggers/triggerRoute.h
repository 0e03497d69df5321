#pragma once

#include "framework/triggers/triggerLine.h"

// A route from a source line to a destination line.
struct triggerRoute
{
    triggerLine source;
    triggerLine destination;
};
