#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// How the workbench writes a FIFO element: hexadecimal and binary show the element's bits (all
// digits of its width, upper-case), decimal its signed value as the Value control does.
enum class fifoElementFormat { hexadecimal, decimal, binary };

struct fifoParsedElement
{
    enum Outcome { valid, malformed, outOfRange };
    Outcome outcome = malformed;
    qint64 value = 0;
};

// Room for the longest text: 64 binary digits.
constexpr int longestElementText = 64;

// Writes the element's text to `out` (at least longestElementText characters) and returns its
// length.
int formatElement(char *out, qint64 value, int width, fifoElementFormat format);
QString formatElement(qint64 value, int width, fifoElementFormat format);

// Hexadecimal and binary take at most the width's bits (an optional 0x or 0b in front); decimal
// takes the signed range of the width. Blanks around the text are ignored. The value comes back
// sign-extended from the width.
fifoParsedElement parseElement(QByteArrayView text, int width, fifoElementFormat format);
fifoParsedElement parseElement(QStringView text, int width, fifoElementFormat format);
// A value as files from elsewhere write it: hexadecimal after 0x, binary after 0b, else decimal in
// the signed or the unsigned range of the width. Blanks around it are ignored; the value comes
// back sign-extended from the width.
fifoParsedElement parsePrefixedElement(QByteArrayView text, int width);

// "hexadecimal", "decimal", "binary": the names the CSV header uses.
QString formatName(fifoElementFormat format);
bool formatNamed(QStringView name, fifoElementFormat *format);
