/*
 * Turns the first elements of a FIFO buffer into CSV text or little-endian bytes, and such files
 * back into elements. The file name's extension picks the form both ways. Loading gathers the
 * elements in a separate result and hands them to the buffer in one step once no error is left.
 * CSV lines come from a chunked reader and go through a quick parser for the form that saving
 * writes; a line it declines goes to a slower one that is more lenient and words the errors.
 */
#include "framework/carrier/workbench/fifoBufferFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

#include "framework/carrier/workbench/fifoBuffer.h"
#include "framework/carrier/workbench/fifoElementBytes.h"
#include "framework/trace/wholeFile.h"

namespace {

// Far more than 65536 lines of 64 binary digits need.
constexpr qint64 largestFile = 16 * 1024 * 1024;
// Longer than any line of a buffer file: an index and 64 binary digits with their prefix, and
// blanks around them.
constexpr int longestLine = 256;

// The dot belongs to the comparison: "a.CSV" ends with the csv extension, "acsv" does not.
bool endsWithExtension(const QString &path, fifoBufferFile::Form form)
{
    return path.endsWith(u'.' + fifoBufferFile::extension(form), Qt::CaseInsensitive);
}

QString lineError(int line, const QString &fault)
{
    return fifoBufferFile::tr("line %1: %2").arg(line).arg(fault);
}

QString tooMany(int capacity)
{
    return fifoBufferFile::tr("the buffer holds at most %1 elements").arg(capacity);
}

// How a file writes its values: all in the format its header names, or, under the plain header,
// each in the base its prefix says.
struct csvValues
{
    bool prefixed = false;
    fifoElementFormat format = fifoElementFormat::hexadecimal;

    fifoParsedElement parse(QByteArrayView text, int width) const
    {
        return prefixed ? parsePrefixedElement(text, width) : parseElement(text, width, format);
    }
    QString name() const
    {
        return prefixed ? fifoBufferFile::tr("decimal, 0x hexadecimal or 0b binary")
                        : formatName(format);
    }
};

// The header's width and format, or an error.
QString readHeader(QByteArrayView line, int width, csvValues *values)
{
    // The plain header says nothing of a width, so there is none to compare with the buffer's;
    // whether a value fits is then found value by value.
    values->prefixed = line == "index,value";
    if (values->prefixed)
        return {};
    static const QRegularExpression header(QStringLiteral("^index,value \\((\\d+)-bit (\\w+)\\)$"));
    const QRegularExpressionMatch match = header.match(QString::fromLatin1(line));
    if (!match.hasMatch() || !formatNamed(match.capturedView(2), &values->format))
        return lineError(
            1, fifoBufferFile::tr("the header is neither \"%1\" nor \"index,value\"")
                   .arg(fifoBufferFile::csvHeader(width, fifoElementFormat::hexadecimal)));
    // A number too long for an int converts to 0 and is refused here as a width that differs.
    if (match.captured(1).toInt() != width)
        return lineError(
            1, fifoBufferFile::tr("the file holds %1-bit elements, the buffer %2-bit ones")
                   .arg(match.captured(1))
                   .arg(width));
    return {};
}

// The index as digits alone, the way a saved file writes it, without a detour through the locale;
// anything else as QByteArray reads a number.
int readIndex(QByteArrayView text, bool *read)
{
    int index = 0;
    const char *const end = text.data() + text.size();
    // The digits must reach the end of the text to count as read; a blank or a plus sign before
    // them stops from_chars and leaves the text to the more lenient toInt.
    const auto [stop, fault] = std::from_chars(text.data(), end, index);
    *read = !text.isEmpty() && stop == end && fault == std::errc();
    return *read ? index : text.toInt(read);
}

// A line as a saved file writes it: the index's digits, the comma and a value, read in one pass
// that the comma ends. False leaves the line to readElement, which names its fault.
bool readWrittenElement(QByteArrayView line, int expectedIndex, int width, const csvValues &values,
                        qint64 *value)
{
    const char *const end = line.data() + line.size();
    int index = 0;
    const auto [comma, fault] = std::from_chars(line.data(), end, index);
    // The end is tested before the character is looked at, as a line of digits alone leaves
    // nothing to dereference. For "7,0x1F" from_chars stops at the comma with index 7, and the
    // value starts one character later.
    if (comma == end || *comma != ',' || fault != std::errc() || index != expectedIndex)
        return false;
    const fifoParsedElement parsed = values.parse(QByteArrayView(comma + 1, end), width);
    *value = parsed.value;
    return parsed.outcome == fifoParsedElement::valid;
}

// The line's element, or why it is none, in the order a reader meets the faults.
QString readElement(QByteArrayView line, int lineNumber, int expectedIndex, int width,
                    const csvValues &values, qint64 *value)
{
    const std::string_view text(line.data(), std::size_t(line.size()));
    const std::size_t comma = text.find(',');
    // Exactly one comma is accepted, so the rest of the line after it is the value as a whole.
    if (comma == text.npos || text.find(',', comma + 1) != text.npos)
        return lineError(lineNumber, fifoBufferFile::tr("expected an index and a value"));
    bool indexRead = false;
    const int index = readIndex(line.first(qsizetype(comma)), &indexRead);
    if (!indexRead || index != expectedIndex)
        return lineError(lineNumber, fifoBufferFile::tr("the index must be %1").arg(expectedIndex));
    const QByteArrayView field = line.sliced(qsizetype(comma) + 1);
    const fifoParsedElement parsed = values.parse(field, width);
    if (parsed.outcome == fifoParsedElement::malformed)
        return lineError(lineNumber, fifoBufferFile::tr("\"%1\" is not a %2 value")
                                         .arg(QString::fromLatin1(field), values.name()));
    if (parsed.outcome == fifoParsedElement::outOfRange)
        return lineError(lineNumber, fifoBufferFile::tr("%1 does not fit in %2 bits")
                                         .arg(QString::fromLatin1(field))
                                         .arg(width));
    *value = parsed.value;
    return {};
}

// A file's lines one at a time, each without its line end, found in chunks read whole, so that a
// line costs no call into the file. A file that can seek is left just after the last line taken,
// as a reader of single lines leaves it.
class csvLines
{
public:
    enum Outcome { line, end, tooLong, failed };

