#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The records of an RFC 4180 text: fields split at commas; a field in double quotes may hold
// commas, line breaks and doubled double quotes; records end with CRLF (a bare LF is taken too).
// A malformed text (a quote inside an unquoted field, text after a closing quote, an unclosed
// quote) sets `error` and gives the records before the fault.
QList<QStringList> readCsv(const QString &text, QString *error = nullptr);
