// The folders of src/ stand in layers, and no folder includes one above it. The sources'
// `#include "folder/…"` lines are read as text; nothing is built or run.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Tree = QMap<QString, QString>; // a file from src/ -> its text

// From the bottom up. A folder may include its own headers and those of the folders below it.
const QStringList layers{"core", "desktop", "dialogs", "menus", "main_window", "documents", "app"};

// `#include "folder/rest"` or `#include <folder/rest>`: the folder, and the rest of the path.
const QRegularExpression
    includeLine(QStringLiteral("^\\s*#\\s*include\\s*[\"<]([A-Za-z0-9_]+)/([^\">]*)[\">]"));

// What is wrong with the includes of the tree under `root` (a src/ folder), one line each:
// "file:line: folder includes other/header.h: other stands above folder".
QStringList climbs(const QString& root) {
    QStringList found;
    const QDir rootDir(root);
    QDirIterator files(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (files.hasNext())
        paths << rootDir.relativeFilePath(files.next());
    // QDirIterator promises no order, and the tests compare the findings as an ordered list, so
    // the paths are sorted before any file is read.
    paths.sort();
    for (const QString& path : paths) {
        // For "core/c.cpp" this is "core". A path without a slash yields the whole file name,
        // which is no folder, so such files are passed over before the lookup in `layers`.
        const QString folder = path.section(u'/', 0, 0);
        if (!path.contains(u'/'))
            continue; // the program's entry point stands above every folder
        // The position in `layers` is the height: core is 0, app is 6. A folder that is not listed
        // gives -1.
        const qsizetype level = layers.indexOf(folder);
        // Reported once for each file, without a line number. With no level to compare against,
        // the file's own includes are not looked at.
        if (level < 0) {
            found
                << QStringLiteral("%1: the folder %2 has no place in the layers").arg(path, folder);
            continue;
        }
        QFile file(rootDir.filePath(path));
        // An unreadable file counts as a finding, so it can't pass for a file without climbs.
        if (!file.open(QIODevice::ReadOnly)) {
            found << QStringLiteral("%1: unreadable").arg(path);
            continue;
        }
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            ++lineNumber;
            // The pattern is anchored at the start of the line only: a comment after the include
            // does no harm, while an include behind `//` does not match. Neither does a header
            // named without a folder, such as "c.moc".
            const QRegularExpressionMatch match = includeLine.match(line);
            if (!match.hasMatch())
                continue;
            const QString target = match.captured(1);
            const QString included = target + u'/' + match.captured(2);
            const qsizetype targetLevel = layers.indexOf(target);
            // A folder outside the layers is taken for a library's only if the tree has no folder
            // of that name. This test has to come before the next one, which reports the folders
            // left over as missing from `layers`.
            if (targetLevel < 0 && !rootDir.exists(target))
                continue; // a library's header, such as <QtCore/QString>
            // The three-argument `arg` fills the three lowest markers still open, at every place
            // they occur. That is why it comes after the path and the line number, and how %3 can
            // stand twice in the second message.
            if (targetLevel < 0)
                found << QStringLiteral("%1:%2: %3 includes %4: the folder %5 has no place in "
                                        "the layers")
                             .arg(path)
                             .arg(lineNumber)
                             .arg(folder, included, target);
            else if (targetLevel > level)
                found << QStringLiteral("%1:%2: %3 includes %4: %5 stands above %3")
                             .arg(path)
                             .arg(lineNumber)
                             .arg(folder, included, target);
        }
    }
    return found;
}

