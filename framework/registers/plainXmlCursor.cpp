/*
 * Walks one XML element in a single forward pass over borrowed bytes, moving the offset d_at and
 * keeping the open elements on the stack d_open. nextChild steps to a child's start tag or past
 * the current element's end tag; a child it finds has to be consumed by readText, skipElement or
 * further nextChild calls before its parent goes on. Text on both paths is checked by
 * readCharacters, which jumps over plain ASCII and decodes only pieces that need it. Whatever
 * cannot be read sets d_doubted, and nextChild and readText then read no further, so false from
 * nextChild means either an end or a stop.
 */
#include "framework/registers/plainXmlCursor.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cstring>

namespace {

using std::string_view;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// What a byte may be, looked up rather than worked out at each of millions of characters.
enum characterClass : unsigned char { notInName = 0, inName = 1, startsName = 2, plainText = 4 };

constexpr std::array<unsigned char, 256> characterClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool name = letter || (c >= '0' && c <= '9') || c == '-' || c == '.';
        // What character data holds as it is: ASCII from the space on but for '&', '<' and ']'.
        const bool plain = c >= 0x20 && c < 0x80 && c != '&' && c != '<' && c != ']';
        // A letter carries startsName without inName, so isNameChar has to test both bits. The
        // colon belongs to no name class: nameAt handles it by itself.
        classes[size_t(c)] = (letter ? startsName
                              : name ? inName
                                     : notInName)
                             | (plain ? plainText : 0);
    }
    return classes;
}();

unsigned char classOf(char c)
{
    // A plain char may be signed; without the cast a byte from 0x80 on could become a huge index.
    return characterClasses[static_cast<unsigned char>(c)];
}

bool isPlainCharacter(char c)
{
    return classOf(c) & plainText;
}

// Where from `at` on the first byte stands that character data does not hold as it is, eight
// bytes at a time while none does: most text is plain ASCII.
size_t plainUpTo(string_view text, size_t at)
{
    constexpr quint64 ones = 0x0101010101010101u;
    constexpr quint64 highs = 0x8080808080808080u;
    const auto hasZeroByte = [](quint64 word) { return (word - ones) & ~word & highs; };
    const auto hasByte = [&](quint64 word, unsigned char c) {
        // XOR turns a byte equal to c into zero, and hasZeroByte then finds it by the borrow into
        // its high bit.
        return hasZeroByte(word ^ (ones * c));
    };
    for (; at + 8 <= text.size(); at += 8) {
        quint64 word;
        std::memcpy(&word, text.data() + at, sizeof word);
        // Bytes from 0x80 on first: the test for those below the space holds only without them.
        if ((word & highs) || ((word - ones * 0x20) & ~word & highs) || hasByte(word, '&')
            || hasByte(word, '<') || hasByte(word, ']'))
            break;
    }
    // Finds the exact byte in the word that broke the loop, or goes through a tail shorter than
    // eight bytes. For "abcdefg&" the first word breaks at once and this loop stops at 7.
    while (at < text.size() && isPlainCharacter(text[at]))
        ++at;
    return at;
}

bool isNameStart(char c)
{
    return classOf(c) & startsName;
}

bool isNameChar(char c)
{
    return classOf(c) & (startsName | inName);
}

bool isXmlChar(char32_t c)
{
    // Leaves out the surrogates, 0xFFFE, 0xFFFF and the control characters other than tab, line
    // feed and carriage return.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
           || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Whether QString::simplified would give the text as it is.
bool isSimplified(QStringView text)
{
    if (text.isEmpty())
        return true;
    if (text.front() == u' ' || text.back() == u' ')
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c > u' ' && c < 0x80)
            continue;
        // The last character is known not to be a space, so text[i + 1] exists here. A character
        // beyond ASCII also gives false, since it may be a space that simplified replaces; that
        // costs a call, not a wrong text.
        if (c != u' ' || text[i + 1] == u' ')
            return false;
    }
    return true;
}

bool sameName(string_view name, QLatin1StringView other)
{
    return name == string_view(other.data(), size_t(other.size()));
}

