#pragma once

#include "platform/carrierRecord.h"

class QObject;

// A copy of a live carrier session record whose entries record every call in the call trace and
// pass it on to the driver's entries unchanged; the handlers installed through it are counted per
// run. The copy's instrument handle is a copy of the driver's (the same configuration), whose
// address leads the entries back to the driver's record. The copy serves as long as `owner`
// lives; a null record gives null. Once the owner is gone, interrupts reach neither the trace nor
// the installed handlers any more, and what the driver calls instead stays valid until it has
// removed the handler: through the copy, or by closing its session (driverSessionClosed), or else
// until the process ends.
const hx_carrierRecord *tracedRecord(const hx_carrierRecord *record, QObject *owner);

// The driver session is closed: the driver calls none of the handlers installed on it any more.
void driverSessionClosed(ViSession session);
