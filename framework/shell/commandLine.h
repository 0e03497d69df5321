#pragma once

#include <QString>

// Reads the programs' own options. --help lists them and ends the process with exit code 0;
// --trace FILE (or else HX_TRACE=FILE in the environment) writes every VISA and driver call from
// here on to FILE. An option nobody knows is reported on standard output and passed over, so a
// start never fails for it.
void applyCommandLine(const QString &description);
