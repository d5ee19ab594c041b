// SPDX-License-Identifier: GPL-3.0-or-later
// The layering of src/ (src/layers.txt) checked on every include, so a dependency that points
// upward fails the build's tests instead of being found by the next reader.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Reads a table of folders, each with the folders it may include, and holds the quoted includes of
// a source tree against it. LayerRules parses the table, Unit reduces a path to its folder and
// whether it is widget code, and upwardIncludes walks the tree, asking the rules about each pair
// of units and collecting the violations. The first test runs this on the real sources; the others
// try the rules on a small example table and on a temporary tree with planted faults. A table that
// fails to parse yields no rules, so the error must be looked at before the result is used.
const QString kWildcard = QStringLiteral("*");
const QString kShell = QStringLiteral("shell");

// A place in the layering: a folder of src/, and whether it is its widget part.
struct Unit {
    QString folder;
    bool widgets = false;

    // "link/ui/LinkPage.h" → link, widgets; "shell/Toast.h" → shell, widgets; "base/X.h" → base.
    static Unit of(const QString& relativePath)
    {
        // A file directly in the root has its own name as first part, so "main.cpp" becomes a
        // folder of that name, which is in no layer unless the table lists it.
        const QStringList parts = relativePath.split(QLatin1Char('/'));
        Unit unit{parts.first()};
        // Three parts are needed, so a file called ui in a folder is not taken for its widget
        // part; a ui folder deeper down does not count either.
        unit.widgets = unit.folder == kShell || (parts.size() > 2 && parts.at(1) == QLatin1String("ui"));
        return unit;
    }
};

// Maps each folder to the names on its own line. Nothing is inherited: if link names audio and
// audio names base, link must still name base to include from it.
class LayerRules {
public:
    // Reads the table; a folder naming one not listed above it is an error (the layers would not
    // be an order any more).
    static LayerRules parse(const QString& text, QString* error)
    {
        LayerRules rules;
        int lineNumber = 0;
        for (const QString& raw : text.split(QLatin1Char('\n'))) {
            ++lineNumber;
            // Drops a comment from '#' on and squeezes white space, so that splitting at single
            // blanks gives no empty words.
            const QString line = raw.section(QLatin1Char('#'), 0, 0).simplified();
            if (line.isEmpty())
                continue;
            QStringList words = line.split(QLatin1Char(' '));
            const QString folder = words.takeFirst();
            for (const QString& below : words) {
                // The folder itself is entered only after this loop, so a line that names its own
                // folder is refused too. Looking only upward in the table is what rules out
                // cycles.
                if (below != kWildcard && !rules.allowed_.contains(below)) {
                    *error = QStringLiteral("line %1: %2 names %3, which is not listed above it")
                                 .arg(lineNumber)
                                 .arg(folder, below);
                    return {};
                }
            }
            // A folder alone on its line gets an empty set and is thereby known. If it is listed
            // twice, the later line replaces the earlier.
            rules.allowed_[folder] = QSet<QString>(words.begin(), words.end());
        }
        return rules;
    }

    bool knows(const QString& folder) const { return allowed_.contains(folder); }

    // The order of the checks decides. An unlisted folder on the including side gets an empty set
    // here, not an error, so callers ask knows() first.
    bool permits(const Unit& from, const Unit& to) const
    {
        const QSet<QString> below = allowed_.value(from.folder);
        // Comes first because a wildcard folder may include widget code without being widget code
        // itself: app/main.cpp may include link/ui/LinkPage.h.
        if (below.contains(kWildcard))
            return true;
        // Must precede the same-folder check, or link/LinkSession.h could include
        // link/ui/LinkPage.h.
        if (to.widgets && !from.widgets)
            return false;
        if (from.folder == to.folder)
            return true;
        // Widget code reaches the shell without naming it in the table: link's line has no shell,
        // yet link/ui/LinkPage.h may include shell/Toast.h.
        if (to.folder == kShell)
            return from.widgets;
        return below.contains(to.folder);
    }

private:
    QHash<QString, QSet<QString>> allowed_;
};

struct Violation {
    QString file;
    int line = 0;
    QString included;
};

// Returns the violations in the order the directory walk meets the files, which is not sorted.
std::vector<Violation> upwardIncludes(const QString& srcRoot, const LayerRules& rules)
{
    // Matches only the quoted form, with blanks allowed around '#'. Includes in angle brackets are
    // never checked.
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    std::vector<Violation> found;
    const QDir root(srcRoot);
    QDirIterator it(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        const Unit from = Unit::of(relative);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // Reported, not passed over, so that a file nobody could check does not count as
            // clean.
            found.push_back({relative, 0, QStringLiteral("(unreadable)")});
            continue;
        }
        // One entry for the file is enough; without a layer there is nothing to hold its includes
        // against.
        if (!rules.knows(from.folder)) {
            found.push_back({relative, 0, QStringLiteral("(its folder is in no layer)")});
            continue;
        }
        QTextStream in(&file);
        int lineNumber = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++lineNumber;
            const QRegularExpressionMatch match = include.match(line);
            // Includes without a folder are the file's neighbours or generated files.
            if (!match.hasMatch() || !match.captured(1).contains(QLatin1Char('/')))
                continue;
            const QString included = match.captured(1);
            const Unit to = Unit::of(included);
            // An unknown target is a violation in itself. Without the knows() check, a wildcard
            // folder could include from a folder the table does not list.
            if (!rules.knows(to.folder) || !rules.permits(from, to))
                found.push_back({relative, lineNumber, included});
        }
    }
    return found;
}

