#pragma once

#include <QRegularExpression>
#include <QString>

// The form two VISA resource names share when they name the same resource: upper case, a board
// number on the interface ("VXI::1::INSTR" is "VXI0::1::INSTR") and the default LAN device
// ("TCPIP0::host::INSTR" is "TCPIP0::HOST::INST0::INSTR").
QString canonicalResourceName(const QString &name);

// Whether the text has the shape of a VISA resource name (interface, "::", ..., a class).
bool looksLikeResourceName(const QString &name);

// The regular expression, matched against a whole name regardless of case, of a VISA search
// expression: '?' any one character, '*' and '+' repeat what precedes, '[...]' a set, '|' and
// parentheses as usual, '\' takes the next character literally. Invalid when the expression is.
QRegularExpression searchExpression(const QString &expression);
