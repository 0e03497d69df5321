#include "framework/shell/desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void centerOnDesktop(QWidget *widget)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect desktop = screen->geometry();
    widget->move((desktop.width() - widget->width()) / 2,
                 (desktop.height() - widget->height()) / 2);
}
