#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

// One CSV record as RFC 4180 writes it: the fields joined by commas, each field that holds a comma,
// a double quote, CR or LF in double quotes with its double quotes doubled, ended by CRLF.
QString csvLine(const QStringList &fields);

// Appends one field of such a record, quoted as csvLine quotes it (the comma between fields is the
// caller's).
void appendCsvField(std::string &line, std::string_view field);

// The records of an RFC 4180 text: fields split at commas; a field in double quotes may hold
// commas, line breaks and doubled double quotes; records end with CRLF (a bare LF is taken too).
// A malformed text (a quote inside an unquoted field, text after a closing quote, an unclosed
// quote) sets `error` and gives the records before the fault.
QList<QStringList> readCsv(const QString &text, QString *error = nullptr);
