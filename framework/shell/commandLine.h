#pragma once

#include <QString>

#include "platform/loader/platformOptions.h"

// Reads the programs' own options. --help lists them (--help-all with the toolkit's options too)
// and --version prints the program's name and version, both ending the process with exit code 0;
// --trace FILE (or else HX_TRACE=FILE in the environment) writes every VISA and driver call from
// here on to FILE; --no-reset opens the carrier without resetting it. An option nobody knows, or
// one without its value, is reported on standard error and ends the process with exit code 1,
// before any window shows. Returns where --visa, --drivers and --simulate say the platform is;
// `setupPath` gets the file --setup names, which the window applies once it is connected (empty
// without the option).
platformOptions applyCommandLine(const QString &description, QString *setupPath);

// Before the application exists: the toolkit aborts where it finds no display, before the
// options are read, so a run that only answers (help, version, a bad option) takes the offscreen
// platform where no display is set.
void prepareCommandLine(int argc, char **argv);
