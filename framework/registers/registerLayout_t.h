#pragma once

#include <QByteArray>
#include <QList>
#include <optional>
#include <string_view>

// Where a description's registers lie, found by a lexical pass over its bytes so that each can be
// parsed on its own: the registers of the address blocks (component/memoryMaps/memoryMap/
// addressBlock/register, all of the IP-XACT namespace), the root's start and end tags to wrap
// them in, and the skeleton: the document with each of them left empty.
struct registerLayout_t
{
    QByteArray rootStartTag;
    QByteArray rootEndTag;
    QByteArray skeleton;
    QList<std::string_view> registers; // into the document read, in file order
    // The prefixes the root binds to the IP-XACT namespace ("" for the default one), and to others.
    QList<QByteArray> ipxactPrefixes;
    QList<QByteArray> otherPrefixes;
};

// Nothing where the pass cannot be sure to find what an XML parser would: an encoding other than
// UTF-8, a document type declaration, namespaces declared below the root, or text it cannot lex.
std::optional<registerLayout_t> registerLayoutOf(const QByteArray &xml);