// The classes the headers of the tree under `root` define, each with the folder of its header.
QMap<QString, QString> classFolders(const QString& root) {
    // The optional word in capitals lets a macro stand between the keyword and the name. Refusing
    // any semicolon up to the end of the line keeps out forward declarations such as `class
    // Menu;`. Leading blanks are allowed, so nested types are recorded too, under their own short
    // name.
    static const QRegularExpression definition(
        QStringLiteral("^\\s*(?:class|struct)\\s+(?:[A-Z_]+\\s+)?([A-Za-z_]\\w*)\\b[^;]*$"));
    QMap<QString, QString> folders;
    const QDir rootDir(root);
    QDirIterator files(root, {"*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = rootDir.relativeFilePath(files.next());
        QFile file(rootDir.filePath(path));
        if (!path.contains(u'/') || !file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd()) {
            const QRegularExpressionMatch match =
                definition.match(QString::fromUtf8(file.readLine()));
            // A name met again keeps the folder recorded first.
            if (match.hasMatch() && !folders.contains(match.captured(1)))
                folders.insert(match.captured(1), path.section(u'/', 0, 0));
        }
    }
    return folders;
}

// Members defined in a folder other than their class's, one line each:
// "file:line: Class::member is defined in folder, its class in other". A member defined
// elsewhere ties its class to a folder at link time, which no include shows.
QStringList strayMembers(const QString& root) {
    // A definition at the top level: no leading blank, "Class::member(" before any "(".
    static const QRegularExpression member(
        QStringLiteral("^[^\\s/#(][^(]*?\\b([A-Za-z_]\\w*)::(~?[A-Za-z_]\\w*)\\s*\\("));
    // Built from all the headers before any .cpp file is read, since a definition may belong to a
    // class of any folder.
    const QMap<QString, QString> folders = classFolders(root);
    QStringList found;
    const QDir rootDir(root);
    QDirIterator files(root, {"*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (files.hasNext())
        paths << rootDir.relativeFilePath(files.next());
    paths.sort();
    for (const QString& path : paths) {
        QFile file(rootDir.filePath(path));
        if (!path.contains(u'/') || !file.open(QIODevice::ReadOnly))
            continue;
        const QString folder = path.section(u'/', 0, 0);
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QRegularExpressionMatch match = member.match(QString::fromUtf8(file.readLine()));
            ++lineNumber;
            // `value` gives an empty string for a name that no header defines as a class, a
            // namespace for example, and the next condition then lets the definition pass.
            const QString owner = match.hasMatch() ? folders.value(match.captured(1)) : QString();
            if (!owner.isEmpty() && owner != folder)
                found << QStringLiteral("%1:%2: %3::%4 is defined in %5, its class in %6")
                             .arg(path)
                             .arg(lineNumber)
                             .arg(match.captured(1), match.captured(2), folder, owner);
        }
    }
    return found;
}

} // namespace

// QtTest runs the private slots as tests, and a slot ending in `_data` supplies the rows for the
// slot of the same name without that ending. Two tests try the checks on small made-up trees; the
// other two run the same checks on the real sources.
class LayersTest : public QObject {
    Q_OBJECT
private slots:
    void climbsAreFound_data();
    void climbsAreFound();
    void noFolderIncludesOneAboveIt();
    void strayMembersAreFound_data();
    void strayMembersAreFound();
    void everyMemberIsDefinedInItsClasssFolder();
};

void LayersTest::climbsAreFound_data() {
    // What the check says of a small tree.
    QTest::addColumn<Tree>("tree");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("own folder and below")
        << Tree{{"main_window/w.cpp", "#include \"main_window/w.h\"\n"
                                      "#include \"core/c.h\"\n"
                                      "#include \"desktop/d.h\"\n"},
                {"app/a.cpp", "#include \"documents/x.h\"\n"}}
        << QStringList();
    // Traced by level: dialogs (2) is above core (0), and app (6) above main_window (4). The lines
    // put before each include also check the line count.
    QTest::newRow("one above, in quotes and in brackets")
        << Tree{{"core/c.cpp", "// a line\n#include \"core/c.h\"\n"
                               "  #  include <dialogs/message_box.h>\n"},
                {"main_window/w.cpp", "\n\n#include \"app/a.h\" // why\n"}}
        << QStringList{
               "core/c.cpp:3: core includes dialogs/message_box.h: dialogs stands above core",
               "main_window/w.cpp:3: main_window includes app/a.h: app stands above main_window"};
    // The smallest possible climb, 3 against 2, and in a header, so that .h files are seen to be
    // read.
    QTest::newRow("one folder above the next")
        << Tree{{"dialogs/d.h", "#include \"menus/m.h\"\n"}}
        << QStringList{"dialogs/d.h:1: dialogs includes menus/m.h: menus stands above dialogs"};
    // The folder extra really exists in the written tree, which is what tells it from a library's.
    // The include inside extra/e.cpp adds no finding of its own.
    QTest::newRow("a folder out of the layers, and an include of one")
        << Tree{{"extra/e.cpp", "#include \"core/c.h\"\n"},
                {"core/c.cpp", "#include \"extra/e.h\"\n"}}
        << QStringList{"core/c.cpp:1: core includes extra/e.h: the folder extra has no place in "
                       "the layers",
                       "extra/e.cpp: the folder extra has no place in the layers"};
    QTest::newRow("the entry point and libraries' headers")
        << Tree{{"main.cpp", "#include \"app/appli.h\"\n"},
                {"core/c.cpp", "#include <QtCore/QString>\n#include \"c.moc\"\n"
                               "// #include \"app/a.h\" in a comment\n"}}
        << QStringList();
}

// Writes a small tree into root.
void writeTree(const QTemporaryDir& root, const Tree& tree) {
    for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
        // The folder is the path without its last part: "core/c.cpp" gives "core". `mkpath` also
        // succeeds when the folder is already there, so several files may share one. QVERIFY
        // leaves by a plain `return`, which is why this helper must return void.
        if (it.key().contains(u'/'))
            QVERIFY(QDir(root.path()).mkpath(it.key().section(u'/', 0, -2)));
        QFile file(root.filePath(it.key()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(it.value().toUtf8());
    }
}

// What a check finds in the program's own src/, one line each.
QStringList foundInSources(QStringList (*check)(const QString&)) {
    const QString src = QStringLiteral(VEK_SOURCE_DIR "/src");
    // Without this guard a wrong path would give the check no files to read, hence no findings,
    // and the test would pass. The message returned counts as a finding and makes it fail.
    if (!QFile::exists(src + QStringLiteral("/core")))
        return {src + QStringLiteral(": no sources there")};
    QStringList found = check(src);
    for (QString& line : found)
        line.prepend(QStringLiteral("src/"));
    return found;
}

void LayersTest::climbsAreFound() {
    // QFETCH is a macro, and the comma in `QMap<QString, QString>` would split its arguments; the
    // alias `Tree` avoids that.
    QFETCH(Tree, tree);
    QFETCH(QStringList, expected);
    QTemporaryDir root;
    writeTree(root, tree);
    QCOMPARE(climbs(root.path()), expected);
}

void LayersTest::noFolderIncludesOneAboveIt() {
    const QStringList found = foundInSources(&climbs);
    QVERIFY2(found.isEmpty(), qPrintable(u'\n' + found.join(u'\n')));
}

void LayersTest::strayMembersAreFound_data() {
    QTest::addColumn<Tree>("tree");
    QTest::addColumn<QStringList>("expected");
    // From this header `classFolders` must record Window1 and the nested Inner, both in
    // main_window, but not Menu, which is only declared.
    const QString window =
        QStringLiteral("#pragma once\nclass Menu;\nclass Window1 : public QMainWindow {\n"
                       "    struct Inner {\n    };\n};\n");
    // Methodes is in no header of this tree, so its function may stand in any folder. The indented
    // calls and the commented line fail the pattern on their first character.
    QTest::newRow("members in their class's folder, and namespaces anywhere")
        << Tree{{"main_window/Window1.h", window},
                {"main_window/Window1.cpp", "Window1::Window1(QWidget* p) {}\n"
                                            "Window1::~Window1() = default;\n"
                                            "void Window1::Timer3_Action() {\n"
                                            "    Methodes::etat_repos();\n}\n"},
                {"documents/d.cpp", "void Methodes::Demande_sauver(QWidget* parent) {\n"
                                    "    Window1::instance()->show();\n}\n"
                                    "// bool Window1::inAComment() {\n"}}
        << QStringList();
    // In the line with `std::optional`, `Window1::Inner` is followed by ">" and not by a
    // parenthesis, so the match moves on to `Window1::inner(`. For the nested type, the pair right
    // before the parenthesis counts, hence Inner::Inner. The app file comes first because the
    // paths are sorted.
    QTest::newRow("members defined a folder away")
        << Tree{{"main_window/Window1.h", window},
                {"documents/d.cpp",
                 "#include \"main_window/Window1.h\"\n\nbool Window1::_FileSauver_Action() {\n}\n"
                 "std::optional<Window1::Inner> Window1::inner(int a) {\n}\n"},
                {"app/a.cpp", "Window1::Inner::Inner() {}\n"}}
        << QStringList{"app/a.cpp:1: Inner::Inner is defined in app, its class in main_window",
                       "documents/d.cpp:3: Window1::_FileSauver_Action is defined in documents, "
                       "its class in main_window",
                       "documents/d.cpp:5: Window1::inner is defined in documents, its class in "
                       "main_window"};
}

void LayersTest::strayMembersAreFound() {
    QFETCH(Tree, tree);
    QFETCH(QStringList, expected);
    QTemporaryDir root;
    writeTree(root, tree);
    QCOMPARE(strayMembers(root.path()), expected);
}

void LayersTest::everyMemberIsDefinedInItsClasssFolder() {
    const QStringList found = foundInSources(&strayMembers);
    QVERIFY2(found.isEmpty(), qPrintable(u'\n' + found.join(u'\n')));
}

// The checks only read text files, so a main without a GUI is enough and no display is needed.
QTEST_GUILESS_MAIN(LayersTest)
#include "tst_layers.moc"
