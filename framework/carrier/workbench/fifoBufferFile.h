#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include "framework/carrier/workbench/fifoElementFormat.h"

class QIODevice;
class fifoBuffer;

// The buffer's elements as files: CSV (a header naming width and format, then one "index,value"
// line an element; or the plain header "index,value" over values that say their own base) or raw
// little-endian binary. Loading checks the whole file first and changes nothing when any of it is
// wrong; a CSV file is taken a line at a time, no further than its first wrong line.
class fifoBufferFile
{
    Q_DECLARE_TR_FUNCTIONS(fifoBufferFile)
public:
    enum Form { csv, binary };

    struct loaded
    {
        QString error; // empty when the elements are good
        QList<qint64> elements;
    };

    // "csv", "bin": the form's file name extension.
    static QString extension(Form form);
    // Chosen by the file name: ".csv" is CSV, anything else binary.
    static Form formOf(const QString &path);
    // The path, with the form's extension added unless it already ends with it.
    static QString withExtension(const QString &path, Form form);
    static QString csvHeader(int width, fifoElementFormat format);

    static QByteArray csvText(const fifoBuffer &buffer, int count, fifoElementFormat format);
    static QByteArray binaryData(const fifoBuffer &buffer, int count);
    static loaded fromCsv(QIODevice &file, int width, int capacity);
    static loaded fromBinary(const QByteArray &data, int width, int capacity);
    // The whole file, refused with the reason when it cannot be read to its end.
    static loaded fromBinaryFile(QIODevice &file, int width, int capacity);

    // Empty on success, else what went wrong; the buffer is untouched on failure.
    static QString save(const QString &path, const fifoBuffer &buffer, int count,
                        fifoElementFormat format);
    static QString load(const QString &path, fifoBuffer &buffer, int *count);
};
