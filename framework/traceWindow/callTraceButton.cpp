/*
 * Makes the Call Trace window and its button as children of the panel, and later finds that window
 * again by its object name. The name set in callTraceButton and the one sought in showCallInTrace
 * must stay equal, and the window a direct child, or the lookup finds nothing and showCallInTrace
 * does nothing.
 */
#include "framework/traceWindow/callTraceButton.h"

#include <QPushButton>

#include "framework/traceWindow/hx4400fp_callTraceWindow.h"

QPushButton *callTraceButton(QWidget *panel, std::function<carrierSession()> carrier)
{
    auto *window = new hx4400fp_callTraceWindow(panel);
    window->setCarrier(std::move(carrier));
    window->setObjectName(QStringLiteral("callTraceWindow"));
    window->setWindowIcon(panel->windowIcon());
    auto *button = new QPushButton(QStringLiteral("Call Trace ..."), panel);
    button->setObjectName(QStringLiteral("callTraceButton"));
    const QString help =
        QStringLiteral("Opens the Call Trace window: every VISA and driver call of "
                       "this program with its arguments, status and duration.");
    button->setWhatsThis(help);
    button->setToolTip(help);
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    // With the window as context the connection ends when it is destroyed, so the lambda can't run
    // on a dead pointer.
    QObject::connect(button, &QPushButton::clicked, window, [window] {
        window->show();
        window->raise();
        window->activateWindow();
    });
    return button;
}

void showCallInTrace(QWidget *panel, quint64 sequence)
{
    if (auto *window = panel->findChild<hx4400fp_callTraceWindow *>(
            QStringLiteral("callTraceWindow"), Qt::FindDirectChildrenOnly))
        window->showCall(sequence);
}
