#include "platform/simulator/entryNames.h"

const QStringList &simEntryNames()
{
    static const QStringList names = {
        "viOpenDefaultRM", "viFindRsrc", "viFindNext", "viOpen", "viClose", "viGetAttribute",
        "viSetAttribute", "viParseRsrc", "viParseRsrcEx", "viDisableEvent", "viDiscardEvents",
        "hx4400_library_revision", "hx4400_attach", "hx4400_detach", "hx4400_error_message",
        "hx4400_init", "hx4400_revision_query", "hx4400_close",
        "hx8800_init", "hx8800_close", "hx8800_revision_query", "hx8800_error_message",
        "hx8800_getAttribute", "hx8800_getStringAttribute", "hx8800_loadDeviceConfig",
        "hx8800_acquireCurrentIPConfig", "hx8800_load1588Config", "hx8800_acquire1588Status",
        "hx8800_identify",
        "resetCarrier", "resetCards", "readReg16", "readReg32", "readReg64", "writeReg16",
        "writeReg32", "writeReg64", "broadcastReg16", "readFifo16", "writeFifo16", "readFifo32",
        "writeFifo32", "readFifo64", "writeFifo64", "setReference", "setVxiIrqLine",
        "installInterruptHandler", "removeInterruptHandler", "routeTrigger", "driveTrigger",
        "readTriggerStates"};
    return names;
}
