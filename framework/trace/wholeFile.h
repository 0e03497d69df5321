#pragma once

#include <QByteArrayView>
#include <QString>

// Replaces the regular file at the path (written through its symlinks) by the contents, whole or
// not at all; answers why not (the target's refusal, or the system's words for a failed write),
// or an empty text. QSaveFile's own buffered write commits a file cut short on a full disk as if
// it were whole, so the contents go unbuffered, the rest again after a short write: that write's
// failure tells the reason.
QString saveWholeFile(const QString &path, QByteArrayView contents);