    explicit csvLines(QIODevice &file) : d_file(file) { }
    ~csvLines()
    {
        // The device stands at the end of the last chunk, so the bytes not yet handed out are
        // taken back: after a chunk of 65536 bytes with 100 used, it returns from 65536 to 100.
        if (!d_file.isSequential())
            d_file.seek(d_file.pos() - (d_end - d_at));
    }
    csvLines(const csvLines &) = delete;
    csvLines &operator=(const csvLines &) = delete;

    Outcome next()
    {
        const char *lineEnd = nullptr;
        while (!(lineEnd = findLineEnd()) && !d_atEnd) {
            // The unread text fills the whole storage without a line end. Going on would ask the
            // file for zero bytes and take the answer for its end.
            if (d_at == d_text.data() && d_end == d_text.data() + d_text.size())
                return tooLong;
            readMore();
        }
        // Tested before the leftover text is used, so that a line cut short by a read error is not
        // given out as a whole one.
        if (d_failed)
            return failed;
        // A file ending in a line end gives no empty line after it, while a last line without one
        // is still given.
        if (d_at == d_end)
            return end;
        const char *const stop = lineEnd ? lineEnd : d_end;
        // The view points into the chunk storage, so current() holds good until the following
        // next(), which may move the text.
        d_line = QByteArrayView(d_at, stop);
        d_at = lineEnd ? lineEnd + 1 : d_end;
        if (d_line.endsWith('\r'))
            d_line.chop(1);
        // Measured without the line end: 256 characters pass, 257 do not.
        return d_line.size() > longestLine ? tooLong : line;
    }
    QByteArrayView current() const { return d_line; }

private:
    const char *findLineEnd() const
    {
        return static_cast<const char *>(std::memchr(d_at, '\n', std::size_t(d_end - d_at)));
    }
    // Keeps the unread rest at the front and fills the room after it.
    void readMore()
    {
        char *const text = d_text.data();
        const qsizetype kept = d_end - d_at;
        // The rest may overlap its new place, which memmove allows and memcpy does not.
        std::memmove(text, d_at, std::size_t(kept));
        const qint64 read = d_file.read(text + kept, qint64(d_text.size()) - kept);
        d_atEnd = read <= 0;
        d_failed = read < 0;
        d_at = text;
        d_end = text + kept + std::max<qint64>(read, 0);
    }

