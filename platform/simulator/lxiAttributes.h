#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/simulator/simLxiSetup.h"
#include "platform/simulator/simLxiTextField.h"
#include "platform/simulator/simPtpStatus.h"
#include "platform/visa.h"

// The fixed text attributes of an LXI carrier, with their bench keys.
const std::vector<simLxiTextField> &lxiTextFields();

// The longest text (without its terminator) an attribute answers: 63 for PTP, else 255.
int lxiAttributeTextLimit(ViAttr attribute);

// The text of a string attribute, or nothing when the driver has no such attribute.
std::optional<std::string> lxiStringAttribute(const simLxiSetup &lxi, const simPtpStatus &ptp,
                                              ViAttr attribute);
