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

static void showSelectable(QMessageBox::Icon icon, const char *kind, const QString &text)
{
    if (exitRequested())
        return;
    QMessageBox box(icon, captionFor(kind), text, QMessageBox::Ok, QApplication::activeWindow());
    // What a box names, an address to open by hand say, can be copied out of it.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

void showWarning(const QString &text)
{
    showSelectable(QMessageBox::Warning, " SFP Warning message", text);
}

void showInformation(const QString &text)
{
    showSelectable(QMessageBox::Information, " SFP Information message", text);
}