    static constexpr qsizetype chunk = 64 * 1024;

    QIODevice &d_file;
    // Declared before the two pointers, whose initial values are taken from it.
    std::vector<char> d_text = std::vector<char>(chunk);
    const char *d_at = d_text.data();
    const char *d_end = d_at;
    bool d_atEnd = false;
    bool d_failed = false;
    QByteArrayView d_line;
};

} // namespace

QString fifoBufferFile::extension(Form form)
{
    return form == csv ? QStringLiteral("csv") : QStringLiteral("bin");
}

fifoBufferFile::Form fifoBufferFile::formOf(const QString &path)
{
    return endsWithExtension(path, csv) ? csv : binary;
}

QString fifoBufferFile::withExtension(const QString &path, Form form)
{
    // A different extension is kept and added to: "a.bin" becomes "a.bin.csv" for CSV.
    return endsWithExtension(path, form) ? path : path + u'.' + extension(form);
}

QString fifoBufferFile::csvHeader(int width, fifoElementFormat format)
{
    // readHeader must be able to read this back, so the format's name has to be a single word that
    // formatNamed knows.
    return QStringLiteral("index,value (%1-bit %2)").arg(width).arg(formatName(format));
}

QByteArray fifoBufferFile::csvText(const fifoBuffer &buffer, int count, fifoElementFormat format)
{
    // An index of at most 10 digits, the comma, the value and CRLF.
    constexpr int longestElementLine = 10 + 1 + longestElementText + 2;
    const QByteArray header = csvHeader(buffer.width(), format).toLatin1() + "\r\n";
    // Room for the longest possible lines is taken once and cut to the written length at the end,
    // so the loop writes without checking for space. The count must not exceed the buffer's
    // elements, as element() does not check its index.
    QByteArray text(header.size() + qsizetype(count) * longestElementLine, Qt::Uninitialized);
    char *out = std::copy(header.begin(), header.end(), text.data());
    for (int i = 0; i < count; ++i) {
        // Ten digits hold the largest int, 2147483647, so this conversion cannot run out of room.
        out = std::to_chars(out, out + 10, i).ptr;
        *out++ = ',';
        out += formatElement(out, buffer.element(i), buffer.width(), format);
        *out++ = '\r';
        *out++ = '\n';
    }
    text.truncate(out - text.constData());
    return text;
}

QByteArray fifoBufferFile::binaryData(const fifoBuffer &buffer, int count)
{
    const int bytes = buffer.width() / 8;
    QByteArray data(qsizetype(count) * bytes, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        // In little-endian order the low bytes come first, so copying the first ones cuts the
        // value to the width: -2 at 16 bits is stored as FE FF.
        const quint64 little = qToLittleEndian(quint64(buffer.element(i)));
        std::memcpy(data.data() + qsizetype(i) * bytes, &little, bytes);
    }
    return data;
}

