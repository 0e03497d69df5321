#pragma once

#include <span>

#include "platform/visa.h"

// A status of the VISA library or of a carrier driver, with the name it is declared with.
struct hx_statusName
{
    ViStatus status;
    const char *name;
};

// Every status our declarations of VISA and of the two carrier drivers name.
std::span<const hx_statusName> statusNames();

// The name a status is declared with; null for a status none of them declares.
const char *statusName(ViStatus status);
