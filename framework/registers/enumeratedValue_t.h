#pragma once

#include <QString>
#include <QtGlobal>

// A named value of a bit field.
struct enumeratedValue_t
{
    QString name;
    QString description;
    quint64 value = 0;
};
