#include "framework/widgets/controlHelp.h"

#include <QCoreApplication>
#include <QString>
#include <QWidget>

void setHelp(QWidget *widget, const QString &text)
{
    widget->setWhatsThis(text);
    widget->setToolTip(text);
}

void noteDemoMode(QWidget *control, bool demo)
{
    const QString note = QCoreApplication::translate("controlHelp", "Does nothing in demo mode");
    if (demo && !control->toolTip().endsWith(note))
        control->setToolTip(control->toolTip() + QLatin1Char('\n') + note);
}
