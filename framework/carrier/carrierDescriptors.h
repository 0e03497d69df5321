#pragma once

#include "platform/carrierRecord.h"

// The static carrier session records used in demo mode: the capabilities of each model with
// every operation entry null. Alive for the whole process, the same address on every call.
const hx_carrierRecord *genericCarrierDescriptor();
const hx_carrierRecord *lxiCarrierDescriptor();
