/*
 * Derives reset values from a register's description and composes the word that changes one field.
 * For a write, heldValue first settles what all fields are to keep, the edited field is put into
 * that, and writtenBits then turns the step from held to wanted into the bits each field needs.
 */
#include "framework/registersWindow/registerRules.h"

#include <algorithm>

namespace {

quint64 widthMask(unsigned bits)
{
    // Shifting a 64-bit value by 64 is undefined, so the full width is a case of its own. 4 bits
    // give 0xF.
    return bits >= 64 ? ~quint64{0} : (quint64{1} << bits) - 1;
}

// The field's bits, in place, that make it go from `old` to `wanted` when written.
quint64 writtenBits(modifiedWriteValue how, quint64 old, quint64 wanted)
{
    // From 1100 to 1010, oneToClear writes 0100, oneToSet 0010 and oneToToggle 0110. The zero
    // kinds write the complement, so a bit that is to stay gets 1; this also sets bits outside the
    // field, which the caller masks off.
    switch (how) {
    case modifiedWriteValue::oneToClear: return old & ~wanted;
    case modifiedWriteValue::oneToSet: return ~old & wanted;
    case modifiedWriteValue::oneToToggle: return old ^ wanted;
    case modifiedWriteValue::zeroToClear: return ~(old & ~wanted);
    case modifiedWriteValue::zeroToSet: return ~(~old & wanted);
    case modifiedWriteValue::zeroToToggle: return ~(old ^ wanted);
    default: return wanted;
    }
}

// The register as the other fields are to stay: as read, and the unreadable fields at reset.
quint64 heldValue(const cardRegister_t &reg, std::optional<quint64> asRead)
{
    // Bits that belong to no field stay as read, or 0 without a read.
    quint64 held = asRead.value_or(0);
    for (const registerField_t &field : reg.fields)
        if (!asRead || !isFieldReadable(reg, field))
            held = field.insert(held, fieldReset(reg, field).value_or(0));
    return held;
}

} // namespace

bool isFieldReadable(const cardRegister_t &reg, const registerField_t &field)
{
    return isReadable(reg.access) && isReadable(field.access);
}

bool isFieldWritable(const cardRegister_t &reg, const registerField_t &field)
{
    return isWritable(reg.access) && isWritable(field.access);
}

bool readsWithSideEffect(const cardRegister_t &reg)
{
    return std::any_of(reg.fields.cbegin(), reg.fields.cend(), [](const registerField_t &field) {
        return field.readAction != readActionValue::none;
    });
}

std::optional<quint64> fieldReset(const cardRegister_t &reg, const registerField_t &field)
{
    // Cut to the field's width: a mask of 0xF0 at bitOffset 4 leaves 0xF.
    if (field.reset)
        return *field.reset & (field.mask() >> field.bitOffset);
    // The register's reset counts only when resetMask covers the whole field; a part of it gives
    // nullopt.
    if (reg.reset && (reg.resetMask & field.mask()) == field.mask())
        return field.extract(*reg.reset);
    return std::nullopt;
}

bool differsFromReset(const cardRegister_t &reg, quint64 value)
{
    // Bits outside resetMask are ignored: 0x13 against a reset of 0x03 with a mask of 0x0F does
    // not differ.
    return reg.reset && ((value ^ *reg.reset) & reg.resetMask & widthMask(reg.size)) != 0;
}

quint64 resetOrZero(const cardRegister_t &reg)
{
    return reg.reset.value_or(0) & (reg.reset ? reg.resetMask : 0) & widthMask(reg.size);
}

quint64 fieldWriteValue(const cardRegister_t &reg, qsizetype fieldIndex, quint64 fieldValue,
                        std::optional<quint64> asRead)
{
    const quint64 held = heldValue(reg, asRead);
    const quint64 wanted = reg.fields[fieldIndex].insert(held, fieldValue);
    quint64 written = wanted;
    // Runs over all fields, not just the edited one. Elsewhere held equals wanted, so a oneToClear
    // field gets 0 and a plain one its held bits. A oneToClear field going from 0x5 to 0x1 is
    // written as 0x4.
    for (const registerField_t &field : reg.fields)
        written = (written & ~field.mask())
                  | (writtenBits(field.modifiedWrite, held, wanted) & field.mask());
    return written & widthMask(reg.size);
}
