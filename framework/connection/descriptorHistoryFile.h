#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One program's descriptor history in the INI settings file that both programs share: keys
// "1.Descriptor" to "5.Descriptor" in the program's own section. The file is read line by line as
// QSettings reads it. A save rewrites only those keys' lines and leaves every other byte of the
// file as it was, so whatever else the file holds survives. A file that QSettings reports as a
// format error, one larger than `sizeLimit` and whatever is no regular file are neither read nor
// rewritten.
class descriptorHistoryFile
{
public:
    descriptorHistoryFile(const QString &path, const QString &section);
    // The same file and section for other keys of the program's own, in the given order.
    descriptorHistoryFile(const QString &path, const QString &section,
                          const QList<QByteArray> &keys);

    static constexpr int length = 5;
    static constexpr qsizetype sizeLimit = 1 << 20;

    // The texts of the keys, empty where a key is missing or empty; all empty when the file is
    // missing or cannot be used, and then `problem` says why it cannot.
    QStringList read(QString *problem = nullptr) const;
    // Writes the keys with `history` (empty texts past its end). The file is replaced only
    // once the whole new file is written; when anything fails it stays exactly as it was, and the
    // answer says why. Empty when saved.
    QString write(const QStringList &history) const;

private:
    QString path;
    QString section;
    QList<QByteArray> keys;
};
