#pragma once

#include <QList>

#include "framework/widgets/intXXL.h"

// Values among which a numeric control of this width finds its widest text in any format: the
// signed minimum, and every bit pattern of the width made of one hexadecimal digit (so the widest
// digit of the font is among them, and all ones).
QList<intXXL> widestValueCandidates(int bits);
