/*
 * Gets message texts from the drivers' own error functions.
 */
#include "tests/support/driverTexts.h"

#include "platform/hx4400_64.h"
#include "platform/hx8800_64.h"

QString driverText(ViStatus status)
{
    ViChar message[hx4400_ERROR_MESSAGE_LEN] = {};
    hx4400_error_message(status, message);
    // qstrnlen() stops at the end of the buffer, so the length is bounded even without a
    // terminator.
    return QString::fromLatin1(message, qstrnlen(message, sizeof message));
}

QString lxiDriverText(ViStatus status)
{
    ViChar message[hx8800_ERROR_MESSAGE_LEN] = {};
    hx8800_error_message(VI_NULL, status, message);
    return QString::fromLatin1(message, qstrnlen(message, sizeof message));
}
