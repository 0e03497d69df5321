/*
 * Collects the sources and headers below the given folders and reports each include that breaks a
 * folder's walls, as text lines. The constructor takes the list of files once, and the later
 * checks look paths up in that list rather than on disk, so files added afterwards are not seen.
 * The check for case clashes runs first, then each file is read line by line and every include
 * found is judged against the walls of the file's folder.
 */
#include "tests/build/includeCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// "framework/trace/x.h" gives "framework/trace"; a path without a slash gives an empty string,
// which ends the walk up the parents in checkCase.
QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

} // namespace

includeCheck::Walls includeCheck::readWalls(const QString &path)
{
    Walls walls;
    QFile file(path);
    // An unreadable file gives empty walls, not an error; violations() then reports every folder
    // as one without walls.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return walls;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (line.startsWith(QLatin1Char('#')) || colon < 0)
            continue;
        // A second line for the same folder replaces the first, it does not add to it.
        walls.insert(line.left(colon),
                     line.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }
    return walls;
}

includeCheck::includeCheck(const QString &root, const QStringList &folders, const Walls &walls)
    : d_root(root), d_walls(walls)
{
    const QDir rootDir(root);
    for (const QString &folder : folders) {
        QDirIterator it(rootDir.filePath(folder), {"*.h", "*.cpp"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            d_files.append(rootDir.relativeFilePath(it.next()));
    }
    // The iterator promises no order; sorting makes the order of the violations the same on each
    // run.
    d_files.sort();
    d_known = QSet<QString>(d_files.cbegin(), d_files.cend());
}

QStringList includeCheck::violations() const
{
    QStringList found;
    checkCase(found);
    // A folder without walls is reported once, at its first file, and the includes of its files
    // are not checked.
    QSet<QString> unwalled;
    for (const QString &file : d_files) {
        const QString folder = folderOf(file);
        if (d_walls.contains(folder)) {
            checkFile(file, found);
        } else if (!unwalled.contains(folder)) {
            unwalled.insert(folder);
            found.append(file + ": folder without walls: no target of the build holds " + folder);
        }
    }
    return found;
}

// Paths differing only in case are one path on Windows and macOS.
void includeCheck::checkCase(QStringList &found) const
{
    QSet<QString> paths;
    for (const QString &file : d_files) {
        // Adds the file and each of its parent folders, so that "Lower" and "lower" clash even
        // when the files in them have different names.
        for (QString path = file; !path.isEmpty(); path = folderOf(path))
            paths.insert(path);
    }
    QStringList sorted(paths.cbegin(), paths.cend());
    // Capitals sort before small letters, so of "Lower" and "lower" the second is the one
    // reported.
    sorted.sort();
    QHash<QString, QString> byLowerCase;
    for (const QString &path : sorted) {
        const QString other = byLowerCase.value(path.toLower());
        if (!other.isEmpty())
            found.append(path + ": path differs only in case: from " + other);
        else
            byLowerCase.insert(path.toLower(), path);
    }
}

void includeCheck::checkFile(const QString &file, QStringList &found) const
{
    // Takes one line at a time: "  #  include "lower/a.h"" gives the quote and lower/a.h, while a
    // line starting with // does not match.
    static const QRegularExpression include(
        QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]*)[>"])"));
    QFile source(QDir(d_root).filePath(file));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
        found.append(file + ": unreadable");
        return;
    }
    QTextStream in(&source);
    for (int line = 1; !in.atEnd(); ++line) {
        const QRegularExpressionMatch match = include.match(in.readLine());
        if (!match.hasMatch())
            continue;
        const QString broken =
            checkInclude(folderOf(file), match.captured(1).at(0), match.captured(2));
        if (!broken.isEmpty())
            found.append(file + ':' + QString::number(line) + ": " + broken);
    }
}

// What the include breaks, or nothing.
QString includeCheck::checkInclude(const QString &folder, QChar quote, const QString &path) const
{
    const QString written = quote == QLatin1Char('"') ? '"' + path + '"' : '<' + path + '>';
    // The text is compared as written, with no "../" resolved and case counting.
    const bool inFolder =
        !path.contains(QLatin1Char('/')) && d_known.contains(folder + QLatin1Char('/') + path);
    if (!d_known.contains(path) && !inFolder) {
        // An unknown name in angle brackets, such as <QString>, is taken for a library header.
        if (quote == QLatin1Char('<') || path.endsWith(QLatin1String(".moc")))
            return {};
        return "include not by its path from the repository root: " + written
               + " (no file of the tree has that path, nor is it a file of " + folder + ')';
    }
    const QString used = inFolder ? folder : folderOf(path);
    const QStringList allowed = d_walls.value(folder);
    // Folder names must match whole: leave to use "framework" does not cover "framework/trace".
    if (used == folder || allowed.contains(used) || allowed.contains(QLatin1String("*")))
        return {};
    return "include across a wall: " + written + " is in " + used + ", which " + folder
           + " may not use (it may use " + allowed.join(QLatin1String(", ")) + ')';
}
