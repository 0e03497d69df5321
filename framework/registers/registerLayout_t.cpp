#include "framework/registers/registerLayout_t.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>
#include <array>
#include <functional>

#include "framework/registers/ipxactNamespace.h"

namespace {

using std::string_view;

constexpr size_t npos = string_view::npos;

bool isNameEnd(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

// The prefixes the root binds, or false when the document does not open like a UTF-8 one. The
// parser is given the text a piece at a time: given it all, it would decode it all.
bool readPrefixes(const QByteArray &xml, registerLayout_t &layout)
{
    if (xml.left(4).contains('\0') || xml.startsWith("\xFE\xFF") || xml.startsWith("\xFF\xFE"))
        return false;
    constexpr qsizetype piece = 16 * 1024;
    QXmlStreamReader reader;
    qsizetype given = 0;
    while (reader.readNext() != QXmlStreamReader::StartElement) {
        if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && given < xml.size()) {
            reader.addData(xml.mid(given, piece));
            given += piece;
        } else if (reader.hasError() || reader.tokenType() == QXmlStreamReader::DTD
                   || reader.tokenType() == QXmlStreamReader::EndDocument) {
            return false;
        }
    }
    const QString encoding = reader.documentEncoding().toString();
    if (!encoding.isEmpty() && encoding.compare(u"UTF-8", Qt::CaseInsensitive) != 0)
        return false;
    for (const QXmlStreamNamespaceDeclaration &declared : reader.namespaceDeclarations())
        (declared.namespaceUri() == ipxactNamespace ? layout.ipxactPrefixes : layout.otherPrefixes)
            .append(declared.prefix().toUtf8());
    return true;
}

class lexer_t
{
public:
    lexer_t(const QByteArray &xml, const QList<QByteArray> &prefixes)
        : d_text(xml.constData(), size_t(xml.size())), d_prefixes(prefixes)
    { }

    // Completes the layout; false where it cannot.
    bool layOut(registerLayout_t &layout);

private:
    // Whether the markup opening at `at` is a comment, CDATA section, processing instruction or
    // declaration rather than a tag.
    bool opensSpecial(size_t at) const
    {
        const char next = at + 1 < d_text.size() ? d_text[at + 1] : '\0';
        return next == '!' || next == '?';
    }

    // Past the end of the special markup opening at `at`; npos when it is left open or is a
    // declaration (<!DOCTYPE ...>) the pass does not follow.
    size_t pastSpecial(size_t at) const
    {
        const string_view rest = d_text.substr(at);
        const auto past = [&](string_view open, string_view close) {
            const size_t end = d_text.find(close, at + open.size());
            return end == npos ? npos : end + close.size();
        };
        if (rest.starts_with("<!--"))
            return past("<!--", "-->");
        if (rest.starts_with("<![CDATA["))
            return past("<![CDATA[", "]]>");
        if (rest.starts_with("<?"))
            return past("<?", "?>");
        return npos;
    }

    // Past the '>' of the tag opening at `at`; a '>' may stand in a quoted attribute value.
    size_t pastTag(size_t at) const
    {
        char quote = 0;
        for (size_t i = at + 1; i < d_text.size(); ++i) {
            const char c = d_text[i];
            if (quote)
                quote = c == quote ? 0 : quote;
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                return i + 1;
        }
        return npos;
    }

    string_view nameAt(size_t at) const
    {
        size_t end = at;
        while (end < d_text.size() && !isNameEnd(d_text[end]))
            ++end;
        return d_text.substr(at, end - at);
    }

    bool isIpxact(string_view qualified, string_view local) const
    {
        const size_t colon = qualified.find(':');
        const string_view prefix = colon == npos ? string_view{} : qualified.substr(0, colon);
        const string_view name = colon == npos ? qualified : qualified.substr(colon + 1);
        if (name != local)
            return false;
        for (const QByteArray &bound : d_prefixes) {
            if (prefix == string_view(bound.constData(), size_t(bound.size())))
                return true;
        }
        return false;
    }

    bool opensRegister(string_view name) const
    {
        static constexpr std::array<string_view, 4> path = {"component", "memoryMaps", "memoryMap",
                                                            "addressBlock"};
        if (size_t(d_open.size()) != path.size() || !isIpxact(name, "register"))
            return false;
        for (size_t i = 0; i < path.size(); ++i) {
            if (!isIpxact(d_open.at(qsizetype(i)), path[i]))
                return false;
        }
        return true;
    }

    size_t nextSpecial(size_t from) const;
    size_t pastElement(size_t contentAt, string_view name) const;