// The character an entity or character reference (the text between '&' and ';') stands for;
// 0 for none XML allows.
char32_t referenced(string_view reference)
{
    if (reference == "lt")
        return '<';
    if (reference == "gt")
        return '>';
    if (reference == "amp")
        return '&';
    if (reference == "quot")
        return '"';
    if (reference == "apos")
        return '\'';
    if (!reference.starts_with('#') || reference.size() < 2)
        return 0;
    const bool hex = reference[1] == 'x';
    const string_view digits = reference.substr(hex ? 2 : 1);
    // Eight digits at most keep the code within 32 bits: the largest are 0xFFFFFFFF and 99999999.
    // A longer reference is refused even if its leading digits are zeros.
    if (digits.empty() || digits.size() > 8)
        return 0;
    char32_t code = 0;
    for (const char c : digits) {
        const int digit = c >= '0' && c <= '9'          ? c - '0'
                          : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                        : -1;
        if (digit < 0)
            return 0;
        // "#x41" gives 4, then 4 * 16 + 1 = 65, the letter A; "#65" gives the same by tens.
        code = code * (hex ? 16 : 10) + char32_t(digit);
    }
    return isXmlChar(code) ? code : 0;
}

// Whether the text, which holds bytes beyond ASCII, is UTF-8 of characters XML allows.
bool isXmlUtf8(string_view text, QString *decoded)
{
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a next
    // call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString characters = decoder(QByteArrayView(text.data(), qsizetype(text.size())));
    if (decoder.hasError())
        return false;
    // Control characters were refused by readCharacters already, so only U+FFFE and U+FFFF are
    // left to find. Surrogate halves of characters beyond them lie lower and pass.
    for (const QChar c : std::as_const(characters)) {
        if (c.unicode() >= 0xFFFE)
            return false;
    }
    if (decoded)
        decoded->append(characters);
    return true;
}

// A piece of character data free of references, checked as UTF-8 where it holds bytes beyond
// ASCII, appended to `to` where given.
bool appendPiece(string_view text, bool beyondAscii, QString *to)
{
    if (beyondAscii)
        return isXmlUtf8(text, to);
    if (to && !text.empty())
        to->append(QLatin1StringView(text.data(), qsizetype(text.size())));
    return true;
}

} // namespace

// Keeps a view of the text and references to both lists, so all three must outlive the cursor.
plainXmlCursor::plainXmlCursor(string_view element, const QList<QByteArray> &ipxactPrefixes,
                               const QList<QByteArray> &otherPrefixes)
    : d_text(element), d_ipxactPrefixes(ipxactPrefixes), d_otherPrefixes(otherPrefixes)
{ }

bool plainXmlCursor::atEnd() const
{
    // An empty stack alone is not enough, as it is empty before the root too. White space after
    // the root's end tag leaves d_at short of the size.
    return !d_doubted && d_open.empty() && d_rootRead && d_at == d_text.size();
}

bool plainXmlCursor::doubt()
{
    // Nothing here clears the flag again. Returning false lets a caller set it and fail in one
    // statement.
    d_doubted = true;
    return false;
}

// An element written <name/> ends with its start tag: what comes next is its end.
bool plainXmlCursor::endSelfClosed()
{
    if (!d_selfClosed)
        return false;
    // Reset at once, so that the next call works on the parent and does not close that as well.
    d_selfClosed = false;
    d_open.pop_back();
    return true;
}

bool plainXmlCursor::nextChild()
{
    if (d_doubted || endSelfClosed())
        return false;
    while (true) {
        const size_t open = tagFrom(d_at);
        const string_view text = d_text.substr(d_at, open - d_at);
        // Outside the root not even white space may stand. Inside an element the text between
        // children is checked and then dropped.
        if (d_open.empty() ? !text.empty() : !readCharacters(text, nullptr))
            return doubt();
        if (open == string_view::npos) {
            d_at = d_text.size();
            // Running out of tags is a plain end only with no element open; otherwise an end tag
            // is lacking.
            return d_open.empty() ? false : doubt();
        }
        d_at = open;
        const char next = open + 1 < d_text.size() ? d_text[open + 1] : '\0';
        if (next == '!') {
            if (!skipComment())
                return doubt();
        } else if (next == '?') {
            return doubt();
        } else if (next == '/') {
            return readEndTag() ? false : doubt();
        } else {
            return readStartTag() || doubt();
        }
    }
}

bool plainXmlCursor::readStartTag()
{
    // A second element after the root is refused.
    if (d_open.empty() && d_rootRead)
        return false;
    ++d_at;
    const string_view name = nameAt();
    if (name.empty())
        return false;
    const size_t colon = name.find(':');
    const string_view prefix = colon == string_view::npos ? string_view{} : name.substr(0, colon);
    const bool ipxact = bound(prefix, d_ipxactPrefixes);
    // An unprefixed name outside the IP-XACT namespace is accepted and marked as foreign, while an
    // unknown prefix is refused.
    if (!ipxact && !prefix.empty() && !bound(prefix, d_otherPrefixes))
        return false;
    if (!readAttributes())
        return false;
    d_open.push_back({name, colon == string_view::npos ? name : name.substr(colon + 1), ipxact});
    d_rootRead = true;
    return true;
}

