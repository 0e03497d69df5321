#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include "framework/registers/cardRegister_t.h"

// The registers of one function card, in offset order.
struct registerMap_t
{
    QString name; // the component's
    QString description;
    QString file; // where it was read from
    QList<cardRegister_t> registers;

    const cardRegister_t *at(quint32 offset) const; // the register at that address, if any
    const cardRegister_t *named(const QString &name) const;
};
