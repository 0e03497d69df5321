#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QtGlobal>

// Where a reader of a description stands in its XML, an element at a time: what the register
// reading needs of a parser, so that plain text can be read by a parser faster than
// QXmlStreamReader and anything else by QXmlStreamReader itself.
class xmlElementCursor
{
public:
    virtual ~xmlElementCursor() = default;

    // To the next child element of the current one; false at the current one's end, or once
    // stopped.
    virtual bool nextChild() = 0;
    // Whether the current element is the IP-XACT element of that local name.
    virtual bool is(QStringView localName) const = 0;
    virtual QString localName() const = 0;
    virtual QString qualifiedName() const = 0;
    virtual bool hasAttribute(QLatin1StringView qualifiedName) const = 0;
    // Where the current element's start tag ends, in characters from the start of the text.
    virtual qint64 elementEnd() const = 0;
    // The current element's text, its white space simplified, read up to its end tag: into
    // `text`, whose room is used again, or as a string of its own.
    virtual void readText(QString &text) = 0;
    QString text()
    {
        QString read;
        readText(read);
        return read;
    }
    // Past the current element's end tag.
    virtual void skipElement() = 0;

    virtual bool stopped() const = 0;
    virtual void stop(const QString &reason) = 0;
};
