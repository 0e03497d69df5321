#include "framework/shell/messageBoxes.h"

#include <QApplication>
#include <QMessageBox>

#include "framework/shell/exitRequest.h"
#include "framework/shell/modelCaption.h"

static QString captionFor(const char *kind)
{
    return QStringLiteral("Tessaro ") + modelCaption + QLatin1String(kind);
}

void showError(const QString &text)
{
    if (exitRequested())
        return;
    QMessageBox box(QMessageBox::Critical, captionFor(" SFP Error message"),
                    text + QStringLiteral("\nDo you want to exit?"),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    // Errors are routine at the bench: a stray Enter or Escape keeps the program running.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    if (box.exec() == QMessageBox::Yes)
        requestExit();
}

void showWarning(const QString &text)
{
    if (exitRequested())
        return;
    QMessageBox box(QMessageBox::Warning, captionFor(" SFP Warning message"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // What a warning names, an address to open by hand say, can be copied out of it.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}
