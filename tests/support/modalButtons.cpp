/*
 * Finds a button by its text anywhere inside a modal window and clicks it.
 */
#include "tests/support/modalButtons.h"

#include <QAbstractButton>
#include <QWidget>

bool clickButton(QWidget *modal, const QString &text)
{
    for (QAbstractButton *button : modal->findChildren<QAbstractButton *>()) {
        // text() returns a copy, so the button keeps its '&'. "&Yes" matches both "&Yes" and
        // "Yes".
        if (button->text() == text || button->text().remove(QLatin1Char('&')) == text) {
            button->click();
            return true;
        }
    }
    return false;
}

void clickExpectedButton(QWidget *modal, const QString &text)
{
    if (!clickButton(modal, text))
        qWarning("no button '%s' in '%s'", qPrintable(text), qPrintable(modal->windowTitle()));
}
