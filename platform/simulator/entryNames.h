#pragma once

#include <string_view>

// Whether the name is that of a VISA function or driver entry of the simulator, as forced
// statuses and call counts name them: the entries of platform/facts/entryList.h that answer a
// status.
bool isSimEntryName(std::string_view name);
