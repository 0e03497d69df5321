#include "messageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

#include "modelCaption.h"

static QString captionFor(const char *kind)
{
    return QStringLiteral("Tessaro ") + modelCaption + QLatin1String(kind);
}

void showError(const QString &text)
{
    const auto answer = QMessageBox::critical(QApplication::activeWindow(),
                                              captionFor(" SFP Error message"),
                                              text + QStringLiteral("\nDo you want to exit?"),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        // Ends the process at once: no destructor runs, but nothing printed so far is lost.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(0);
    }
}

void showWarning(const QString &text)
{
    QMessageBox::warning(QApplication::activeWindow(), captionFor(" SFP Warning message"), text,
                         QMessageBox::Ok);
}
