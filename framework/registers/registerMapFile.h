#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

#include "framework/registers/registerMap_t.h"

// Reading a register description (the register subset of IP-XACT) and finding a card's.

struct registerMapRefusal_t
{
    QString file;
    qint64 line = 0;
    qint64 column = 0;
    QString reason;

    QString text() const; // the warning the program shows
};

struct registerMapResult_t
{
    std::optional<registerMap_t> map;
    std::optional<registerMapRefusal_t> refusal; // set when a file was found but refused
};

registerMapResult_t readRegisterMap(const QString &path);
registerMapResult_t parseRegisterMap(const QByteArray &xml, const QString &file);

// The folders looked in, in order: those of HX_REGISTER_MAPS, the user's data folder, then the
// descriptions installed with the programs.
QStringList registerMapFolders();
QString registerMapFileName(quint16 cardId); // as the tab shows the id: "1001.xml", "A12.xml"
registerMapResult_t registerMapFor(quint16 cardId);
