/*
 * Checks the French reasons given for system error numbers. initTestCase runs before the other
 * slots and sets the locale for the whole process, so a French result cannot have come from the
 * system's own messages. One table holds the numbers with a wording of their own, the other those
 * that get a general wording; each is read by the slot of the same name without _data.
 */
#include "core/error_reasons.h"

#include <QTest>
#include <cerrno>
#include <clocale>

class ErrorReasonsTest : public QObject {
    Q_OBJECT
private slots:
    // Under the C locale, as with LC_ALL=C, the system's own texts are English.
    void initTestCase() { QVERIFY(std::setlocale(LC_ALL, "C")); }

    void frenchWhateverTheLocale_data();
    void frenchWhateverTheLocale();
    void otherErrorsGetAFrenchReasonWithTheirNumber_data();
    void otherErrorsGetAFrenchReasonWithTheirNumber();
};

void ErrorReasonsTest::frenchWhateverTheLocale_data() {
    QTest::addColumn<int>("error");
    // Qt Test turns the plain literals of the rows into QString to match this column.
    QTest::addColumn<QString>("reason");
    QTest::newRow("EROFS") << EROFS << "le disque est en lecture seule";
    QTest::newRow("ENOSPC") << ENOSPC << "le disque est plein";
    QTest::newRow("EDQUOT") << EDQUOT << "le quota d'espace disque est atteint";
    QTest::newRow("EFBIG") << EFBIG << "le fichier dépasse la taille permise";
    QTest::newRow("EACCES") << EACCES << "l'accès est refusé";
    // Shares its text with EACCES, as ENFILE does with EMFILE: the wording does not tell the two
    // apart, so a reason cannot be turned back into its number.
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

void ErrorReasonsTest::frenchWhateverTheLocale() {
    QFETCH(int, error);
    QFETCH(QString, reason);
    QCOMPARE(ErrorReasons::describe(error), reason);
}

void ErrorReasonsTest::otherErrorsGetAFrenchReasonWithTheirNumber_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    // Linux's numbers.
    QTest::newRow("EPROTO") << EPROTO << "erreur du système n° 71";
    QTest::newRow("ETIMEDOUT") << ETIMEDOUT << "erreur du système n° 110";
    QTest::newRow("EXDEV") << EXDEV << "erreur du système n° 18";
    // The general wording has to hold for a number without an errno name too.
    QTest::newRow("unknown to the system") << 4242 << "erreur du système n° 4242";
}

void ErrorReasonsTest::otherErrorsGetAFrenchReasonWithTheirNumber() {
    QFETCH(int, error);
    QFETCH(QString, reason);
    // Where the system would say "Protocol error" or "Unknown error 4242".
    QCOMPARE(ErrorReasons::describe(error), reason);
}

QTEST_GUILESS_MAIN(ErrorReasonsTest)
#include "tst_error_reasons.moc"
