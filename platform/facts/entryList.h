// Every entry of the carriers' platform, once: the VISA functions, the carrier drivers' functions
// and the carrier record's entries the programs call, and the counts of the interrupt handler.
// (No #pragma once: a file that makes something of the list defines the two row macros, includes
// it, and undefines them again.)
//
// TRACED(identifier, name, kind, width, items...): an entry the call trace records, in the order
// of tracedEntry (framework/trace/tracedEntry.h), which has the identifier. The items (see
// platform/facts/entryItem.h) tell, in writing order, what the call record keeps of each argument
// and result and how the trace writes it out; width is that of one register access or buffer
// element, in bits, or 0.
// UNTRACED(name, kind): an entry the simulator offers that the programs do not trace.
//
// Entries of a kind answering a status (platform/facts/entryKind.h) are what the simulator's
// bench files name when they force a status on one.

// VISA.
TRACED(viOpenDefaultRM, "viOpenDefaultRM", visa, 0, namedOut("rm", a0, session))
TRACED(viFindRsrc, "viFindRsrc", visa, 0, namedIn("rm", a0, session), in("expression", t0, text),
       namedOut("list", a1, session), namedOut("count", a2, decimal), out("first name", t1, text))
TRACED(viFindNext, "viFindNext", visa, 0, namedIn("list", a0, session), out("name", t0, text))
TRACED(viOpen, "viOpen", visa, 0, namedIn("rm", a0, session), in("descriptor", t0, text),
       in("access mode", a1, accessMode), namedIn("timeout", a2, milliseconds),
       namedOut("session", a3, session))
TRACED(viClose, "viClose", visa, 0, in("object", a0, session))
TRACED(viGetAttribute, "viGetAttribute", visa, 0, in("object", a0, session),
       in("attribute", a1, attribute), out("value", a2, attributeValue, a1))
UNTRACED("viSetAttribute", visa)
UNTRACED("viParseRsrc", visa)
UNTRACED("viParseRsrcEx", visa)
UNTRACED("viDisableEvent", visa)
UNTRACED("viDiscardEvents", visa)
// Messages.
UNTRACED("viWrite", visa)
UNTRACED("viRead", visa)
UNTRACED("viReadSTB", visa)
UNTRACED("viFlush", visa)

// The generic carrier driver, and the identification entry of an attached carrier's handle.
TRACED(hx4400_library_revision, "hx4400_library_revision", driver, 0, out("revision", t0, text))
TRACED(hx4400_attach, "hx4400_attach", driver, 0, in("session", a0, session),
       namedIn("record with rm", a1, session))
TRACED(hx4400_detach, "hx4400_detach", driver, 0, namedIn("record with rm", a0, session))
TRACED(hx4400_error_message, "hx4400_error_message", driver, 0, in("status", a0, status),
       out("message", t0, text))
TRACED(hx4400_init, "hx4400_init", driver, 0, in("descriptor", t0, text),
       namedIn("ID query", a0, decimal), namedIn("reset", a1, decimal),
       namedOut("session", a2, session))
TRACED(hx4400_revision_query, "hx4400_revision_query", driver, 0,
       in("session", a0, optionalSession), in("driver buffer", a1, given),
       in("instrument buffer", a2, given), namedOut("driver", t0, askedText, a1),
       namedOut("instrument", t1, askedText, a2))
TRACED(hx4400_close, "hx4400_close", driver, 0, in("session", a0, session))
TRACED(identify, "identify", handle, 0, in("first", a0, decimal32), in("second", a1, decimal32),
       out("result", a2, pointer))

// The LXI carrier driver.
TRACED(hx8800_init, "hx8800_init", driver, 0, in("descriptor", t0, text),
       namedIn("ID query", a0, decimal), namedIn("reset", a1, decimal),
       namedOut("session", a2, session))
TRACED(hx8800_close, "hx8800_close", driver, 0, in("session", a0, session))
TRACED(hx8800_revision_query, "hx8800_revision_query", driver, 0,
       in("session", a0, optionalSession), in("driver buffer", a1, given),
       in("instrument buffer", a2, given), namedOut("driver", t0, askedText, a1),
       namedOut("instrument", t1, askedText, a2))
TRACED(hx8800_error_message, "hx8800_error_message", driver, 0, in("session", a0, session),
       in("status", a1, status), out("message", t0, text))
TRACED(hx8800_getAttribute, "hx8800_getAttribute", driver, 0, in("session", a0, session),
       in("attribute", a1, attribute), out("value", a2, hex8))
TRACED(hx8800_getStringAttribute, "hx8800_getStringAttribute", driver, 0,
       in("session", a0, session), in("attribute", a1, attribute), out("value", t0, text))
TRACED(hx8800_loadDeviceConfig, "hx8800_loadDeviceConfig", driver, 0, in("session", a0, session))
TRACED(hx8800_acquireCurrentIPConfig, "hx8800_acquireCurrentIPConfig", driver, 0,
       in("session", a0, session))
