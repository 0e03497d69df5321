/*
 * Moves a field's bits in and out of a register value through one shared mask, and finds
 * enumerated values, the first match winning.
 */
#include "framework/registers/registerField_t.h"

quint64 registerField_t::mask() const
{
    // Shifting by 64 is undefined, hence the separate case. Width 3 gives 7, which offset 4 moves
    // to 0x70.
    const quint64 low = bitWidth >= 64 ? ~quint64{0} : (quint64{1} << bitWidth) - 1;
    return low << bitOffset;
}

quint64 registerField_t::extract(quint64 registerValue) const
{
    return (registerValue & mask()) >> bitOffset;
}

quint64 registerField_t::insert(quint64 registerValue, quint64 fieldValue) const
{
    return (registerValue & ~mask()) | ((fieldValue << bitOffset) & mask());
}

const enumeratedValue_t *registerField_t::valueNamed(const QString &name) const
{
    for (const enumeratedValue_t &value : values)
        if (value.name == name)
            return &value;
    return nullptr;
}

const enumeratedValue_t *registerField_t::nameOf(quint64 fieldValue) const
{
    for (const enumeratedValue_t &value : values)
        if (value.value == fieldValue)
            return &value;
    return nullptr;
}
