#pragma once

#include "platform/carrierRecord.h"
#include "platform/visa.h"

// The carrier the panels work on: its VISA session, its carrier session record and the mode. In
// demo mode the record is the model's static one and the panels call no driver.
struct carrierSession
{
    ViSession vi = VI_NULL;
    const hx_carrierRecord *record = nullptr;
    bool demo = false;
};
