/*
 * Steps a QXmlStreamReader from element to element and knows an IP-XACT element by its namespace,
 * whatever prefix the document gives it.
 */
#include "framework/registers/xmlStreamCursor.h"

#include "framework/registers/ipxactNamespace.h"

bool xmlStreamCursor::nextChild()
{
    while (!d_xml.atEnd()) {
        switch (d_xml.readNext()) {
        // Taken now, while the reader stands right behind the start tag; later reads move its
        // offset on.
        case QXmlStreamReader::StartElement: d_elementEnd = d_xml.characterOffset(); return true;
        case QXmlStreamReader::EndElement: return false;
        default: break;
        }
    }
    return false;
}

bool xmlStreamCursor::is(QStringView localName) const
{
    return d_xml.name() == localName && d_xml.namespaceUri() == ipxactNamespace;
}

bool xmlStreamCursor::hasAttribute(QLatin1StringView qualifiedName) const
{
    return d_xml.attributes().hasAttribute(qualifiedName);
}
