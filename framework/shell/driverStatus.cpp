/*
 * Words a driver status and decides where it goes: success is dropped, the rest is offered to the
 * newest driverStatusCollector, and a box opens only when none takes it. The sign picks the
 * wording, negative for an error and positive for a warning.
 */
#include "framework/shell/driverStatus.h"

#include "framework/shell/driverStatusCollector.h"
#include "framework/shell/messageBoxes.h"
#include "framework/trace/callText.h"
#include "framework/trace/driverMessage.h"
#include "framework/trace/tracedHx4400.h"

QString driverStatusText(ViStatus status)
{
    if (status == VI_SUCCESS)
        return {};
    // Without a driver message the brackets stay empty, as in "Warning []".
    const QString text = driverMessage(status, traced::hx4400_error_message).value_or(QString());
    if (status < 0)
        return QStringLiteral("Function Call failed due to [%1]").arg(text);
    return QStringLiteral("Warning [%1]").arg(text);
}

void reportDriverStatus(ViStatus status)
{
    if (status == VI_SUCCESS)
        return;
    if (driverStatusCollector::collect(status))
        return;
    const QString text = driverStatusText(status);
    if (status < 0)
        showError(text);
    else
        showWarning(text);
}

QString statusInWords(ViStatus status)
{
    const QString name = statusText(status);
    const std::optional<QString> message = driverMessage(status, traced::hx4400_error_message);
    // Falls back to the name alone when the message is missing or empty.
    return message && !message->isEmpty() ? name + QStringLiteral(": ") + *message : name;
}