bool plainXmlCursor::readEndTag()
{
    if (d_open.empty())
        return false;
    // The expected name is compared in place instead of parsing one. With "reg" open, "</regs>"
    // matches the name but then fails on the 's' where '>' must stand.
    const string_view name = d_open.back().name;
    d_at += 2;
    if (d_text.substr(d_at, name.size()) != name)
        return false;
    d_at += name.size();
    skipSpace();
    if (d_at >= d_text.size() || d_text[d_at] != '>')
        return false;
    ++d_at;
    d_open.pop_back();
    return true;
}

// Attributes of plain names (no namespace declarations), their values free of references.
bool plainXmlCursor::readAttributes()
{
    d_attributes.clear();
    while (true) {
        const size_t before = d_at;
        skipSpace();
        if (d_at >= d_text.size())
            return false;
        if (d_text[d_at] == '>' || d_text.substr(d_at).starts_with("/>")) {
            d_selfClosed = d_text[d_at] == '/';
            d_at += d_selfClosed ? 2 : 1;
            return true;
        }
        // An attribute has to follow white space: in a="1"b="2" nothing is skipped before b, so
        // the name stays empty and the tag is refused.
        const string_view name = d_at > before ? nameAt() : string_view{};
        if (name.empty() || name.find(':') != string_view::npos || name == "xmlns"
            || std::find(d_attributes.cbegin(), d_attributes.cend(), name) != d_attributes.cend())
            return false;
        d_attributes.push_back(name);
        skipSpace();
        if (d_at >= d_text.size() || d_text[d_at] != '=')
            return false;
        ++d_at;
        skipSpace();
        const char quote = d_at < d_text.size() ? d_text[d_at] : '\0';
        const size_t end =
            quote == '"' || quote == '\'' ? d_text.find(quote, d_at + 1) : string_view::npos;
        if (end == string_view::npos)
            return false;
        const string_view value = d_text.substr(d_at + 1, end - d_at - 1);
        // The value itself is not kept, only checked as character data, so "]]>" is refused here
        // as well.
        if (value.find_first_of("<&") != string_view::npos || !readCharacters(value, nullptr))
            return false;
        d_at = end + 1;
    }
}

// A comment of ASCII text.
bool plainXmlCursor::skipComment()
{
    if (!d_text.substr(d_at).starts_with("<!--"))
        return false;
    const size_t end = d_text.find("--", d_at + 4);
    // The first "--" must be the closing one, since XML allows none inside a comment: "<!-- a -- b
    // -->" is refused.
    if (end == string_view::npos || end + 2 >= d_text.size() || d_text[end + 2] != '>')
        return false;
    for (size_t i = d_at + 4; i < end; ++i) {
        const auto c = static_cast<unsigned char>(d_text[i]);
        if (c >= 0x80 || (c < 0x20 && !isSpace(char(c))))
            return false;
    }
    d_at = end + 3;
    return true;
}

// Checks character data, and appends what it stands for to `to` where given.
bool plainXmlCursor::readCharacters(string_view text, QString *to)
{
    bool beyondAscii = false;
    size_t copied = 0;
    const size_t size = text.size();
    for (size_t i = 0; i < size; ++i) {
        // Lands on a byte that needs a decision; the loop's own step then passes it.
        i = plainUpTo(text, i);
        if (i == size)
            break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            beyondAscii = true;
        } else if (c == ']') {
            if (text.substr(i).starts_with("]]>"))
                return false;
        } else if (c == '&') {
            const size_t end = text.find(';', i + 1);
            const char32_t character =
                end == string_view::npos ? 0 : referenced(text.substr(i + 1, end - i - 1));
            // The piece before the reference goes out first to keep the order. Cutting at '&'
            // never splits a UTF-8 sequence, whose bytes all lie from 0x80 on. In "a&lt;b" this
            // appends "a", then '<', and "b" follows after the loop.
            if (character == 0 || !appendPiece(text.substr(copied, i - copied), beyondAscii, to))
                return false;
            // A character above 0xFFFF is appended as two UTF-16 units.
            if (to)
                to->append(QStringView(QChar::fromUcs4(character)));
            beyondAscii = false;
            copied = end + 1;
            i = end;
        } else if (!isSpace(char(c))) {
            return false;
        }
    }
    return appendPiece(text.substr(copied), beyondAscii, to);
}

