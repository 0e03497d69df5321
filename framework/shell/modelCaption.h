#pragma once

#include <QString>

// The connected program's model number text ("4400", "8800"); every caption is built from it.
// Empty until the carrier control panel sets it.
extern QString modelCaption;