// A file that cannot be opened reads as empty text. For the table that means no rules and no parse
// error, and the source files are then reported as being in no layer.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString sourceRoot()
{
    return QStringLiteral(QUOKKA_TEST_SOURCE_DIR "/../src");
}

// A small table with the cases parse must handle: a folder with nothing below it, a trailing
// comment and a wildcard. The error is not passed on, but a mistake here would leave the rules
// empty and fail the tests that use them.
LayerRules exampleRules()
{
    QString error;
    return LayerRules::parse(QStringLiteral("base\nconfig base\naudio base config # sound\nlink base config audio\n"
                                            "shell base config\napp *\n"),
                             &error);
}

} // namespace

TEST(Layers, TheSourceTreeIncludesOnlyDownward)
{
    QString error;
    const LayerRules rules = LayerRules::parse(readAll(sourceRoot() + QStringLiteral("/layers.txt")), &error);
    // Stops here, because with empty rules the walk would bury the real error under an entry for
    // each file.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const std::vector<Violation> found = upwardIncludes(sourceRoot(), rules);
    for (const Violation& v : found)
        ADD_FAILURE() << v.file.toStdString() << ":" << v.line << " includes " << v.included.toStdString();
    EXPECT_TRUE(found.empty());
}

TEST(Layers, RulesBetweenFolders)
{
    const LayerRules rules = exampleRules();
    struct Case {
        const char* from;
        const char* to;
        bool permitted;
    };
    // Paths are only taken apart as text, so none of these files has to exist.
    const Case cases[] = {
        {"link/LinkSession.h", "audio/PaStream.h", true},
        {"link/LinkSession.h", "link/Datagrams.h", true},
        {"audio/PaStream.h", "link/Datagrams.h", false},        // upward
        {"config/Settings.h", "base/AppPaths.h", true},
        {"link/LinkSession.h", "link/ui/LinkPage.h", false},    // core never includes widget code
        {"link/LinkSession.h", "shell/Toast.h", false},
        {"link/ui/LinkPage.h", "shell/Toast.h", true},
        {"link/ui/LinkPage.h", "audio/ui/Meter.h", true},       // the ui part of a folder below
        {"audio/ui/Meter.h", "link/ui/LinkPage.h", false},
        {"shell/Toast.h", "config/Texts.h", true},
        {"shell/Toast.h", "link/LinkSession.h", false},
        {"app/main.cpp", "link/ui/LinkPage.h", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rules.permits(Unit::of(QString::fromLatin1(c.from)), Unit::of(QString::fromLatin1(c.to))),
                  c.permitted)
            << c.from << " -> " << c.to;
    }
}

TEST(Layers, RulesThatAreNotAnOrderAreRefused)
{
    QString error;
    LayerRules::parse(QStringLiteral("base\nlink base audio\naudio base\n"), &error);
    EXPECT_TRUE(error.contains(QLatin1String("audio"))) << error.toStdString();
}

TEST(Layers, APlantedUpwardIncludeAndAnUnplacedFolderAreFound)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    // The ASSERT inside leaves only this lambda, not the test, which goes on with the next step.
    auto write = [&](const QString& relative, const QByteArray& text) {
        QDir(tree.path()).mkpath(QFileInfo(relative).path());
        QFile file(tree.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // The counterexample: a downward include and one in angle brackets, neither of which may be
    // reported.
    write(QStringLiteral("audio/PaStream.h"), "#pragma once\n#include \"base/Clock.h\"\n#include <vector>\n");
    // The fault is on the third line, after a neighbour's include without a folder and a blank
    // line, and has blanks around its '#'. This tries the pattern and the line count together.
    write(QStringLiteral("audio/Meter.cpp"), "#include \"Meter.h\"\n\n  #  include \"link/Session.h\"\n");
    write(QStringLiteral("stray/Thing.h"), "#pragma once\n");

    std::vector<Violation> found = upwardIncludes(tree.path(), exampleRules());
    // The directory walk promises no order, so sort by file before looking at entries by index.
    std::sort(found.begin(), found.end(), [](const Violation& a, const Violation& b) { return a.file < b.file; });
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].file, QStringLiteral("audio/Meter.cpp"));
    EXPECT_EQ(found[0].line, 3);
    EXPECT_EQ(found[0].included, QStringLiteral("link/Session.h"));
    EXPECT_EQ(found[1].file, QStringLiteral("stray/Thing.h"));
}
