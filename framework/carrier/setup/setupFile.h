#pragma once

#include <QByteArray>
#include <QString>

#include "framework/carrier/setup/benchSetup.h"

// A setup as the file holds it: JSON, with "format" naming it a front panel setup and "version"
// the layout (README, "Setups").
QByteArray setupJson(const benchSetup &setup);

// Reads the whole text before it gives anything: a text that is no JSON, no setup, a newer
// version or holds a value out of place leaves `setup` as it was and says why in `error`.
bool readSetup(const QByteArray &json, benchSetup *setup, QString *error);

// Writes the whole file or leaves the one that was there (through a QSaveFile; a symlink is written
// through, a folder, FIFO or device refused).
bool saveSetupFile(const QString &path, const benchSetup &setup, QString *error);
bool openSetupFile(const QString &path, benchSetup *setup, QString *error);
