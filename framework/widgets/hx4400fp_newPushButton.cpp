/*
 * Opens the format menu on a context-menu request when one is set, running it at the mouse pointer
 * until it closes. Other events, and requests without a menu, go to QPushButton.
 */
#include "framework/widgets/hx4400fp_newPushButton.h"

#include <QCursor>
#include <QEvent>
#include <QMenu>

hx4400fp_newPushButton::hx4400fp_newPushButton(QWidget *parent) : QPushButton(parent)
{ }

void hx4400fp_newPushButton::setFormatMenu(QMenu *menu)
{
    d_menu = menu;
}

QMenu *hx4400fp_newPushButton::formatMenu() const
{
    return d_menu;
}

bool hx4400fp_newPushButton::event(QEvent *event)
{
    if (d_menu && event->type() == QEvent::ContextMenu) {
        // Accepting the event and returning true end its handling here, so the parent widget does
        // not get the request too.
        event->accept();
        d_menu->exec(QCursor::pos());
        return true;
    }
    return QPushButton::event(event);
}
