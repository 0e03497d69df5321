#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "framework/registers/enumeratedValue_t.h"
#include "framework/registers/registerAccess.h"

// One bit field of a register, as its description gives it.
struct registerField_t
{
    QString name;
    QString description;
    unsigned bitOffset = 0; // from bit 0 of the register
    unsigned bitWidth = 1;
    registerAccess access = registerAccess::readWrite; // the register's when the field names none
    modifiedWriteValue modifiedWrite = modifiedWriteValue::none;
    readActionValue readAction = readActionValue::none;
    std::optional<quint64> reset; // the field's bits, shifted down to bit 0
    QList<enumeratedValue_t> values;

    quint64 mask() const; // the field's bits in place in the register
    quint64 extract(quint64 registerValue) const;
    quint64 insert(quint64 registerValue, quint64 fieldValue) const;
    const enumeratedValue_t *valueNamed(const QString &name) const;
    const enumeratedValue_t *nameOf(quint64 fieldValue) const;
};
