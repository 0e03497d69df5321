// The include walls: every include of the tree keeps to the walls the targets' links draw, names
// its header by the path from the root, and no two paths differ only in case; the check itself
// names each rule broken in a small tree.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "tests/build/includeCheck.h"

namespace {

using Files = QHash<QString, QByteArray>;

// Relative to the source root. Files outside these folders are neither checked nor known, so a
// quoted include of one by its path is reported as not being in the tree.
const QStringList treeFolders = {"platform", "framework",  "generic", "lxi",
                                 "tests",    "benchmarks", "tools"};

// A small tree whose includes keep every rule: "lower" below "upper", "tool" above all.
const Files fixture = {
    {"lower/a.h", "#pragma once\n#include <QString>\n"},
    {"lower/a.cpp", "#include \"lower/a.h\"\n#include \"a.h\"\n#include \"a.moc\"\n"},
    {"upper/b.h", "#pragma once\n  #  include \"lower/a.h\"\n#include <lower/a.h>\n"},
    {"tool/t.cpp", "#include \"upper/b.h\"\n#include \"lower/a.h\"\n"},
};
// A folder may use itself even when its list leaves it out; "lower" is listed here because the
// expected messages quote the list, as in "(it may use lower)".
const includeCheck::Walls fixtureWalls = {
    {"lower", {"lower"}}, {"upper", {"lower", "upper"}}, {"tool", {"*"}}};

// Paths differing only in case can be two files here.
bool caseSensitiveFiles()
{
    // Creates "a" and asks for "A". If the file cannot be created the answer is false, and the
    // rows that depend on it are skipped.
    QTemporaryDir dir;
    QFile file(dir.filePath("a"));
    return file.open(QIODevice::WriteOnly) && !QFileInfo::exists(dir.filePath("A"));
}

// The violations of the fixture with the files added.
QStringList violationsWith(const Files &added)
{
    QTemporaryDir tree;
    Files files = fixture;
    // An added file with the path of a fixture file replaces it.
    files.insert(added);
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        QDir(tree.path()).mkpath(QFileInfo(file.key()).path());
        // The file is closed at the end of each pass, which flushes it before the check reads the
        // tree.
        QFile out(tree.filePath(file.key()));
        if (!out.open(QIODevice::WriteOnly) || out.write(file.value()) != file.value().size())
            return {"cannot write " + file.key()};
    }
    // The folders are read back from disk, so a folder that only an added file brings, such as
    // "Lower", is checked as well.
    const QStringList folders = QDir(tree.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The violations are computed before the temporary tree goes out of scope and is deleted; the
    // includeCheck itself must not outlive this function, as it opens the files only in
    // violations().
    return includeCheck(tree.path(), folders, fixtureWalls).violations();
}

} // namespace

class tst_includeWalls : public QObject
{
    Q_OBJECT

    const includeCheck::Walls walls = includeCheck::readWalls(HX_INCLUDE_WALLS);

private slots:
    void treeKeepsTheRules()
    {
        // readWalls gives empty walls for a file it cannot read. This line then fails with the
        // path of that file, instead of a report of every folder as lacking walls.
        QVERIFY2(walls.contains("framework/trace"), HX_INCLUDE_WALLS);
        // This source is itself among the files checked. Its fixture strings do not count as
        // includes, because the pattern wants the # as the first character of a line other than
        // blanks.
        const QStringList violations = includeCheck(HX_SOURCE_DIR, treeFolders, walls).violations();
        QVERIFY2(violations.isEmpty(), qPrintable('\n' + violations.join('\n')));
    }

