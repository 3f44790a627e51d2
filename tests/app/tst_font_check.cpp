// Which of Helvetica and Courier count as installed, under font configurations that hold only
// the given font folders, each read by a program of its own (the font configuration is read
// once per process).
#include "app/font_check.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

namespace {
const QString urwFonts = QStringLiteral("/usr/share/fonts/opentype/urw-base35"); // fonts-urw-base35
const QString dejaVuFonts = QStringLiteral("/usr/share/fonts/truetype/dejavu");  // fonts-dejavu-core
} // namespace

class FontCheckTest : public QObject {
    Q_OBJECT
private slots:
    void namesCountOnlyThroughFamiliesOfTheirOwn_data();
    void namesCountOnlyThroughFamiliesOfTheirOwn();
};

void FontCheckTest::namesCountOnlyThroughFamiliesOfTheirOwn_data() {
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("installed");
    // Nimbus Sans is then also the default sans-serif font, where an unknown name falls.
    QTest::newRow("the Nimbus fonts alone") << QStringList{urwFonts} << "helvetica courier";
    QTest::newRow("the Nimbus fonts and DejaVu") << QStringList{urwFonts, dejaVuFonts}
                                                 << "helvetica courier";
    // Courier falls to the default monospace font, which is no family of its own.
    QTest::newRow("DejaVu alone") << QStringList{dejaVuFonts} << "";
}

void FontCheckTest::namesCountOnlyThroughFamiliesOfTheirOwn() {
    QFETCH(QStringList, folders);
    QFETCH(QString, installed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString config = QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n");
    for (const QString& folder : folders) {
        QVERIFY2(QDir(folder).exists(), qPrintable(folder + " is missing: run scripts/setup.sh"));
        config += QStringLiteral("  <dir>%1</dir>\n").arg(folder);
    }
    // The system's rules, aliases among them; the cache of these folders stays here.
    config += QStringLiteral("  <cachedir>%1</cachedir>\n"
                             "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                             "</fontconfig>\n")
                  .arg(dir.filePath(QStringLiteral("cache")));
    QFile file(dir.filePath(QStringLiteral("fonts.conf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(config.toUtf8());
    file.close();

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), file.fileName());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--installed-names")});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), installed);
}

int main(int argc, char** argv) {
    if (argc == 2 && qstrcmp(argv[1], "--installed-names") == 0) {
        // As the program does: begun before the toolkit starts, taken after.
        FontCheck::beginEarly();
        QGuiApplication app(argc, argv);
        std::printf("%s\n", qPrintable(FontCheck::installedNames().join(u' ')));
        return 0;
    }
    QGuiApplication app(argc, argv);
    FontCheckTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_font_check.moc"
