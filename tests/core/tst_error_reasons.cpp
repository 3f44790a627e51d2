#include "core/error_reasons.h"

#include <QTest>
#include <cerrno>

class ErrorReasonsTest : public QObject {
    Q_OBJECT
private slots:
    void frenchWhateverTheLocale_data();
    void frenchWhateverTheLocale();
    void otherErrorsKeepTheirNumber();
};

void ErrorReasonsTest::frenchWhateverTheLocale_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::newRow("EROFS") << EROFS << "le disque est en lecture seule";
    QTest::newRow("ENOSPC") << ENOSPC << "le disque est plein";
    QTest::newRow("EDQUOT") << EDQUOT << "le quota d'espace disque est atteint";
    QTest::newRow("EFBIG") << EFBIG << "le fichier a atteint la taille permise";
    QTest::newRow("EACCES") << EACCES << "l'accès est refusé";
    QTest::newRow("EPERM") << EPERM << "l'accès est refusé";
    QTest::newRow("EIO") << EIO << "erreur d'entrée-sortie sur le disque";
    QTest::newRow("ENOENT") << ENOENT << "le fichier ou le dossier n'existe pas";
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "le nom est trop long";
    QTest::newRow("ENOTDIR") << ENOTDIR << "un élément du chemin n'est pas un dossier";
    QTest::newRow("EISDIR") << EISDIR << "un dossier porte ce nom";
    QTest::newRow("EEXIST") << EEXIST << "un fichier porte ce nom";
    QTest::newRow("ELOOP") << ELOOP << "trop de liens symboliques dans le chemin";
    QTest::newRow("EMFILE") << EMFILE << "trop de fichiers sont ouverts";
    QTest::newRow("ENFILE") << ENFILE << "trop de fichiers sont ouverts";
}

// The tests run under LC_ALL=C.UTF-8, where the system's own texts are English.
void ErrorReasonsTest::frenchWhateverTheLocale() {
    QFETCH(int, error);
    QFETCH(QString, reason);
    QCOMPARE(ErrorReasons::describe(error), reason);
}

void ErrorReasonsTest::otherErrorsKeepTheirNumber() {
    const QString reason = ErrorReasons::describe(EPROTO);
    const QString frame = QStringLiteral("erreur du système n° %1 (").arg(EPROTO);
    QVERIFY2(reason.startsWith(frame) && reason.endsWith(u')') && reason.size() > frame.size() + 1,
             qPrintable(reason));
}

QTEST_GUILESS_MAIN(ErrorReasonsTest)
#include "tst_error_reasons.moc"
