/*
 * Keeps for each register index the value read last and an XOR mask of its changed bits; indexes
 * are not checked, so callers must pass 0 to count - 1.
 */
#include "framework/registersWindow/registerValues.h"

registerValues::registerValues(qsizetype count) : d_entries(std::size_t(count))
{ }

std::optional<quint64> registerValues::value(qsizetype index) const
{
    return d_entries[std::size_t(index)].value;
}

quint64 registerValues::changedBits(qsizetype index) const
{
    return d_entries[std::size_t(index)].changed;
}

bool registerValues::setRead(qsizetype index, quint64 value)
{
    entry &e = d_entries[std::size_t(index)];
    const entry before = e;
    // A read of 0x0F after 0x0B marks 0x04.
    e.changed = e.value ? *e.value ^ value : 0;
    e.value = value;
    return before.value != e.value || before.changed != e.changed;
}

void registerValues::setKnown(qsizetype index, quint64 value)
{
    d_entries[std::size_t(index)] = {value, 0};
}

void registerValues::forget(qsizetype index)
{
    d_entries[std::size_t(index)] = {};
}
