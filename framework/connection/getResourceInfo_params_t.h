#pragma once

#include <atomic>

#include "framework/connection/resourceInfo_t.h"
#include "platform/visa.h"

class hx4400fp_genMB;

// What one discovery probe works on; the probe writes its results into `info`.
struct getResourceInfo_params_t
{
    hx4400fp_genMB *model = nullptr;
    ViSession rm = VI_NULL;
    resourceInfo_t info;
    // Hands the record to its probe (a release store of false) and back (the probe's release
    // store of true), so each side sees the other's writes to `info`.
    std::atomic<bool> probed{false};
};