fifoBufferFile::loaded fifoBufferFile::fromCsv(QIODevice &file, int width, int capacity)
{
    csvLines lines(file);
    csvValues values;
    loaded result;
    // A line of an element is at least "0,0" and a line end.
    result.elements.reserve(qsizetype(std::clamp<qint64>(file.size() / 4, 0, capacity)));
    int number = 1;
    for (csvLines::Outcome read; result.error.isEmpty() && (read = lines.next()) != csvLines::end;
         ++number) {
        if (read == csvLines::failed)
            result.error = file.errorString();
        else if (read == csvLines::tooLong)
            result.error = lineError(number, tr("longer than %1 characters").arg(longestLine));
        else if (number == 1)
            result.error = readHeader(lines.current(), width, &values);
        else if (number - 1 > capacity)
            result.error = lineError(number, tooMany(capacity));
        else {
            qint64 value = 0;
            // Declining is not yet an error: an index with blanks around it, for example, fails
            // here and is accepted by readElement.
            if (!readWrittenElement(lines.current(), number - 2, width, values, &value))
                result.error =
                    readElement(lines.current(), number, number - 2, width, values, &value);
            // After a fault this adds a meaningless value, which goes when the list is cleared
            // below.
            result.elements.append(value);
        }
    }
    // The number is still 1 only if the first call met the end of the file; a header alone leaves
    // it at 2.
    if (result.error.isEmpty() && number == 1)
        result.error = lineError(1, tr("the header is missing"));
    else if (result.error.isEmpty() && result.elements.isEmpty())
        result.error = lineError(2, tr("the file holds no elements"));
    if (!result.error.isEmpty())
        result.elements.clear();
    return result;
}

fifoBufferFile::loaded fifoBufferFile::fromBinary(const QByteArray &data, int width, int capacity)
{
    const int bytes = width / 8;
    loaded result;
    // Ten bytes at 32 bits leave a remainder of 2 and are refused; no bytes at all would leave
    // none, hence the separate test.
    if (data.isEmpty() || data.size() % bytes != 0)
        result.error =
            tr("%1 bytes are no whole number of %2-bit elements").arg(data.size()).arg(width);
    else if (data.size() / bytes > capacity)
        result.error = tooMany(capacity);
    if (!result.error.isEmpty())
        return result;
    result.elements.reserve(data.size() / bytes);
    for (qsizetype at = 0; at < data.size(); at += bytes) {
        // Starts at zero because fewer than eight bytes may be copied in. FE FF at 16 bits gives
        // 0xFFFE, which the sign extension turns into -2.
        quint64 little = 0;
        std::memcpy(&little, data.constData() + at, bytes);
        result.elements.append(signExtended(qFromLittleEndian(little), width));
    }
    return result;
}

fifoBufferFile::loaded fifoBufferFile::fromBinaryFile(QIODevice &file, int width, int capacity)
{
    QByteArray data;
    // A read may return less than asked for, so it is repeated until nothing comes. Asking for one
    // byte beyond the limit ends the loop on a longer file without reading all of it.
    for (QByteArray part; data.size() <= largestFile
                          && !(part = file.read(largestFile + 1 - data.size())).isEmpty();)
        data += part;
    // Reading stopped below the limit although the file has more to give, which means a read
    // failed. Without this test the part read so far could pass as a complete, shorter file.
    if (!file.atEnd() && data.size() <= largestFile)
        return {file.errorString(), {}};
    return fromBinary(data, width, capacity);
}

QString fifoBufferFile::save(const QString &path, const fifoBuffer &buffer, int count,
                             fifoElementFormat format)
{
    // The format matters to CSV alone; binary data has no header, so its width must be known when
    // it is loaded.
    return saveWholeFile(path, formOf(path) == csv ? csvText(buffer, count, format)
                                                   : binaryData(buffer, count));
}

QString fifoBufferFile::load(const QString &path, fifoBuffer &buffer, int *count)
{
    QFile file(path);
    // Comes before opening, since opening a FIFO can block until a writer appears.
    if (!QFileInfo(path).isFile())
        return tr("not a file");
    if (file.size() > largestFile)
        return tr("the file is larger than %1 bytes").arg(largestFile);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const loaded result = formOf(path) == csv
                              ? fromCsv(file, buffer.width(), buffer.elements())
                              : fromBinaryFile(file, buffer.width(), buffer.elements());
    if (result.error.isEmpty()) {
        // The capacity was checked while reading, so no value is dropped here. Elements beyond the
        // loaded ones keep their values, and the count tells the caller how many are new.
        buffer.setElements(result.elements);
        *count = int(result.elements.size());
    }
    return result.error;
}
