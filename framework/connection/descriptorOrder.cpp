/*
 * Sorts instrument descriptors so that the numbers in them count by value, not by character: ASRL9
 * comes before ASRL10. Each comparison splits both texts afresh into a leading word and up to five
 * numbers, and the word decides whether numbers or the plain text settle the order. The sort moves
 * positions only, and its bottom-up merge keeps equal descriptors in their given order.
 */
#include "framework/connection/descriptorOrder.h"

#include <QStringView>
#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace {
// A decimal number as its digits without leading zeros; empty is 0 (also when it was not read).
using decimalDigits = QStringView;

struct descriptorItems
{
    QStringView word;
    std::array<decimalDigits, 5> numbers; // board, then A1 to A4
};

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool readWord(QStringView text, qsizetype &pos, QStringView &word)
{
    const qsizetype start = pos;
    while (pos < text.size() && isAsciiLetter(text[pos]))
        ++pos;
    word = text.mid(start, pos - start);
    return pos > start;
}

// Leading zeros are dropped from `number`, so "007" gives "7", and "0" gives an empty view yet
// still returns true; false means that no digit stood at `pos`.
bool readNumber(QStringView text, qsizetype &pos, decimalDigits &number)
{
    const qsizetype start = pos;
    while (pos < text.size() && isAsciiDigit(text[pos]))
        ++pos;
    qsizetype significant = start;
    while (significant < pos && text[significant] == QLatin1Char('0'))
        ++significant;
    number = text.mid(significant, pos - significant);
    return pos > start;
}

bool readLiteral(QStringView text, qsizetype &pos, QLatin1StringView literal)
{
    if (!text.mid(pos).startsWith(literal))
        return false;
    pos += literal.size();
    return true;
}

// Stops at the first item that does not fit and leaves the later numbers empty, which compare as
// 0. The views point into `text`, which must outlive them.
descriptorItems readItems(QStringView text)
{
    descriptorItems items;
    qsizetype pos = 0;
    if (!readWord(text, pos, items.word) || !readNumber(text, pos, items.numbers[0])
        || !readLiteral(text, pos, QLatin1StringView("::")))
        return items;
    for (std::size_t i = 1; i < items.numbers.size(); ++i) {
        if (i > 1 && !readLiteral(text, pos, QLatin1StringView(".")))
            break;
        if (!readNumber(text, pos, items.numbers[i]))
            break;
    }
    return items;
}

int compareNumbers(decimalDigits a, decimalDigits b)
{
    // With no leading zeros the longer number is the larger, so "10" follows "9"; nothing is
    // converted, so no length overflows.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

bool isWord(QStringView word, QLatin1StringView name)
{
    return word.compare(name, Qt::CaseInsensitive) == 0;
}

bool comparesByBoardOnly(QStringView word)
{
    static const QLatin1StringView words[] = {
        QLatin1StringView("VXI"),       QLatin1StringView("GPIB"), QLatin1StringView("SOCKET"),
        QLatin1StringView("BACKPLANE"), QLatin1StringView("PXI"),  QLatin1StringView("ASRL")};
    return std::any_of(std::begin(words), std::end(words),
                       [word](QLatin1StringView name) { return isWord(word, name); });
}

bool numbersLessThan(const descriptorItems &a, const descriptorItems &b)
{
    for (std::size_t i = 0; i < a.numbers.size(); ++i) {
        const int order = compareNumbers(a.numbers[i], b.numbers[i]);
        if (order != 0)
            return order < 0;
    }
    return false;
}

void mergeRuns(const std::vector<qsizetype> &from, std::vector<qsizetype> &to, std::size_t begin,
               std::size_t middle, std::size_t end, const QStringList &descriptors)
{
    std::size_t left = begin;
    std::size_t right = middle;
    std::size_t out = begin;
    while (left < middle && right < end) {
        // The right entry goes first only when strictly less, which keeps ties in their given
        // order.
        const bool rightFirst =
            descriptorLessThan(descriptors[from[right]], descriptors[from[left]]);
        to[out++] = rightFirst ? from[right++] : from[left++];
    }
    std::copy(from.begin() + left, from.begin() + middle, to.begin() + out);
    std::copy(from.begin() + right, from.begin() + end, to.begin() + out + (middle - left));
}
} // namespace

// Not a strict weak ordering across words: ASRL2 < VXI0 and VXI0 < asrl1 as plain text, yet asrl1
// < ASRL2 by board. std::sort requires one; the merge stays within its bounds whatever this
// answers.
bool descriptorLessThan(const QString &a, const QString &b)
{
    const descriptorItems itemsA = readItems(a);
    const descriptorItems itemsB = readItems(b);
    if (itemsA.word.compare(itemsB.word, Qt::CaseInsensitive) == 0) {
        if (isWord(itemsA.word, QLatin1StringView("TCPIP")))
            return numbersLessThan(itemsA, itemsB);
        if (comparesByBoardOnly(itemsA.word))
            return compareNumbers(itemsA.numbers[0], itemsB.numbers[0]) < 0;
    }
    return a < b;
}

QList<qsizetype> sortedDescriptorOrder(const QStringList &descriptors)
{
    const std::size_t count = std::size_t(descriptors.size());
    std::vector<qsizetype> order(count);
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::vector<qsizetype> merged(count);
    for (std::size_t width = 1; width < count; width *= 2) {
        for (std::size_t begin = 0; begin < count; begin += 2 * width) {
            // Clamping leaves a last run without a partner an empty right half, so it is copied
            // unchanged; it must still reach `merged`, which becomes `order` after the pass.
            const std::size_t middle = std::min(begin + width, count);
            const std::size_t end = std::min(begin + 2 * width, count);
            mergeRuns(order, merged, begin, middle, end, descriptors);
        }
        order.swap(merged);
    }
    return QList<qsizetype>(order.begin(), order.end());
}
