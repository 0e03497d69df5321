#pragma once

#include <QString>

// What a file written at a path would overwrite, symlinks followed. The saves write only regular
// files: one that replaced a device, FIFO, socket or folder would destroy it. The trace file also
// takes a stream (a FIFO or character device), which it writes into and never replaces.
struct fileTarget
{
    enum class accepting { regularFiles, regularFilesAndStreams };

    // Where to write: the path itself, or the file its symlinks lead to, so that writing there
    // leaves every symlink in place. Empty when refused.
    QString path = {};
    // Why the path is refused, e.g. "it is a folder, not a regular file"; empty when accepted.
    QString refusal = {};
    bool stream = false;

    static fileTarget of(const QString &path, accepting accepted = accepting::regularFiles);
};
