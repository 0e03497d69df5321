/*
 * Prepares attach records for identification, and reads an attached carrier's model code.
 */
#include "framework/connection/carrierIdentification.h"

#include "framework/trace/tracedHx4400.h"

hx_attachRecord attachRecordFor(ViSession resourceManager)
{
    hx_attachRecord record{};
    record.resourceManager = resourceManager;
    return record;
}

// The record's handle and its config must be set; the identify result is left in the record for
// the caller.
qint16 identifyAttachedCarrier(hx_attachRecord &record)
{
    record.identifyResult = traced::identify(*record.handle, 0, 1);
    return translatedModelCode(record.handle->config->hardwareModel);
}

qint16 translatedModelCode(ViUInt16 hardwareCode)
{
    return hardwareCode == 2753 ? qint16(4420) : qint16(hardwareCode);
}
