#pragma once

#include <QString>

#include "framework/registers/registerAccess.h"

// The words of the register descriptions for what a register or field allows ("read-write",
// "oneToClear", ...), as the user reads them in the description's file.
QString accessName(registerAccess access);
QString modifiedWriteName(modifiedWriteValue value);
QString readActionName(readActionValue value);
