#pragma once

#include <span>

#include "platform/visa.h"

// The register descriptions of the bench's function cards, the files installed with the
// programs, compiled in by the build (simCardDescriptions.cpp is generated from them).
struct simCardDescription
{
    ViUInt16 cardId;
    const char *xml;
};

std::span<const simCardDescription> simCardDescriptions();
