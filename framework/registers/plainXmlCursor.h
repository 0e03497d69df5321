#pragma once

#include <QByteArray>
#include <QList>
#include <string_view>
#include <vector>

#include "framework/registers/xmlElementCursor.h"

// An element cursor over one element of plain UTF-8 XML, read in place: tags with unprefixed
// attributes, text with the predefined entities and character references, and comments. It
// stops, without a reason, at anything else (CDATA, a processing instruction, an entity of a
// document type, a name outside ASCII, a prefix it was not given) and at anything that is not
// well-formed: stopped without a reason, it leaves the text to QXmlStreamReader.
class plainXmlCursor final : public xmlElementCursor
{
public:
    // The prefixes bound to the IP-XACT namespace ("" for the default namespace) and to others.
    plainXmlCursor(std::string_view element, const QList<QByteArray> &ipxactPrefixes,
                   const QList<QByteArray> &otherPrefixes);

    // Whether the element was read to its end tag with nothing after it.
    bool atEnd() const;
    // Stopped at what it does not read (or at a refusal of the reader).
    bool doubted() const { return d_doubted; }

    bool nextChild() override;
    bool is(QStringView localName) const override;
    QString localName() const override;
    QString qualifiedName() const override;
    bool hasAttribute(QLatin1StringView qualifiedName) const override;
    // In bytes from the start of its element: a refused file is read again by QXmlStreamReader,
    // which finds the line and column.
    qint64 elementEnd() const override { return qint64(d_at); }
    void readText(QString &text) override;
    void skipElement() override;
    bool stopped() const override { return d_doubted; }
    void stop(const QString &) override { d_doubted = true; }

private:
    struct element_t
    {
        std::string_view name;
        std::string_view local;
        bool ipxact;
    };

    bool doubt();
    bool endSelfClosed();
    bool readTextToEndTag(QString &text);
    bool readStartTag();
    bool readEndTag();
    bool readAttributes();
    bool skipComment();
    bool readCharacters(std::string_view text, QString *to);
    std::string_view nameAt();
    bool bound(std::string_view prefix, const QList<QByteArray> &prefixes) const;
    size_t tagFrom(size_t at) const;
    void skipSpace();

    std::string_view d_text;
    size_t d_at = 0;
    const QList<QByteArray> &d_ipxactPrefixes;
    const QList<QByteArray> &d_otherPrefixes;
    std::vector<element_t> d_open;
    std::vector<std::string_view> d_attributes; // of the current element
    bool d_selfClosed = false; // the current element is <name/>: its end is read already
    bool d_rootRead = false;
    bool d_doubted = false;
};
