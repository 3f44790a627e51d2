/*
 * Checks how command lines are turned into an action, its details and an error text. Two tables
 * feed CommandLine::parse(): the first covers the general options and the toolkit's own, the
 * second the options that act on a run. The second argument of parse() tells whether the toolkit's
 * options are still in the list, and the same word can be accepted or refused depending on it. A
 * last test reads back the window system and display found among the toolkit options. No
 * application window is needed, so the tests run without a GUI.
 */
#include "app/command_line.h"

#include <QTest>
#include <optional>

using CommandLine::Action;

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    // The flag toolkitOptionsRemain is what separates the two halves of the table: with true,
    // "-platform offscreen" is skipped over; with false, a leftover single-dash word such as "-x"
    // is an error.
    void parse_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("toolkitOptionsRemain");
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("preferences");
        QTest::addColumn<QString>("named"); // what an error message must name
        QTest::newRow("nothing") << QStringList{} << false << Action::Run << false << "";
        QTest::newRow("--preferences")
            << QStringList{"--preferences"} << false << Action::Run << true << "";
        // Help drops what came before it: although --preferences stands first, the expected
        // preferences value is false.
        QTest::newRow("--help wins")
            << QStringList{"--preferences", "--help"} << false << Action::Help << false << "";
        QTest::newRow("-h") << QStringList{"-h"} << true << Action::Help << false << "";
        QTest::newRow("--version")
            << QStringList{"--version"} << false << Action::Version << false << "";
        QTest::newRow("toolkit options before the toolkit")
            << QStringList{"-platform", "offscreen", "--display", ":1"} << true << Action::Run
            << false << "";
        QTest::newRow("--version after toolkit options")
            << QStringList{"-platform", "offscreen", "--version"} << true << Action::Version
            << false << "";
        // "liste.txt" would be refused as an argument on its own, but here it is the value of
        // -qwindowtitle. "--style=fusion" carries its value itself and "-reverse" takes none, so
        // --preferences is still reached.
        QTest::newRow("a toolkit option's value is no argument")
            << QStringList{"-qwindowtitle", "liste.txt", "--style=fusion", "-reverse",
                           "--preferences"}
            << true << Action::Run << true << "";
        QTest::newRow("unknown option before the toolkit")
            << QStringList{"-platform", "offscreen", "--bogus"} << true << Action::Error << false
            << "--bogus";
        QTest::newRow("an argument before the toolkit")
            << QStringList{"liste.txt", "--preferences"} << true << Action::Error << false
            << "liste.txt";
        QTest::newRow("a value after '=' only for the style")
            << QStringList{"-platform=offscreen"} << true << Action::Error << false
            << "-platform=offscreen";
        QTest::newRow("a flag takes no value")
            << QStringList{"-reverse=1"} << true << Action::Error << false << "-reverse=1";
        QTest::newRow("one dash left after the toolkit")
            << QStringList{"-x"} << false << Action::Error << false << "-x";
        QTest::newRow("unknown option")
            << QStringList{"--bogus"} << false << Action::Error << false << "--bogus";
        QTest::newRow("an argument")
            << QStringList{"liste.txt"} << false << Action::Error << false << "liste.txt";
    }
    // QTEST compares with the column of the given name, which is why action and preferences are
    // not fetched here.
    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, toolkitOptionsRemain);
        QFETCH(QString, named);
        const CommandLine::Parsed parsed = CommandLine::parse(arguments, toolkitOptionsRemain);
        QTEST(parsed.action, "action");
        QTEST(parsed.preferences, "preferences");
        if (parsed.action == Action::Error) {
            // The offending word has to appear between French quotation marks, so for "--bogus"
            // the text must hold « --bogus »; the word alone elsewhere in the message would not
            // do.
            QVERIFY2(parsed.error.contains(QStringLiteral("« %1 »").arg(named)),
                     qPrintable(parsed.error));
            QVERIFY(parsed.error.contains(QStringLiteral("--help")));
        }
    }

    void runActions_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("runAction");
        QTest::addColumn<std::optional<QString>>("comment");
        QTest::addColumn<bool>("status");
        QTest::addColumn<bool>("error");
        // An empty optional stands for "no comment given", which differs from an optional holding
        // an empty text.
        const std::optional<QString> none;
        QTest::newRow("--depart") << QStringList{"--depart"} << "depart" << none << false << false;
        QTest::newRow("--intermediaire alone")
            << QStringList{"--intermediaire"} << "intermediaire" << none << false << false;
        QTest::newRow("--intermediaire with its comment")
            << QStringList{"--intermediaire", "Arrivée de Paul"} << "intermediaire"
            << std::optional<QString>("Arrivée de Paul") << false << false;
        // The caller can ask for an empty comment explicitly: parse() must return an optional that
        // holds "", not an empty optional.
        QTest::newRow("an empty comment is a comment")
            << QStringList{"--intermediaire", ""} << "intermediaire" << std::optional<QString>("")
            << false << false;
        // A word starting with a dash is not taken as the comment. --etat is then read as an
        // option of its own, so the row expects both the run action and the status flag.
        QTest::newRow("an option after it is no comment")
            << QStringList{"--intermediaire", "--etat"} << "intermediaire" << none << true << false;
        QTest::newRow("--pause, toolkit options around")
            << QStringList{"-platform", "xcb", "--pause"} << "pause" << none << false << false;
        QTest::newRow("--initialiser")
            << QStringList{"--initialiser"} << "initialiser" << none << false << false;
        QTest::newRow("--etat") << QStringList{"--etat"} << "" << none << true << false;
        QTest::newRow("the same action twice")
            << QStringList{"--pause", "--pause"} << "pause" << none << false << false;
        // For rows that end in an error, the run action and comment columns are not compared:
        // runActions() returns before reaching them.
        QTest::newRow("two actions")
            << QStringList{"--depart", "--pause"} << "depart" << none << false << true;
        QTest::newRow("a comment for another action")
            << QStringList{"--depart", "Paul"} << "depart" << none << false << true;
    }
    void runActions() {
        // All rows go through parse() with the toolkit options still present, which the --pause
        // row relies on.
        QFETCH(QStringList, arguments);
        QFETCH(bool, error);
        const CommandLine::Parsed parsed = CommandLine::parse(arguments, true);
        QCOMPARE(parsed.action == Action::Error, error);
        if (error) {
            QVERIFY2(parsed.error.startsWith(QStringLiteral("vek-rovuzu : ")),
                     qPrintable(parsed.error));
            return;
        }
        QTEST(parsed.runAction, "runAction");
        QTEST(parsed.comment, "comment");
        QTEST(parsed.status, "status");
    }

    // The window system the toolkit will be asked for, so that it can be checked beforehand.
    void platformAndDisplayOptions() {
        const CommandLine::Parsed parsed =
            CommandLine::parse({"--display", ":7", "-style", "fusion", "-platform", "xcb"}, true);
        QCOMPARE(parsed.action, Action::Run);
        QCOMPARE(parsed.platform, QStringLiteral("xcb"));
        QCOMPARE(parsed.display, QStringLiteral(":7"));
        // "-display" is consumed here as the value of -qwindowtitle. It must neither set the
        // display nor be reported as an option lacking its value.
        const CommandLine::Parsed none = CommandLine::parse({"-qwindowtitle", "-display"}, true);
        QCOMPARE(none.action, Action::Run);
        QVERIFY(none.display.isEmpty());
    }
};

Q_DECLARE_METATYPE(CommandLine::Action)

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
