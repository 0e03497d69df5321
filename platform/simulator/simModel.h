#pragma once

#include "platform/carrierRecord.h"

// The capability set of one carrier model: what its live session record announces.
struct simModel
{
    int modelNumber;
    ViInt32 modelCode;
    hx_blockHeader carrier, functionCard, reference, interrupt, trigger;
    hx_blockHeader further[3];
    hx_triggerGroup groups[hx_TRIGGER_GROUPS];
    bool thirdFurtherBlockHasData;
};
