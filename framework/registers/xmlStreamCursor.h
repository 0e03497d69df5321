#pragma once

#include <QXmlStreamReader>

#include "framework/registers/xmlElementCursor.h"

// An element cursor over QXmlStreamReader, which reads any XML and names what is wrong with it.
class xmlStreamCursor final : public xmlElementCursor
{
public:
    explicit xmlStreamCursor(const QByteArray &xml) : d_xml(xml) { }

    // The reader, for what lies outside the elements: the document's end and its errors.
    QXmlStreamReader &reader() { return d_xml; }

    bool nextChild() override;
    bool is(QStringView localName) const override;
    QString localName() const override { return d_xml.name().toString(); }
    QString qualifiedName() const override { return d_xml.qualifiedName().toString(); }
    bool hasAttribute(QLatin1StringView qualifiedName) const override;
    qint64 elementEnd() const override { return d_elementEnd; }
    void readText(QString &text) override { text = d_xml.readElementText().simplified(); }
    void skipElement() override { d_xml.skipCurrentElement(); }
    bool stopped() const override { return d_xml.hasError(); }
    void stop(const QString &reason) override { d_xml.raiseError(reason); }

private:
    QXmlStreamReader d_xml;
    qint64 d_elementEnd = 0;
};
