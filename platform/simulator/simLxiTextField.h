#pragma once

#include <string>

#include "platform/simulator/simLxiSetup.h"
#include "platform/visa.h"

// A text attribute of the LXI driver with the bench key that sets it.
struct simLxiTextField
{
    const char *key;
    ViAttr attribute;
    std::string simLxiSetup::*member;
};
