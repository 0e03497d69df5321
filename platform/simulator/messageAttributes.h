#pragma once

#include <optional>

#include "platform/simulator/simMessageSettings.h"
#include "platform/visa.h"

// The termination attributes of an instrument session; nothing for every other attribute.
std::optional<ViStatus> getMessageAttribute(const simMessageSettings &settings, ViAttr attribute,
                                            void *value);
std::optional<ViStatus> setMessageAttribute(simMessageSettings &settings, ViAttr attribute,
                                            ViAttrState state);
