/*
 * Resolves the path to its target, writes the contents through a QSaveFile and replaces the target
 * only on commit, so a failure before that leaves the old file in place.
 */
#include "framework/trace/wholeFile.h"

#include <QSaveFile>

#include "framework/trace/fileTarget.h"

namespace {
bool writeAll(QFileDevice &file, QByteArrayView data)
{
    for (qsizetype written = 0; written < data.size();) {
        const qint64 count = file.write(data.data() + written, data.size() - written);
        // Zero counts as failure too, or the loop would repeat without advancing.
        if (count <= 0)
            return false;
        written += count;
    }
    return true;
}
} // namespace

QString saveWholeFile(const QString &path, QByteArrayView contents)
{
    const fileTarget target = fileTarget::of(path);
    if (!target.refusal.isEmpty())
        return target.refusal;
    QSaveFile file(target.path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !writeAll(file, contents)) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    return file.commit() ? QString() : file.errorString();
}
