#include "framework/shell/driverStatus.h"

#include "framework/shell/messageBoxes.h"
#include "framework/trace/driverMessage.h"
#include "framework/trace/tracedHx4400.h"

void reportDriverStatus(ViStatus status)
{
    if (status == VI_SUCCESS)
        return;
    const QString text = driverMessage(status, traced::hx4400_error_message).value_or(QString());
    if (status < 0)
        showError(QStringLiteral("Function Call failed due to [%1]").arg(text));
    else
        showWarning(QStringLiteral("Warning [%1]").arg(text));
}
