#pragma once

#include <QStringList>

// Every VISA function and driver entry of the simulator by name, as forced statuses and call
// counts name them.
const QStringList &simEntryNames();
