#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>

// Checks the sources and headers of a tree: a file includes headers only of the folders its own
// folder may use, names them by their path from the root (a file of its own folder may be named
// alone; generated *.moc files are fine), and no two of their paths differ only in case.
class includeCheck
{
public:
    // folder -> the folders it may include from; "*" stands for every folder.
    using Walls = QHash<QString, QStringList>;

    // The walls of a file of lines "<folder>: <folder> ..." ('#' starts a comment line).
    static Walls readWalls(const QString &path);

    // Checks the files below the folders of the root.
    includeCheck(const QString &root, const QStringList &folders, const Walls &walls);

    // "<path>[:<line>]: <the rule broken>: <what breaks it>", paths from the root.
    QStringList violations() const;

private:
    void checkCase(QStringList &found) const;
    void checkFile(const QString &file, QStringList &found) const;
    QString checkInclude(const QString &folder, QChar quote, const QString &path) const;

    QString d_root;
    QStringList d_files;
    QSet<QString> d_known;
    Walls d_walls;
};
