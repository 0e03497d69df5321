#pragma once

#include "platform/carrierRecord.h"

class QObject;

// A copy of a live carrier session record whose entries record every call in the call trace and
// pass it on to the driver's entries unchanged; the handlers installed through it are counted per
// run. The copy's instrument handle is a copy of the driver's (the same configuration), whose
// address leads the entries back to the driver's record. The copy lives as long as `owner`; a
// null record gives null.
const hx_carrierRecord *tracedRecord(const hx_carrierRecord *record, QObject *owner);
