#pragma once

#include <optional>
#include <string_view>

#include "framework/trace/callRecord_t.h"
#include "platform/facts/entryFact.h"

class callWriter;

// Whether an item of the call's entry shows in its text: an asked text only when it was asked for.
bool isItemWritten(const callRecord_t &call, const entryItem &item);

// Writes an item's value, as the call keeps it, in the item's format (after the separator and the
// name the caller wrote).
void writeItemValue(callWriter &w, const callRecord_t &call, const entryFact &entry,
                    const entryItem &item);

// The attribute a name of the trace's stands for ("VI_ATTR_SLOT"); none for a name it does not
// write.
std::optional<quint64> attributeNamed(std::string_view name);
