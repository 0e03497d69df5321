#include "framework/carrier/workbench/fifoBufferFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>

#include "framework/carrier/workbench/fifoBuffer.h"
#include "framework/carrier/workbench/fifoElementBytes.h"

namespace {

// Far more than 65536 lines of 64 binary digits need.
constexpr qint64 largestFile = 16 * 1024 * 1024;

QString lineError(int line, const QString &fault)
{
    return fifoBufferFile::tr("line %1: %2").arg(line).arg(fault);
}

QString tooMany(int capacity)
{
    return fifoBufferFile::tr("the buffer holds at most %1 elements").arg(capacity);
}

// The header's width and format, or an error.
QString readHeader(QByteArrayView line, int width, fifoElementFormat *format)
{
    static const QRegularExpression header(QStringLiteral("^index,value \\((\\d+)-bit (\\w+)\\)$"));
    const QRegularExpressionMatch match = header.match(QString::fromLatin1(line));
    if (!match.hasMatch() || !formatNamed(match.capturedView(2), format))
        return lineError(
            1, fifoBufferFile::tr("the header is not \"%1\"")
                   .arg(fifoBufferFile::csvHeader(width, fifoElementFormat::hexadecimal)));
    if (match.captured(1).toInt() != width)
        return lineError(
            1, fifoBufferFile::tr("the file holds %1-bit elements, the buffer %2-bit ones")
                   .arg(match.captured(1))
                   .arg(width));
    return {};
}

QString readElement(QByteArrayView line, int lineNumber, int expectedIndex, int width,
                    fifoElementFormat format, qint64 *value)
{
    const qsizetype comma = line.indexOf(',');
    if (comma < 0 || line.indexOf(',', comma + 1) >= 0)
        return lineError(lineNumber, fifoBufferFile::tr("expected an index and a value"));
    bool indexRead = false;
    const int index = line.first(comma).toInt(&indexRead);
    if (!indexRead || index != expectedIndex)
        return lineError(lineNumber, fifoBufferFile::tr("the index must be %1").arg(expectedIndex));
    const QByteArrayView field = line.sliced(comma + 1);
    const fifoParsedElement parsed = parseElement(field, width, format);
    const QString text = QString::fromLatin1(field);
    if (parsed.outcome == fifoParsedElement::malformed)
        return lineError(
            lineNumber,
            fifoBufferFile::tr("\"%1\" is not a %2 value").arg(text, formatName(format)));
    if (parsed.outcome == fifoParsedElement::outOfRange)
        return lineError(lineNumber,
                         fifoBufferFile::tr("%1 does not fit in %2 bits").arg(text).arg(width));
    *value = parsed.value;
    return {};
}

QList<QByteArrayView> linesOf(const QByteArray &text)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype end; (end = text.indexOf('\n', start)) >= 0; start = end + 1)
        lines.append(QByteArrayView(text).sliced(start, end - start));
    if (start < text.size())
        lines.append(QByteArrayView(text).sliced(start));
    for (QByteArrayView &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

} // namespace

fifoBufferFile::Form fifoBufferFile::formOf(const QString &path)
{
    return path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? csv : binary;
}

QString fifoBufferFile::csvHeader(int width, fifoElementFormat format)
{
    return QStringLiteral("index,value (%1-bit %2)").arg(width).arg(formatName(format));
}

QByteArray fifoBufferFile::csvText(const fifoBuffer &buffer, int count, fifoElementFormat format)
{
    QByteArray text = csvHeader(buffer.width(), format).toLatin1() + "\r\n";
    text.reserve(text.size() + qsizetype(count) * (buffer.width() + 8));
    for (int i = 0; i < count; ++i) {
        text += QByteArray::number(i);
        text += ',';
        char element[longestElementText];
        text.append(element, formatElement(element, buffer.element(i), buffer.width(), format));
        text += "\r\n";
    }
    return text;
}

QByteArray fifoBufferFile::binaryData(const fifoBuffer &buffer, int count)
{
    const int bytes = buffer.width() / 8;
    QByteArray data(qsizetype(count) * bytes, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        const quint64 little = qToLittleEndian(quint64(buffer.element(i)));
        std::memcpy(data.data() + qsizetype(i) * bytes, &little, bytes);
    }
    return data;
}

fifoBufferFile::loaded fifoBufferFile::fromCsv(const QByteArray &text, int width, int capacity)
{
    const QList<QByteArrayView> lines = linesOf(text);
    fifoElementFormat format = fifoElementFormat::hexadecimal;
    loaded result;
    result.error = lines.isEmpty() ? lineError(1, tr("the header is missing"))
                                   : readHeader(lines[0], width, &format);
    for (int line = 1; line < lines.size() && result.error.isEmpty(); ++line) {
        if (line > capacity)
            result.error = lineError(line + 1, tooMany(capacity));
        qint64 value = 0;
        if (result.error.isEmpty())
            result.error = readElement(lines[line], line + 1, line - 1, width, format, &value);
        result.elements.append(value);
    }
    if (result.error.isEmpty() && result.elements.isEmpty())
        result.error = lineError(2, tr("the file holds no elements"));
    if (!result.error.isEmpty())
        result.elements.clear();
    return result;
}

fifoBufferFile::loaded fifoBufferFile::fromBinary(const QByteArray &data, int width, int capacity)
{
    const int bytes = width / 8;
    loaded result;
    if (data.isEmpty() || data.size() % bytes != 0)
        result.error =
            tr("%1 bytes are no whole number of %2-bit elements").arg(data.size()).arg(width);
    else if (data.size() / bytes > capacity)
        result.error = tooMany(capacity);
    if (!result.error.isEmpty())
        return result;
    result.elements.reserve(data.size() / bytes);
    for (qsizetype at = 0; at < data.size(); at += bytes) {
        quint64 little = 0;
        std::memcpy(&little, data.constData() + at, bytes);
        result.elements.append(signExtended(qFromLittleEndian(little), width));
    }
    return result;
}

QString fifoBufferFile::save(const QString &path, const fifoBuffer &buffer, int count,
                             fifoElementFormat format)
{
    const QByteArray contents =
        formOf(path) == csv ? csvText(buffer, count, format) : binaryData(buffer, count);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()
        || !file.commit())
        return file.errorString();
    return {};
}

QString fifoBufferFile::load(const QString &path, fifoBuffer &buffer, int *count)
{
    QFile file(path);
    if (!QFileInfo(path).isFile())
        return tr("not a file");
    if (file.size() > largestFile)
        return tr("the file is larger than %1 bytes").arg(largestFile);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QByteArray contents = file.read(largestFile + 1);
    const loaded result = formOf(path) == csv
                              ? fromCsv(contents, buffer.width(), buffer.elements())
                              : fromBinary(contents, buffer.width(), buffer.elements());
    if (result.error.isEmpty()) {
        buffer.setElements(result.elements);
        *count = int(result.elements.size());
    }
    return result.error;
}
