#pragma once

#include "platform/visa.h"

// What viGetAttribute writes for an attribute of the VISA subset.
enum class visaValue { signed16, interfaceType, pointer, text, unsigned32 };

visaValue visaAttributeKind(ViAttr attribute);

// The room a text attribute's buffer has.
constexpr int visaTextAttributeLength = VI_FIND_BUFLEN;
