#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "framework/registers/registerAccess.h"
#include "framework/registers/registerField_t.h"

// One register of a function card: where it is and what its bits mean.
struct cardRegister_t
{
    QString name;
    QString description;
    quint32 offset =
        0; // the address the card tab takes: the block's base plus the register's offset
    unsigned size = 16; // bits: 16, 32 or 64
    registerAccess access = registerAccess::readWrite;
    std::optional<quint64> reset;
    quint64 resetMask = ~quint64{0}; // the bits the reset value gives
    QList<registerField_t> fields;   // in bit order
};
