#pragma once

#include <optional>

#include "platform/visa.h"

// The resource template, which every resource session answers, the resource manager's too: the
// library's version (the project's), the VISA version it follows and its maker, who also makes
// the carriers. Nothing for any other attribute.
std::optional<ViStatus> templateAttribute(ViAttr attribute, void *value);
bool isTemplateAttribute(ViAttr attribute);

// The attributes VISA defines for an INSTR resource that the bench keeps at their defaults:
// protocol, END suppression, formatted I/O buffers and, on VXI and GPIB-VXI resources, DMA, fast
// data channels, trigger mapping and the place in the VXI system (commander and mainframe at
// logical address 0, an immediate servant). Nothing for any other attribute.
std::optional<ViStatus> defaultAttribute(ViUInt16 interfaceType, ViAttr attribute, void *value);

// Setting one of those: VI_SUCCESS for its default, VI_ERROR_NSUP_ATTR_STATE for another state,
// VI_ERROR_ATTR_READONLY for a read-only one. Nothing for any other attribute.
std::optional<ViStatus> setDefaultAttribute(ViUInt16 interfaceType, ViAttr attribute,
                                            ViAttrState state);
