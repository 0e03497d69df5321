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
#define HX_LINKED(identifier) entries.identifier = &::identifier;
#define HX_LINKED_visa(identifier) HX_LINKED(identifier)
#define HX_LINKED_driver(identifier) HX_LINKED(identifier)
#define HX_LINKED_handle(identifier)
#define HX_LINKED_record(identifier)
#define HX_LINKED_handlerCount(identifier)
#define TRACED(identifier, name, kind, ...) HX_LINKED_##kind(identifier)
#define UNTRACED(name, kind)
#include "platform/facts/entryList.h"
#undef TRACED
#undef UNTRACED
#undef HX_LINKED_visa
#undef HX_LINKED_driver
#undef HX_LINKED_handle
#undef HX_LINKED_record
#undef HX_LINKED_handlerCount
#undef HX_LINKED
    return entries;
}

[[maybe_unused]] const bool registered =
    (usePlatform(linkedEntries(), {platformKind::linked, {}, {}}), true);

} // namespace
