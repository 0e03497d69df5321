#pragma once

#include <map>
#include <string>

#include "platform/simulator/simLxiSetup.h"
#include "platform/visa.h"

// A carrier of the bench: its model's capability set, what identification reads and its cards.
struct simCarrierSetup
{
    static constexpr int lxiModel = 8800;
    static constexpr const char *productName = "Tessaro"; // VI_ATTR_MODEL_NAME: it and the model

    int model = 4400; // 4400 or lxiModel
    ViUInt16 hardwareCode = 4400;
    int slotCount = 8;
    std::map<int, ViUInt16> cards;  // slot (from 1) -> card id
    std::string revision = "2.1.0"; // the instrument revision of the revision queries (Latin-1)
    simLxiSetup lxi;
};
