#pragma once

#include <QtGlobal>

#include "platform/carrierRecord.h"
#include "platform/visa.h"

// An attach record for identification: the resource manager session and zeros.
hx_attachRecord attachRecordFor(ViSession resourceManager);

// Runs the identification entry of a freshly attached carrier and returns its model code.
qint16 identifyAttachedCarrier(hx_attachRecord &record);

// The model code that the panels show for a hardware code: 2753 is the 4420 carrier.
qint16 translatedModelCode(ViUInt16 hardwareCode);
