#pragma once

#include <QString>

// What a save must not replace, made in a private folder for a test. The device nodes carry a
// major number kept for local use, so that no driver answers them: writing into one reaches
// nothing.
enum class specialFile { folder, fifo, socket, characterDevice, blockDevice };

// Empty when made; else why not (device nodes need root, and room in the folder's file system).
QString makeSpecialFile(const QString &path, specialFile kind);

// The file at the path as the system tells it, symlinks not followed: its type, and a device's
// number ("fifo", "symlink", "character device 240:0", "regular file", "none").
QString fileNodeAt(const QString &path);
