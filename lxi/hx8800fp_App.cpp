#include "hx8800fp_App.h"

hx8800fp_App::hx8800fp_App(hx4400fp_genMB *) {}