TRACED(hx8800_load1588Config, "hx8800_load1588Config", driver, 0, in("session", a0, session))
TRACED(hx8800_acquire1588Status, "hx8800_acquire1588Status", driver, 0, in("session", a0, session))
TRACED(hx8800_identify, "hx8800_identify", driver, 0, in("session", a0, session),
       in("on", a1, onOff))

// The carrier record: its carrier and function card blocks.
TRACED(resetCarrier, "resetCarrier", record, 0)
TRACED(resetCards, "resetCards", record, 0, namedIn("mask", a0, hex4),
       namedIn("mode", a1, decimal32))
TRACED(readReg16, "readReg16", record, 16, namedIn("card", a0, decimal),
       in("address", a1, registerAddress, a0), out("value", a2, accessValue))
TRACED(readReg32, "readReg32", record, 32, in("layout", a0, layout), namedIn("card", a1, decimal),
       in("address", a2, registerAddress, a1), out("value", a3, accessValue))
TRACED(readReg64, "readReg64", record, 64, in("layout", a0, layout), namedIn("card", a1, decimal),
       in("address", a2, registerAddress, a1), out("value", a3, accessValue))
TRACED(writeReg16, "writeReg16", record, 16, namedIn("card", a0, decimal),
       in("address", a1, registerAddress, a0), in("value", a2, accessValue))
TRACED(writeReg32, "writeReg32", record, 32, in("layout", a0, layout), namedIn("card", a1, decimal),
       in("address", a2, registerAddress, a1), in("value", a3, accessValue))
TRACED(writeReg64, "writeReg64", record, 64, in("layout", a0, layout), namedIn("card", a1, decimal),
       in("address", a2, registerAddress, a1), in("value", a3, accessValue))
TRACED(broadcastReg16, "broadcastReg16", record, 16, namedIn("mask", a0, hex8),
       namedIn("address", a1, hex), in("value", a2, accessValue))
TRACED(readFifo16, "readFifo16", record, 16, namedIn("card", a0, decimal), namedIn("port", a1, hex),
       namedIn("count", a2, decimal), namedOut("buffer", buffer, elements, a2))
TRACED(writeFifo16, "writeFifo16", record, 16, namedIn("card", a0, decimal),
       namedIn("port", a1, hex), namedIn("count", a2, decimal),
       namedIn("buffer", buffer, elements, a2))
TRACED(readFifo32, "readFifo32", record, 32, in("layout", a0, layout), namedIn("card", a1, decimal),
       namedIn("port", a2, hex), namedIn("count", a3, decimal),
       namedOut("buffer", buffer, elements, a3))
TRACED(writeFifo32, "writeFifo32", record, 32, in("layout", a0, layout),
       namedIn("card", a1, decimal), namedIn("port", a2, hex), namedIn("count", a3, decimal),
       namedIn("buffer", buffer, elements, a3))
TRACED(readFifo64, "readFifo64", record, 64, in("layout", a0, layout), namedIn("card", a1, decimal),
       namedIn("port", a2, hex), namedIn("count", a3, decimal),
       namedOut("buffer", buffer, elements, a3))
TRACED(writeFifo64, "writeFifo64", record, 64, in("layout", a0, layout),
       namedIn("card", a1, decimal), namedIn("port", a2, hex), namedIn("count", a3, decimal),
       namedIn("buffer", buffer, elements, a3))

// The carrier record: its reference, interrupt and trigger blocks.
TRACED(setReference, "setReference", record, 0, in("volts", a0, volts))
TRACED(setVxiIrqLine, "setVxiIrqLine", record, 0, in("line", a0, irqLine))
TRACED(installInterruptHandler, "installInterruptHandler", record, 0, in("session", a0, session),
       in("group", a1, group), in("line", a2, line, a1))
TRACED(removeInterruptHandler, "removeInterruptHandler", record, 0, in("group", a0, group),
       in("line", a1, line, a0))
TRACED(routeTrigger, "routeTrigger", record, 0, in("source group", a0, group),
       in("source line", a1, sourceLine, a0), in("destination group", a2, group),
       in("destination line", a3, line, a2), in("connect", a4, connection))
TRACED(driveTrigger, "driveTrigger", record, 0, in("group", a0, group), in("line", a1, line, a0),
       in("action", a2, triggerAction), in("reserved", a3, real), in("reserved", a4, real))
TRACED(readTriggerStates, "readTriggerStates", record, 0, in("group", a0, group),
       out("first mask", a1, hex8), out("second mask", a2, hex8))

// The runs of the interrupt handlers the framework installed, counted per group and line.
TRACED(interruptHandler, "interrupt handler", handlerCount, 0, in("group", a0, group),
       in("line", a1, line, a0), out("runs", a2, runs))
