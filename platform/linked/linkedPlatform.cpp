// The functions linked into the program serve the platform's entries from the start: the
// simulator, statically linked into the tests, benchmarks and tools (hxsimcontrol brings this in).
// Only our declarations are included: whatever defines them is what serves.
#include "platform/hx4400_64.h"
#include "platform/hx8800_64.h"
#include "platform/loader/platformInUse.h"
#include "platform/visa.h"

namespace {

platformEntries linkedEntries()
{
    platformEntries entries;
#define PLATFORM_ENTRY(identifier, name) entries.identifier = &::identifier;
#include "platform/loader/platformEntryList.h"
#undef PLATFORM_ENTRY
    return entries;
}

[[maybe_unused]] const bool registered =
    (usePlatform(linkedEntries(), {platformKind::linked, {}, {}}), true);

} // namespace
