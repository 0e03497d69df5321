#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/triggers/triggerLine.h"
#include "framework/triggers/triggerRoute.h"

// What the user set on a panel, as a setup file keeps it: the carrier it was set on, each card
// tab's fields, the reference level, the routes connected and the handlers installed. Names are
// the texts the controls show (access modes, number formats, patterns); groups are numbers.
struct benchSetup
{
    // The newest file version this program writes and reads.
    static constexpr int version = 1;

    struct workbench
    {
        QString format;  // "hexadecimal", "decimal", "binary"
        QString pattern; // a pattern's name, "Ramp"
        QString value;   // the texts of Value / Start, Step and Seed, as typed
        QString step;
        QString seed;
    };

    struct card
    {
        int card = 1; // the slot, from 1
        int cardId = 0;
        QString registerMode; // an access mode's text; empty when the carrier offers none
        quint16 address = 0;
        quint64 value = 0; // the bits of the register width
        QString addressFormat;
        QString valueFormat;
        QString fifoMode;
        quint32 fifoPort = 0x1000;
        int words = 4096;
        QString elementFormat;
        std::optional<benchSetup::workbench> workbench; // only once the workbench was opened
    };

    int carrierModel = 0;
    QString resource;
    std::optional<double> reference;
    QList<card> cards;
    QList<triggerRoute> routes;
    QList<triggerLine> handlers; // the lines handlers were installed for
};
