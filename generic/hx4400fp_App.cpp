#include "hx4400fp_App.h"

hx4400fp_App::hx4400fp_App(hx4400fp_genMB *) {}
