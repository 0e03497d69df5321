#pragma once

#include <QMetaType>

#include "framework/widgets/intXXL.h"

Q_DECLARE_METATYPE(intXXL)

// How QCOMPARE shows a value: its five 16-bit words in hex, most significant first, joined by
// '_'.
char *toString(const intXXL &v);
