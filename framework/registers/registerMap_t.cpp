/*
 * Looks registers up in a map, by offset or by name; a null pointer means there is none.
 */
#include "framework/registers/registerMap_t.h"

#include <algorithm>

const cardRegister_t *registerMap_t::at(quint32 offset) const
{
    // Halving the list works only while it is in offset order.
    const auto found = std::lower_bound(
        registers.cbegin(), registers.cend(), offset,
        [](const cardRegister_t &entry, quint32 wanted) { return entry.offset < wanted; });
    return found != registers.cend() && found->offset == offset ? &*found : nullptr;
}

const cardRegister_t *registerMap_t::named(const QString &name) const
{
    // With equal names, the lowest offset wins.
    for (const cardRegister_t &entry : registers)
        if (entry.name == name)
            return &entry;
    return nullptr;
}