// An ASCII name with at most one colon, inside it; a second one ends it where no name may end.
string_view plainXmlCursor::nameAt()
{
    const char *const start = d_text.data() + d_at;
    const char *const end = d_text.data() + d_text.size();
    if (start == end || !isNameStart(*start))
        return {};
    const char *colon = nullptr;
    const char *past = start + 1;
    for (; past != end; ++past) {
        if (isNameChar(*past))
            continue;
        if (*past != ':' || colon)
            break;
        colon = past;
    }
    // Refuses "a:" and "a:1", leaving d_at where it was. "a:b:c" yields "a:b", and the callers
    // then fail on the colon after it.
    if (colon && (colon + 1 == past || !isNameStart(colon[1])))
        return {};
    d_at += size_t(past - start);
    return {start, size_t(past - start)};
}

bool plainXmlCursor::bound(string_view prefix, const QList<QByteArray> &prefixes) const
{
    return std::any_of(prefixes.cbegin(), prefixes.cend(), [&](const QByteArray &declared) {
        // The sizes are compared first because std::equal reads as many bytes from declared as
        // prefix has. An empty prefix matches the entry for the default namespace.
        return size_t(declared.size()) == prefix.size()
               && std::equal(prefix.cbegin(), prefix.cend(), declared.cbegin());
    });
}

// The next '<' from `at` on, where elements mostly follow one another with nothing between them.
size_t plainXmlCursor::tagFrom(size_t at) const
{
    return at < d_text.size() && d_text[at] == '<' ? at : d_text.find('<', at);
}

void plainXmlCursor::skipSpace()
{
    while (d_at < d_text.size() && isSpace(d_text[d_at]))
        ++d_at;
}

// Compares without building a QString, which suffices because nameAt lets only ASCII through. An
// element of another namespace never matches, whatever its local name.
bool plainXmlCursor::is(QStringView localName) const
{
    if (d_open.empty() || !d_open.back().ipxact)
        return false;
    const string_view local = d_open.back().local;
    if (qsizetype(local.size()) != localName.size())
        return false;
    for (size_t i = 0; i < local.size(); ++i) {
        if (localName[qsizetype(i)] != QLatin1Char(local[i]))
            return false;
    }
    return true;
}

// Empty when no element is open, as is qualifiedName.
QString plainXmlCursor::localName() const
{
    const string_view local = d_open.empty() ? string_view{} : d_open.back().local;
    return QString::fromLatin1(local.data(), qsizetype(local.size()));
}

QString plainXmlCursor::qualifiedName() const
{
    const string_view name = d_open.empty() ? string_view{} : d_open.back().name;
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Answers for the start tag read last, so ask before moving on to a child, whose attributes
// replace these.
bool plainXmlCursor::hasAttribute(QLatin1StringView qualifiedName) const
{
    return std::any_of(d_attributes.cbegin(), d_attributes.cend(),
                       [&](string_view name) { return sameName(name, qualifiedName); });
}

// Consumes the end tag too, so the parent is current afterwards. If the reading fails midway, the
// text may hold the part read so far.
void plainXmlCursor::readText(QString &text)
{
    text.resize(0);
    if (d_doubted || endSelfClosed())
        return;
    if (!readTextToEndTag(text))
        doubt();
    else if (!isSimplified(text))
        text = std::move(text).simplified();
}

// As QXmlStreamReader reads an element's text: comments are passed over, and a child element is
// an error (here: left to it).
bool plainXmlCursor::readTextToEndTag(QString &text)
{
    while (true) {
        const size_t open = tagFrom(d_at);
        // Appends to what is there, so text on both sides of a comment joins: "ab<!--x-->cd" gives
        // "abcd".
        if (open == string_view::npos || !readCharacters(d_text.substr(d_at, open - d_at), &text))
            return false;
        d_at = open;
        if (!d_text.substr(open).starts_with("<!--"))
            return d_text.substr(open).starts_with("</") && readEndTag();
        if (!skipComment())
            return false;
    }
}

// Each call ends when nextChild has read its own element's end, leaving the parent current. After
// a doubt nextChild gives false at every level, so the whole recursion unwinds.
void plainXmlCursor::skipElement()
{
    while (nextChild())
        skipElement();
}
