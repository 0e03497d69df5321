#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

#include "framework/registers/cardRegister_t.h"

// How the Registers window writes a register's and a field's facts and values.

QString offsetText(quint32 offset);                             // "0x0010"
QString bitsText(const registerField_t &field);                 // "[7:4]", "[3]"
QString valueText(quint64 value, unsigned bits);                // "0x0005" for 16 bits, "0x3" for 2
QString valueText(std::optional<quint64> value, unsigned bits); // empty when unknown
QString accessText(const cardRegister_t &reg);
// The field's access, and what a write or a read does to it besides: "read-write, oneToClear".
QString accessText(const registerField_t &field);
// A register's or field's description in one line, for its column.
QString oneLine(const QString &description);

// A value the user typed for `bits` bits: hexadecimal, with or without "0x".
std::optional<quint64> parsedValue(const QString &text, unsigned bits);
