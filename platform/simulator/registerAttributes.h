#pragma once

#include "platform/simulator/simCarrier.h"
#include "platform/simulator/simRegisterSession.h"
#include "platform/visa.h"

// The register access attributes of a carrier's session: its identity as the configuration
// registers tell it, the memory window and the mapped window, the increments and byte orders.
// VI_ERROR_NSUP_ATTR for every other attribute.
ViStatus registerAttribute(const simRegisterSession &session, simCarrier &carrier, ViAttr attribute,
                           void *value);
ViStatus setRegisterAttribute(simRegisterSession &session, ViAttr attribute, ViAttrState state);
