#pragma once

#include <QtGlobal>

// What a register or field allows, and what a write or read does besides, in the terms of the
// register descriptions' access, modifiedWriteValue and readAction.
enum class registerAccess : quint8 { readWrite, readOnly, writeOnly, readWriteOnce, writeOnce };

enum class modifiedWriteValue : quint8 {
    none,
    oneToClear,
    oneToSet,
    oneToToggle,
    zeroToClear,
    zeroToSet,
    zeroToToggle,
    clear,
    set,
    modify
};

enum class readActionValue : quint8 { none, clear, set, modify };

bool isReadable(registerAccess access);
bool isWritable(registerAccess access);
