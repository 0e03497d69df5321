/*
 * Gives either driver's message one zeroed buffer and turns the Latin-1 text in it into a QString,
 * ending at the first NUL.
 */
#include "framework/trace/driverMessage.h"

#include <algorithm>

#include "platform/hx4400_64.h"
#include "platform/hx8800_64.h"

std::optional<QString> driverMessage(ViStatus status, messageAsker ask)
{
    ViChar message[std::max(hx4400_ERROR_MESSAGE_LEN, hx8800_ERROR_MESSAGE_LEN)] = {};
    if (ask(status, message) < VI_SUCCESS)
        return std::nullopt;
    return QString::fromLatin1(message, qstrnlen(message, sizeof message));
}
