// The version answer rules and the language list, without a window or a network.
#include "app/LanguageList.h"
#include "app/VersionCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace rv318;

// Runs without a window or network, so QTEST_GUILESS_MAIN is enough and every slot calls plain
// functions.
class TestVersionCheck : public QObject {
    Q_OBJECT
private slots:
    void convVersion_data();
    void convVersion();
    void answers_data();
    void answers();
    void queryUrl();
    void languageFiles();
    void languagePages();
    void flagPictures();
};

void TestVersionCheck::convVersion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // The digit before the point gives thousands and the three digits after it add on: "VER.
    // 1.002" gives 1 * 1000 + 2 = 1002.
    QTest::newRow("answer") << "VER. 1.002" << 1002;
    QTest::newRow("bare") << "1.000" << 1000;
    QTest::newRow("blanks around the version") << "VER.   2.345  " << 2345;
    // The character between the digits is skipped unread, so "1x001" still gives 1001.
    QTest::newRow("point not checked") << "VER. 1x001" << 1001;
    // Only three digits after the point are read, so "1.0012" gives 1001 and the fourth digit is
    // ignored.
    QTest::newRow("more after the version") << "VER. 1.0012" << 1001;
    // Fewer than three digits, letters, or no version at all all give -1.
    QTest::newRow("too short") << "VER. 1.0" << -1;
    QTest::newRow("letters") << "VER. a.bcd" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("only the word") << "VER." << -1;
}

void TestVersionCheck::convVersion()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(Conv_Version(text), value);
}

void TestVersionCheck::answers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("newer");
    QTest::newRow("newer") << "VER. 1.001" << true;
    // Blanks around the answer and a CR LF at its end do not stop it from being read.
    QTest::newRow("newer, blanks and line end") << "  VER. 2.000\r\n" << true;
    QTest::newRow("same") << "VER. 1.000" << false;
    QTest::newRow("older") << "VER. 0.999" << false;
    QTest::newRow("unknown product") << "VER. 0.000" << false;
    QTest::newRow("unknown product, any case and blanks") << " \tver. 0.000  " << false;
    // A version that cannot be read is never taken as newer.
    QTest::newRow("unreadable version") << "VER. 1.0" << false;
    QTest::newRow("garbage") << "<html>Not Found</html>" << false;
    QTest::newRow("empty") << "" << false;
}

void TestVersionCheck::answers()
{
    QFETCH(QString, answer);
    QFETCH(bool, newer);
    QCOMPARE(isNewerVersionAnswer(answer), newer);
}

void TestVersionCheck::queryUrl()
{
    // The query path and the nomesw parameter are put after the base URL, and its scheme, host and
    // port are kept.
    const QUrl u = versionQueryUrl(QUrl(QStringLiteral("http://127.0.0.1:8123")));
    QCOMPARE(u.toString(QUrl::FullyEncoded),
             QStringLiteral("http://127.0.0.1:8123/home/download/GetversionSW.asp?nomesw=RV318-K205"));
    QCOMPARE(Version_Check_Timeout_Ms, 10000);
}

static void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Each file gets one line of text, so none of them is empty.
    f.write("STR0 = x\r\n");
}

void TestVersionCheck::languageFiles()
{
    QTemporaryDir dir;
    // A mix that shows which names count: the .lng ending matches in any case, hidden files are
    // included, and notes.txt is left out.
    for (const char *name : {"b.lng", "A.lng", "c.LNG", ".hidden.lng", "notes.txt", "Locked.lng"})
        touch(dir.filePath(QString::fromLatin1(name)));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Folder.lng")));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("A.lng")), dir.filePath(QStringLiteral("Link.lng"))));
    // Read-only by its mark; root would pass any access test, so the mark is what counts.
    QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("Locked.lng")),
                                  QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    // Locked.lng, Folder.lng and Link.lng are all left out. The order ignores case, and '.' sorts
    // before the letters.
    QCOMPARE(listLanguageFiles(dir.path()),
             (QStringList{QStringLiteral(".hidden.lng"), QStringLiteral("A.lng"), QStringLiteral("b.lng"),
                          QStringLiteral("c.LNG")}));
    // The name is cut at the extension whatever the extension's case.
    QCOMPARE(languageNameOf(QStringLiteral("c.LNG")), QStringLiteral("c"));

    // No language file at all: the built-in English texts are still there to choose.
    QTemporaryDir empty;
    QCOMPARE(offeredLanguages(empty.path()), QStringList{QStringLiteral("English.lng")});
    // A folder that does not exist is treated like an empty one.
    QCOMPARE(offeredLanguages(empty.filePath(QStringLiteral("missing"))), QStringList{QStringLiteral("English.lng")});
}

void TestVersionCheck::languagePages()
{
    QStringList files;
    // L01 to L13 are padded to two digits, so sorting by name also sorts by number.
    for (int i = 1; i <= 13; ++i)
        files << QStringLiteral("L%1.lng").arg(i, 2, 10, QLatin1Char('0'));
    // Six languages fit on a page, so the count is n / 6 rounded up: 0 gives 0, 6 gives 1, 7 gives
    // 2 and 13 gives 3.
    QCOMPARE(languagePageCount(0), 0);
    QCOMPARE(languagePageCount(6), 1);
    QCOMPARE(languagePageCount(7), 2);
    QCOMPARE(languagePageCount(13), 3);
    QCOMPARE(languagesOnPage(files, 1).size(), 6);
    // Pages are numbered from 1 and return names without ".lng". Page 3 holds only the 13th file,
    // page 2 starts with the 7th, and page 0 or any page past the last is empty.
    QCOMPARE(languagesOnPage(files, 3), QStringList{QStringLiteral("L13")});
    QCOMPARE(languagesOnPage(files, 2).first(), QStringLiteral("L07"));
    QVERIFY(languagesOnPage(files, 4).isEmpty());
    QVERIFY(languagesOnPage(files, 0).isEmpty());
}

void TestVersionCheck::flagPictures()
{
    QTemporaryDir dir;
    // With no picture at all the result is empty. DefaultFlag.bmp stands in for any language, and
    // a picture named after the language is taken before it.
    QCOMPARE(flagPicture(dir.path(), QStringLiteral("Deutsch")), QString());
    touch(dir.filePath(QStringLiteral("DefaultFlag.bmp")));
    QCOMPARE(QFileInfo(flagPicture(dir.path(), QStringLiteral("Deutsch"))).fileName(), QStringLiteral("DefaultFlag.bmp"));
    touch(dir.filePath(QStringLiteral("Deutsch.bmp")));
    QCOMPARE(QFileInfo(flagPicture(dir.path(), QStringLiteral("Deutsch"))).fileName(), QStringLiteral("Deutsch.bmp"));
}

QTEST_GUILESS_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
