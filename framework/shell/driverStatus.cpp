#include "framework/shell/driverStatus.h"

#include "framework/shell/messageBoxes.h"
#include "framework/trace/tracedHx4400.h"

void reportDriverStatus(ViStatus status)
{
    if (status == VI_SUCCESS)
        return;
    ViChar message[hx4400_ERROR_MESSAGE_LEN] = {};
    traced::hx4400_error_message(status, message);
    const QString text = QString::fromLatin1(message, qstrnlen(message, sizeof message));
    if (status < 0)
        showError(QStringLiteral("Function Call failed due to [%1]").arg(text));
    else
        showWarning(QStringLiteral("Warning [%1]").arg(text));
}
