#pragma once

#include <QString>
#include <utility>

#include "framework/registers/registerAccess.h"

// The words of the register descriptions for what a register or field allows ("read-write",
// "oneToClear", ...), as the description's file writes them and the user reads them; the values
// a file may leave out (none) have no word.
inline constexpr std::pair<const char *, registerAccess> accessNames[] = {
    {"read-write", registerAccess::readWrite},
    {"read-only", registerAccess::readOnly},
    {"write-only", registerAccess::writeOnly},
    {"read-writeOnce", registerAccess::readWriteOnce},
    {"writeOnce", registerAccess::writeOnce}};

inline constexpr std::pair<const char *, modifiedWriteValue> modifiedWriteNames[] = {
    {"oneToClear", modifiedWriteValue::oneToClear},
    {"oneToSet", modifiedWriteValue::oneToSet},
    {"oneToToggle", modifiedWriteValue::oneToToggle},
    {"zeroToClear", modifiedWriteValue::zeroToClear},
    {"zeroToSet", modifiedWriteValue::zeroToSet},
    {"zeroToToggle", modifiedWriteValue::zeroToToggle},
    {"clear", modifiedWriteValue::clear},
    {"set", modifiedWriteValue::set},
    {"modify", modifiedWriteValue::modify}};

inline constexpr std::pair<const char *, readActionValue> readActionNames[] = {
    {"clear", readActionValue::clear},
    {"set", readActionValue::set},
    {"modify", readActionValue::modify}};

QString accessName(registerAccess access);
QString modifiedWriteName(modifiedWriteValue value);
QString readActionName(readActionValue value);
