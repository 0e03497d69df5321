#pragma once

#include <QStringList>

// Every VISA function and driver entry of the simulator by name, as forced statuses and call
// counts name them: the entries of platform/facts/entryList.h that answer a status.
const QStringList &simEntryNames();
