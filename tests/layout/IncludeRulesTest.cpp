#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <functional>

// The source tree's include rules: data modules never include a form or a
// frame, no folder but offense/ includes one of offense/'s, and no two of the
// system's units or folders reach each other, directly or round a circle.

namespace {

// The folders of the program's own code, those still to come included; tests
// and benchmarks stand above it.
const QStringList SourceFolders{
    QStringLiteral("platform"),    QStringLiteral("server"),    QStringLiteral("foundation"),
    QStringLiteral("common"),      QStringLiteral("offense"),   QStringLiteral("involvements"),
    QStringLiteral("validation"),  QStringLiteral("documents"), QStringLiteral("attachments"),
    QStringLiteral("supplements"), QStringLiteral("outside"),   QStringLiteral("libs"),
    QStringLiteral("site"),        QStringLiteral("app")};

struct SourceFile {
    QString path;         // from the tree's root, "offense/fmOFF.cpp"
    QStringList headers;  // the project headers it includes, in order
};

std::vector<SourceFile> ReadSourceTree() {
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    const QDir root(test::BuildPath(TERVALA_SOURCE_DIR));
    std::vector<SourceFile> files;
    for (const QString& folder : SourceFolders) {
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("unreadable source");
            SourceFile source{root.relativeFilePath(file.fileName()), {}};
            for (auto match = include.globalMatch(QString::fromUtf8(file.readAll()));
                 match.hasNext();) {
                const QString header = match.next().captured(1);
                if (QFileInfo::exists(root.filePath(header))) source.headers << header;
            }
            files.push_back(source);
        }
    }
    std::sort(files.begin(), files.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

QString Stem(const QString& path) {
    return path.left(path.lastIndexOf(u'.'));
}

bool NameMatches(const QString& path, const char* pattern) {
    return QRegularExpression(QLatin1String(pattern)).match(QFileInfo(path).fileName()).hasMatch();
}

// A unit is a header with its source files: "offense/fmOFF" holds fmOFF.h,
// fmOFF.cpp and fmOFFLogin.cpp, a source without a header of its own whose
// name extends the first header it includes.
QString UnitOf(const SourceFile& file) {
    const QString stem = Stem(file.path);
    if (file.path.endsWith(QLatin1String(".cpp")) && !file.headers.isEmpty() &&
        !QFileInfo::exists(test::BuildPath(TERVALA_SOURCE_DIR "/") + stem + QStringLiteral(".h")) &&
        stem.startsWith(Stem(file.headers.first())))
        return Stem(file.headers.first());
    return stem;
}

QString FolderOf(const QString& path) {
    return path.left(path.lastIndexOf(u'/'));
}

// Each group of units that reach one another through their includes, each
// starting with its first unit reached (Tarjan's strongly connected
// components).
QList<QStringList> StronglyConnected(const QHash<QString, QStringList>& uses) {
    QHash<QString, int> index, low;
    QStringList stack;
    QList<QStringList> groups;
    int next = 0;
    std::function<void(const QString&)> visit = [&](const QString& unit) {
        index[unit] = low[unit] = next++;
        stack << unit;
        for (const QString& used : uses.value(unit)) {
            if (!index.contains(used)) {
                visit(used);
                low[unit] = std::min(low[unit], low[used]);
            } else if (stack.contains(used)) {
                low[unit] = std::min(low[unit], index[used]);
            }
        }
        if (low[unit] != index[unit]) return;
        const QStringList group = stack.mid(stack.indexOf(unit));
        stack.resize(stack.indexOf(unit));
        if (group.size() > 1) groups << group;
    };
    QStringList units = uses.keys();
    units.sort();
    for (const QString& unit : units)
        if (!index.contains(unit)) visit(unit);
    return groups;
}

// The groups as "a -> b -> a" lines.
QStringList Circles(const QHash<QString, QStringList>& uses) {
    QStringList circles;
    for (const QStringList& group : StronglyConnected(uses))
        circles << group.join(QStringLiteral(" -> ")) + " -> " + group.first();
    return circles;
}

}  // namespace

TEST(IncludeRules, NoDataModuleIncludesAFormOrAFrame) {
    QStringList found;
    for (const SourceFile& file : ReadSourceTree())
        if (NameMatches(file.path, "^dm[A-Z]"))
            for (const QString& header : file.headers)
                if (NameMatches(header, "^f[ma][A-Z]")) found << file.path + " includes " + header;
    EXPECT_EQ(found, QStringList()) << "a data module reaches a screen through a core::Hook that "
                                       "the form's unit or the start-up fills";
}

// The platform layers' classes that work as one (a dataset and its fields)
// may know each other.
TEST(IncludeRules, NoUnitsOfTheSystemIncludeEachOtherInACircle) {
    QHash<QString, QStringList> uses;
    for (const SourceFile& file : ReadSourceTree()) {
        if (file.path.startsWith(QLatin1String("platform/"))) continue;
        QStringList& used = uses[UnitOf(file)];
        for (const QString& header : file.headers)
            if (Stem(header) != UnitOf(file) && !used.contains(Stem(header))) used << Stem(header);
    }
    EXPECT_EQ(Circles(uses), QStringList())
        << "what both units need belongs in a unit below them, or the lower one reaches the "
           "higher through a core::Hook";
}

// The program's entry in app/ wires the windows together; everything else
// reaches offense/'s windows through the hooks of its headers.
TEST(IncludeRules, NoUnitOutsideOffenseIncludesAFormOrAFrameOfOffense) {
    QStringList found;
    for (const SourceFile& file : ReadSourceTree())
        if (!file.path.startsWith(QLatin1String("offense/")))
            for (const QString& header : file.headers)
                if (header.startsWith(QLatin1String("offense/")) &&
                    NameMatches(header, "^f[ma][A-Z]"))
                    found << file.path + " includes " + header;
    EXPECT_EQ(found, QStringList()) << "an offense window is reached through the report "
                                       "editor's hooks (offense/utReportEditorHooks.h)";
}

// A folder is one library; folders that include each other cannot be built
// or understood one at a time.
TEST(IncludeRules, NoFoldersIncludeEachOtherInACircle) {
    QHash<QString, QStringList> uses;
    QHash<QPair<QString, QString>, QStringList> includes;
    for (const SourceFile& file : ReadSourceTree()) {
        const QString folder = FolderOf(file.path);
        QStringList& used = uses[folder];
        for (const QString& header : file.headers) {
            const QString other = FolderOf(header);
            if (other == folder) continue;
            if (!used.contains(other)) used << other;
            includes[{folder, other}] << file.path + " includes " + header;
        }
    }
    QStringList found;
    for (const QStringList& group : StronglyConnected(uses)) {
        found << group.join(QStringLiteral(" -> ")) + " -> " + group.first();
        for (const QString& from : group)
            for (const QString& to : group)
                for (const QString& include : includes.value({from, to}))
                    found << QStringLiteral("  ") + include;
    }
    EXPECT_EQ(found, QStringList())
        << "a folder stands on the folders below it; a lower one reaches a higher one "
           "through a core::Hook that app/ fills";
}
