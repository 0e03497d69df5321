#pragma once

#include <span>

#include "platform/facts/entryFact.h"

// The entries of platform/facts/entryList.h: those the call trace records, in the order of
// tracedEntry (so that entry e is tracedEntryFacts()[std::size_t(e)]), and the others.
std::span<const entryFact> tracedEntryFacts();
std::span<const entryFact> untracedEntryFacts();
