#pragma once

#include "platform/carrierRecord.h"

// What a carrier model's session record announces, the same in demo mode and from its driver.
struct carrierCapabilities
{
    int modelNumber;
    ViInt32 modelCode;
    ViInt32 slotCount;  // card slots of the carrier as built
    ViInt16 vxiIrqLine; // the current VXI interrupt line at power-on
    hx_blockHeader carrier, functionCard, reference, interrupt, trigger;
    hx_blockHeader further[3];
    hx_triggerGroup groups[hx_TRIGGER_GROUPS];
    bool thirdFurtherBlockHasData;
};

// The models: 4400 (generic carrier) and 8800 (LXI carrier). Null for others.
const carrierCapabilities *carrierCapabilitiesOf(int modelNumber);

// The reference levels of every model, in the order its record lists them.
constexpr int hx_REFERENCE_LEVEL_COUNT = 17;
extern const ViReal64 hx_referenceLevels[hx_REFERENCE_LEVEL_COUNT];
extern const ViInt32 hx_referenceLevelCount;
