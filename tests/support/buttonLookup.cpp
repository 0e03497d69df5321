/*
 * Searches nested widgets too; an '&' in the button's text has to be given as well.
 */
#include "tests/support/buttonLookup.h"

#include <QPushButton>

QPushButton *buttonWithText(const QWidget *parent, const QString &text)
{
    for (QPushButton *button : parent->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}
