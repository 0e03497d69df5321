#pragma once

#include "platform/facts/entrySlot.h"
#include "platform/facts/slotFormat.h"

// One argument or result of an entry: what it is, where the call record keeps it and how the trace
// writes it out.
struct entryItem
{
    const char *name = nullptr; // what it is; written before its value when `named`
    entrySlot slot = entrySlot::none;
    slotFormat format = slotFormat::hex;
    entrySlot related = entrySlot::none; // the slot its format reads it with, if any
    bool result = false;                 // answered by the call: written after "->", and only
                                         // when the call succeeded or warned
    bool named = false;                  // written as "<name> <value>"
};

// The items of the entry list (platform/facts/entryList.h): arguments the call was given (in) and
// results it answered (out), written as their value alone or after their name.
namespace entryItems {
constexpr entryItem in(const char *name, entrySlot slot, slotFormat format,
                       entrySlot related = entrySlot::none)
{
    return {name, slot, format, related, false, false};
}

constexpr entryItem namedIn(const char *name, entrySlot slot, slotFormat format,
                            entrySlot related = entrySlot::none)
{
    return {name, slot, format, related, false, true};
}

constexpr entryItem out(const char *name, entrySlot slot, slotFormat format,
                        entrySlot related = entrySlot::none)
{
    return {name, slot, format, related, true, false};
}

constexpr entryItem namedOut(const char *name, entrySlot slot, slotFormat format,
                             entrySlot related = entrySlot::none)
{
    return {name, slot, format, related, true, true};
}
} // namespace entryItems
