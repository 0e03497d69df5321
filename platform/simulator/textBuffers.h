#pragma once

#include <QByteArray>

#include "platform/visa.h"

// Copies text into a text buffer of `size` bytes, cut to fit, always terminated.
void copyText(const QByteArray &text, ViChar *buffer, qsizetype size);
