#pragma once

#include "resourceInfo_t.h"
#include "visa.h"

class hx4400fp_genMB;

// What one discovery probe works on; the probe writes its results into `info`.
struct getResourceInfo_params_t
{
    hx4400fp_genMB *model = nullptr;
    ViSession rm = VI_NULL;
    resourceInfo_t info;
};
