#pragma once

#include <QtGlobal>

// Every VISA function, driver function and record entry the programs call, and the counts of the
// interrupt handler. What each keeps in a call record's arguments (a0 ...) and texts (t0, t1) is
// listed beside it; results are kept only when the call succeeded or warned.
enum class tracedEntry : quint8 {
    viOpenDefaultRM, // a0 resource manager (out)
    viFindRsrc, // a0 resource manager, a1 find list (out), a2 count (out); t0 expression, t1 first
                // name (out)
    viFindNext, // a0 find list; t0 name (out)
    viOpen,     // a0 resource manager, a1 access mode, a2 timeout, a3 session (out); t0 descriptor
    viClose,    // a0 object
    viGetAttribute,          // a0 object, a1 attribute, a2 value (out); t0 text value (out)
    hx4400_library_revision, // t0 revision (out)
    hx4400_attach,           // a0 session, a1 the record's resource manager
    hx4400_detach,           // a0 the record's resource manager
    hx4400_error_message,    // a0 status; t0 message (out)
    hx4400_init,             // a0 ID query, a1 reset, a2 session (out); t0 descriptor
    hx4400_revision_query, // a0 session, a1 driver buffer given, a2 instrument buffer given; t0, t1
                           // revisions (out)
    hx4400_close,          // a0 session
    identify,              // a0, a1 arguments, a2 result is not null
    hx8800_init,           // as hx4400_init
    hx8800_close,          // a0 session
    hx8800_revision_query, // as hx4400_revision_query
    hx8800_error_message,  // a0 session, a1 status; t0 message (out)
    hx8800_getAttribute,   // a0 session, a1 attribute, a2 value (out)
    hx8800_getStringAttribute,     // a0 session, a1 attribute; t0 value (out)
    hx8800_loadDeviceConfig,       // a0 session
    hx8800_acquireCurrentIPConfig, // a0 session
    hx8800_load1588Config,         // a0 session
    hx8800_acquire1588Status,      // a0 session
    hx8800_identify,               // a0 session, a1 on
    resetCarrier,                  // nothing
    resetCards,                    // a0 card mask, a1 mode
    readReg16,                     // a0 card, a1 address, a2 value (out)
    readReg32,                     // a0 layout, a1 card, a2 address, a3 value (out)
    readReg64,                     // as readReg32
    writeReg16,                    // a0 card, a1 address, a2 value
    writeReg32,                    // a0 layout, a1 card, a2 address, a3 value
    writeReg64,                    // as writeReg32
    broadcastReg16,                // a0 card mask, a1 address, a2 value
    readFifo16,                    // a0 card, a1 port, a2 count; the first elements read (out)
    writeFifo16,                   // a0 card, a1 port, a2 count; the first elements written
    readFifo32,              // a0 layout, a1 card, a2 port, a3 count; the first elements read (out)
    writeFifo32,             // a0 layout, a1 card, a2 port, a3 count; the first elements written
    readFifo64,              // as readFifo32
    writeFifo64,             // as writeFifo32
    setReference,            // a0 volts (the double's bits)
    setVxiIrqLine,           // a0 line
    installInterruptHandler, // a0 session, a1 group, a2 line
    removeInterruptHandler,  // a0 group, a1 line
    routeTrigger, // a0 source group, a1 source line, a2 destination group, a3 destination line, a4
                  // connect
    driveTrigger, // a0 group, a1 line, a2 action, a3 and a4 the reserved doubles' bits
    readTriggerStates, // a0 group, a1 first mask (out), a2 second mask (out)
    interruptHandler,  // a0 group, a1 line, a2 runs counted
};
