#pragma once

#include <QtGlobal>
#include <optional>

#include "framework/registers/cardRegister_t.h"

// What a register's description says about reading and writing it.

bool isFieldReadable(const cardRegister_t &reg, const registerField_t &field);
bool isFieldWritable(const cardRegister_t &reg, const registerField_t &field);
// Whether reading the register changes it (a field clears, sets or modifies itself when read).
bool readsWithSideEffect(const cardRegister_t &reg);

// The field's reset value: its own, else the register's where that gives the field's bits.
std::optional<quint64> fieldReset(const cardRegister_t &reg, const registerField_t &field);
// Whether a value differs from the register's reset value in the bits that value gives; false
// for a register without one.
bool differsFromReset(const cardRegister_t &reg, quint64 value);
// What the register holds after a reset as far as its description tells: the bits it gives no
// reset for are 0.
quint64 resetOrZero(const cardRegister_t &reg);

// The word to write so that field `fieldIndex` becomes `fieldValue` and every other field stays
// as `asRead` has it (nullopt for a register that cannot be read). A field written by its
// modifiedWriteValue gets the bits that make the change (a oneToClear field 1 only where a bit is
// to be cleared, so 0 in every other such field); a field that cannot be read gets its reset
// value, or 0, since what reads back there means nothing.
quint64 fieldWriteValue(const cardRegister_t &reg, qsizetype fieldIndex, quint64 fieldValue,
                        std::optional<quint64> asRead);
