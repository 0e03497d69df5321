#pragma once

#include "platform/simulator/simModel.h"

// The models the simulated carriers can be: 4400 (generic) and 8800 (LXI). Null for others.
const simModel *carrierModel(int modelNumber);

constexpr int sim_REFERENCE_LEVEL_COUNT = 17;
extern const ViReal64 simReferenceLevels[sim_REFERENCE_LEVEL_COUNT];
extern const ViInt32 simReferenceLevelCount;
