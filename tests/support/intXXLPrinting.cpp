/*
 * Formats wide integers for failure messages: 1 prints as 0000_0000_0000_0000_0001.
 */
#include "tests/support/intXXLPrinting.h"

#include <QByteArray>

char *toString(const intXXL &v)
{
    QByteArray text;
    for (int i = 4; i >= 0; --i)
        text += QByteArray::number(v.word(i), 16).rightJustified(4, '0') + (i ? "_" : "");
    // Qt Test releases the string with delete[], which qstrdup() allows.
    return qstrdup(text.constData());
}