    string_view d_text;
    const QList<QByteArray> &d_prefixes;
    mutable std::optional<size_t> d_nextSpecial;
    QList<string_view> d_open; // the elements the pass is in, outside registers
};

// The next comment, CDATA section, processing instruction or declaration from `from` on, found
// by its '!' or '?', which are rare in a description where '<' is everywhere. The pass goes
// forward only, so the one found last stands until it is passed.
size_t lexer_t::nextSpecial(size_t from) const
{
    if (d_nextSpecial && *d_nextSpecial >= from)
        return *d_nextSpecial;
    size_t next = npos;
    for (const char mark : {'!', '?'}) {
        for (size_t at = d_text.find(mark, from + 1); at != npos && at < next;
             at = d_text.find(mark, at + 1)) {
            if (d_text[at - 1] == '<') {
                next = at - 1;
                break;
            }
        }
    }
    d_nextSpecial = next;
    return next;
}

// Past the end tag of the element `name` whose content starts at `contentAt`: inside it only
// elements of the same name count, their nesting checked by the parser that reads it. The name
// is searched for, not each '<'.
size_t lexer_t::pastElement(size_t contentAt, string_view name) const
{
    const std::boyer_moore_horspool_searcher named(name.cbegin(), name.cend());
    int depth = 1;
    size_t at = contentAt;
    while (true) {
        const size_t special = nextSpecial(at);
        const size_t found = size_t(
            std::search(d_text.cbegin() + ptrdiff_t(at), d_text.cend(), named) - d_text.cbegin());
        if (special < found) {
            if ((at = pastSpecial(special)) == npos)
                return npos;
            continue;
        }
        if (found == d_text.size())
            return npos;
        const bool opening = found >= 1 && d_text[found - 1] == '<';
        const bool closing = found >= 2 && d_text[found - 1] == '/' && d_text[found - 2] == '<';
        const size_t after = found + name.size();
        if ((!opening && !closing) || after >= d_text.size() || !isNameEnd(d_text[after])) {
            at = found + 1;
            continue;
        }
        const size_t past = pastTag(found - (closing ? 2 : 1));
        if (past == npos)
            return npos;
        if (closing && --depth == 0)
            return past;
        if (!closing && d_text[past - 2] != '/')
            ++depth;
        at = past;
    }
}

bool lexer_t::layOut(registerLayout_t &layout)
{
    size_t copied = 0;
    size_t at = 0;
    bool rootSeen = false;
    while ((at = d_text.find('<', at)) != npos) {
        if (opensSpecial(at)) {
            if ((at = pastSpecial(at)) == npos)
                return false;
            continue;
        }
        const size_t past = pastTag(at);
        if (past == npos)
            return false;
        if (d_text[at + 1] == '/') {
            if (d_open.isEmpty() || nameAt(at + 2) != d_open.last())
                return false;
            d_open.removeLast();
            if (d_open.isEmpty())
                layout.rootEndTag = QByteArray(d_text.data() + at, qsizetype(past - at));
            at = past;
            continue;
        }
        const string_view name = nameAt(at + 1);
        const bool empty = d_text[past - 2] == '/';
        if (d_open.isEmpty()) {
            if (rootSeen || empty)
                return false;
            rootSeen = true;
            layout.rootStartTag = QByteArray(d_text.data() + at, qsizetype(past - at));
        }
        if (opensRegister(name)) {
            const size_t end = empty ? past : pastElement(past, name);
            if (end == npos)
                return false;
            layout.registers.append(d_text.substr(at, end - at));
            layout.skeleton.append(d_text.data() + copied, qsizetype(at - copied));
            layout.skeleton.append('<').append(name.data(), qsizetype(name.size())).append("/>");
            copied = end;
            at = end;
            continue;
        }
        if (!empty)
            d_open.append(name);
        at = past;
    }
    if (!rootSeen || !d_open.isEmpty())
        return false;
    layout.skeleton.append(d_text.data() + copied, qsizetype(d_text.size() - copied));
    return true;
}

} // namespace

std::optional<registerLayout_t> registerLayoutOf(const QByteArray &xml)
{
    registerLayout_t layout;
    if (!readPrefixes(xml, layout) || !lexer_t(xml, layout.ipxactPrefixes).layOut(layout))
        return std::nullopt;
    // Namespaces declared below the root would bind differently in the registers parsed apart.
    if (layout.skeleton.indexOf("xmlns", layout.skeleton.indexOf(layout.rootStartTag)
                                             + layout.rootStartTag.size())
        >= 0)
        return std::nullopt;
    return layout;
}
