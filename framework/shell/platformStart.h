#pragma once

#include "platform/loader/platformOptions.h"

class hx4400fp_app;
class hx4400fp_genMB;

// Puts the platform that the options and the environment name to use, before the connection
// workflow starts. When its libraries cannot be loaded, the loader's message goes to standard
// error and one box tells it and offers the simulated bench (unless that is what failed), demo
// mode (nothing is loaded: the workflow goes to demo mode at once) or quitting. A platform already
// in use (the simulator linked into tests) stays. false: the user quits.
bool startPlatform(const platformOptions &options, const hx4400fp_genMB &model);

// Shows on the window that the simulator's libraries serve, unless it runs in demo mode.
void showPlatformOn(hx4400fp_app &window);
