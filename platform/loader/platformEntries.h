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
#define HX_PLATFORM_ENTRY(identifier) \
    decltype(&::identifier) identifier = &platformDetail::unloaded<decltype(&::identifier)>::answer;
#define HX_PLATFORM_ENTRY_visa(identifier) HX_PLATFORM_ENTRY(identifier)
#define HX_PLATFORM_ENTRY_driver(identifier) HX_PLATFORM_ENTRY(identifier)
#define HX_PLATFORM_ENTRY_handle(identifier)
#define HX_PLATFORM_ENTRY_record(identifier)
#define HX_PLATFORM_ENTRY_handlerCount(identifier)
#define TRACED(identifier, name, kind, ...) HX_PLATFORM_ENTRY_##kind(identifier)
#define UNTRACED(name, kind)
#include "platform/facts/entryList.h"
#undef TRACED
#undef UNTRACED
#undef HX_PLATFORM_ENTRY_visa
#undef HX_PLATFORM_ENTRY_driver
#undef HX_PLATFORM_ENTRY_handle
#undef HX_PLATFORM_ENTRY_record
#undef HX_PLATFORM_ENTRY_handlerCount
#undef HX_PLATFORM_ENTRY
};

// The entries in use: all answer VI_ERROR_LIBRARY_NFOUND until usePlatform()
// (platform/loader/platformInUse.h) is called.
const platformEntries &entryPoints();
