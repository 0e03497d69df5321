#pragma once

#include <QtGlobal>

// Every VISA function, driver function and record entry the programs call, and the counts of the
// interrupt handler: the traced entries of platform/facts/entryList.h, in its order. What each
// keeps in a call record's arguments (a0 ...) and texts (t0, t1), and how the trace writes it out,
// is its entry's items there (tracedEntryFacts() in platform/facts/entryFacts.h); results are
// kept only when the call succeeded or warned.
enum class tracedEntry : quint8 {
#define TRACED(identifier, ...) identifier,
#define UNTRACED(...)
#include "platform/facts/entryList.h"
#undef TRACED
#undef UNTRACED
};
