#pragma once

#include "platform/hx4400_64.h"
#include "platform/hx8800_64.h"
#include "platform/visa.h"

namespace platformDetail {
// What an entry answers while no library serves it: VI_ERROR_LIBRARY_NFOUND, writing nothing.
template <class Function>
struct unloaded;

template <class... Arguments>
struct unloaded<ViStatus (*)(Arguments...)>
{
    static ViStatus answer(Arguments...) { return VI_ERROR_LIBRARY_NFOUND; }
};
} // namespace platformDetail

// The VISA functions and carrier driver functions the programs call, as pointers into whatever
// serves them: the entries of platform/facts/entryList.h of the kinds visa and driver, each under
// its own name. The call seam (framework/trace) is the one place that calls them. An entry no
// library serves answers VI_ERROR_LIBRARY_NFOUND.
struct platformEntries
{
#define PLATFORM_ENTRY(identifier, name) \
    decltype(&::identifier) identifier = &platformDetail::unloaded<decltype(&::identifier)>::answer;
#include "platform/loader/platformEntryList.h"
#undef PLATFORM_ENTRY
};

// The entries in use: all answer VI_ERROR_LIBRARY_NFOUND until usePlatform()
// (platform/loader/platformInUse.h) is called.
const platformEntries &entryPoints();