    // One row for each wall of the README's picture the links must keep.
    void linksKeepTheWalls_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("wall");
        const QList<std::pair<const char *, const char *>> rows = {
            {"framework/widgets", "framework/trace"},
            {"framework/widgets", "platform"},
            {"framework/trace", "framework/widgets"},
            {"framework/trace", "framework/shell"},
            {"framework/trace", "framework/traceWindow"},
            {"framework/shell", "framework/carrier"},
            {"framework/connection", "framework/triggers"},
            {"framework/triggers", "framework/traceWindow"},
            {"framework/carrier", "generic"},
            {"framework/carrier", "lxi"},
            {"framework/carrier", "platform/simulator"},
            {"generic", "lxi"},
            {"lxi", "generic"},
            {"lxi", "platform/simulator"},
            {"platform/simulator", "framework/trace"},
            {"platform/facts", "framework/trace"},
            {"platform", "platform/facts"},
        };
        // The row names are made from the pair, such as "generic not lxi", so a failure tells
        // which wall fell.
        for (const auto &[folder, wall] : rows)
            QTest::addRow("%s not %s", folder, wall) << folder << wall;
    }

    void linksKeepTheWalls()
    {
        QFETCH(QString, folder);
        QFETCH(QString, wall);
        // Needed before the next line: value() gives an empty list for a folder that is not in the
        // walls, and a misspelt row would pass unnoticed.
        QVERIFY2(walls.contains(folder), qPrintable(folder));
        QVERIFY2(!walls.value(folder).contains(wall), qPrintable(walls.value(folder).join(' ')));
    }

    // Covers the forms that must pass: a header of the own folder named alone, a .moc file, blanks
    // around the #, angle brackets around a path of the tree, and the "*" wall of "tool".
    void keptRulesPass() { QCOMPARE(violationsWith({}), QStringList()); }

    void brokenRuleIsNamed_data()
    {
        QTest::addColumn<Files>("added");
        QTest::addColumn<QStringList>("violations");
        const QString wall = "lower/c.h:2: include across a wall: %1 is in upper, which lower may "
                             "not use (it may use lower)";
        QTest::newRow("wall") << Files{{"lower/c.h", "#pragma once\n#include \"upper/b.h\"\n"}}
                              << QStringList{wall.arg("\"upper/b.h\"")};
        QTest::newRow("wall, angle brackets")
            << Files{{"lower/c.h", "#pragma once\n#include <upper/b.h>\n"}}
            << QStringList{wall.arg("<upper/b.h>")};
        const QString path = "upper/d.cpp:1: include not by its path from the repository root: "
                             "%1 (no file of the tree has that path, nor is it a file of upper)";
        // Each fails the lookup for its own reason: "a.h" lies in lower, not in upper;
        // "../lower/a.h" is not resolved; "Lower/a.h" differs in case; "upper/x.h" does not exist.
        for (const char *include : {"a.h", "../lower/a.h", "Lower/a.h", "upper/x.h"})
            QTest::addRow("path %s", include)
                << Files{{"upper/d.cpp", "#include \"" + QByteArray(include) + "\"\n"}}
                << QStringList{path.arg('"' + QString(include) + '"')};
        // "lower/A.h" sorts before "lower/a.h", so the fixture's own file is the one reported.
        QTest::newRow("case of a file")
            << Files{{"lower/A.h", "#pragma once\n"}}
            << QStringList{"lower/a.h: path differs only in case: from lower/A.h"};
        // Two violations, in this order: the case check runs before the walls are looked up. The
        // files e.h and a.h do not clash, only their folders do.
        QTest::newRow("case of a folder")
            << Files{{"Lower/e.h", "#pragma once\n"}}
            << QStringList{"lower: path differs only in case: from Lower",
                           "Lower/e.h: folder without walls: no target of the build holds Lower"};
    }

    void brokenRuleIsNamed()
    {
        // The alias is needed in the macro: the comma in QHash<QString, QByteArray> would split it
        // into two arguments.
        QFETCH(Files, added);
        QFETCH(QStringList, violations);
        // The skip goes by the row's name, so a new row that needs two paths differing only in
        // case must have a name starting with "case".
        if (QByteArray(QTest::currentDataTag()).startsWith("case") && !caseSensitiveFiles())
            QSKIP("The file system takes paths differing only in case for one.");
        // Compares the whole list, order included, so a violation too many fails as well as one
        // missing.
        QCOMPARE(violationsWith(added), violations);
    }
};

QTEST_GUILESS_MAIN(tst_includeWalls)
#include "tst_includeWalls.moc"
