#include "framework/shell/messageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

#include "framework/shell/modelCaption.h"

static QString captionFor(const char *kind)
{
    return QStringLiteral("Tessaro ") + modelCaption + QLatin1String(kind);
}

void showError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, captionFor(" SFP Error message"),
                    text + QStringLiteral("\nDo you want to exit?"),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    // Errors are routine at the bench: a stray Enter or Escape keeps the program running.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    if (box.exec() == QMessageBox::Yes) {
        // Ends the process at once: no destructor runs, but nothing printed so far is lost.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(0);
    }
}

void showWarning(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, captionFor(" SFP Warning message"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // What a warning names, an address to open by hand say, can be copied out of it.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}
