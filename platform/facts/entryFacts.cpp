/*
 * Includes one list twice to build two constant tables: each pass turns one kind of row into an
 * initializer and the other into nothing. Callers get spans over these static arrays.
 */
#include "platform/facts/entryFacts.h"

namespace {
using namespace entryItems;
using enum entryKind;
using enum entrySlot;
using enum slotFormat;

// Rows keep the list's order, which indexing by tracedEntry relies on.
constexpr entryFact traced[] = {
#define TRACED(identifier, name, kind, width, ...) {name, kind, width, {__VA_ARGS__}},
#define UNTRACED(name, kind)
#include "platform/facts/entryList.h"
#undef TRACED
#undef UNTRACED
};

constexpr entryFact untraced[] = {
#define TRACED(identifier, name, kind, width, ...)
#define UNTRACED(name, kind) {name, kind, 0, {}},
#include "platform/facts/entryList.h"
#undef TRACED
#undef UNTRACED
};
} // namespace

std::span<const entryFact> tracedEntryFacts()
{
    return traced;
}

std::span<const entryFact> untracedEntryFacts()
{
    return untraced;
}
