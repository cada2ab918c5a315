// Kelmar.xml: per-value fallbacks on reading, a full fresh tree on writing.
#include "TestFiles.h"
#include "app/SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace rv318;

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void read_data();
    void read();
    void saveWritesFreshFullTree();
    void missingFileGivesDefaults();
    void unwritablePlaceFails();

private:
    QTemporaryDir m_dir;
    // Each call overwrites the same Kelmar.xml in the shared temporary folder and returns its
    // path.
    QString write(const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("Kelmar.xml"));
        put(path, content);
        return path;
    }
};

void TestSettings::read_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("conf");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("internet");
    QTest::addColumn<bool>("update");
    QTest::addColumn<QString>("ede");

    const QString ip = QStringLiteral("192.168.2.205");
    const QString en = QStringLiteral("English");
    QTest::newRow("full") << QByteArray("<Conf_Settings><lastproj><projectname>Hall A</projectname></lastproj>"
                                        "<lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd>"
                                        "<lastlang><language>Italiano</language></lastlang>"
                                        "<lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update></lastinternet>"
                                        "<EDE_File_Path><EDE_File_Path>/data/ede</EDE_File_Path></EDE_File_Path></Conf_Settings>")
                          << "Hall A" << "10.0.0.7" << "Italiano" << true << true << "/data/ede";
    QTest::newRow("only language") << QByteArray("<Conf_Settings><lastlang><language>English</language></lastlang></Conf_Settings>")
                                   << "" << ip << en << false << false << "";
    // Only the exact text "1" counts as true: both "true" and " 1" with a leading blank read as
    // false.
    QTest::newRow("flag text true is false") << QByteArray("<r><lastinternet><enable_internet>true</enable_internet><enable_update> 1</enable_update></lastinternet></r>")
                                             << "" << ip << en << false << false << "";
    QTest::newRow("update missing") << QByteArray("<r><lastinternet><enable_internet>1</enable_internet></lastinternet></r>")
                                    << "" << ip << en << true << false << "";
    // When an element appears twice, the first copy is used.
    QTest::newRow("two lastproj: first wins") << QByteArray("<r><lastproj><projectname>one</projectname></lastproj><lastproj><projectname>two</projectname></lastproj></r>")
                                              << "one" << ip << en << false << false << "";
    QTest::newRow("missing inner element") << QByteArray("<r><lastipadd><ip>1.2.3.4</ip></lastipadd></r>")
                                           << "" << ip << en << false << false << "";
    // An element that is present but empty gives an empty value instead of the default.
    QTest::newRow("empty ip stays empty") << QByteArray("<r><lastipadd><ipaddress/></lastipadd></r>")
                                          << "" << "" << en << false << false << "";
    // A value element that holds child elements is treated as missing, so both values fall back to
    // their defaults.
    QTest::newRow("leaf holding elements") << QByteArray("<r><lastlang><language><x>Deutsch</x></language></lastlang><lastproj><projectname>p<b/></projectname></lastproj></r>")
                                           << "" << ip << en << false << false << "";
    // The root element may have any name, and blanks around a value are kept.
    QTest::newRow("root name not checked") << QByteArray("<Other><lastproj><projectname> spaced </projectname></lastproj></Other>")
                                           << " spaced " << ip << en << false << false << "";
    // A file that is not well-formed yields every default, even the project name that appears
    // before the error.
    QTest::newRow("not well-formed") << QByteArray("<Conf_Settings><lastproj><projectname>x</projectname>")
                                     << "" << ip << en << false << false << "";
    QTest::newRow("empty file") << QByteArray() << "" << ip << en << false << false << "";
    // The length is given explicitly because the content starts with a zero byte.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe<<<", 6) << "" << ip << en << false << false << "";
}

void TestSettings::read()
{
    QFETCH(QByteArray, xml);
    const Settings s = readSettings(write(xml));
    // QTEST compares against the column of that name in the current row.
    QTEST(s.Conf_Name, "conf");
    QTEST(s.Last_IP_Address, "ip");
    QTEST(s.Language_Name, "lang");
    QTEST(s.Enable_Internet, "internet");
    QTEST(s.Enable_Update, "update");
    QTEST(s.EDE_File_Path, "ede");
}

void TestSettings::saveWritesFreshFullTree()
{
    // The extra element and the missing values test that writing builds a complete new tree
    // instead of editing the old one.
    const QString path = write("<Conf_Settings><extra>keep me?</extra><lastlang><language>Deutsch</language></lastlang></Conf_Settings>");
    Settings s = readSettings(path);
    s.Enable_Internet = true;
    QString error;
    QVERIFY2(writeSettings(path, s, &error), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The result has no XML declaration and no whitespace, the unknown element is gone, the
    // language read earlier is kept, absent values are written as their defaults, and empty values
    // are written as self-closing elements.
    QCOMPARE(f.readAll(),
             QByteArray("<Conf_Settings><lastproj><projectname/></lastproj><lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd>"
                        "<lastlang><language>Deutsch</language></lastlang><lastinternet><enable_internet>1</enable_internet>"
                        "<enable_update>0</enable_update></lastinternet><EDE_File_Path><EDE_File_Path/></EDE_File_Path></Conf_Settings>"));
}

void TestSettings::missingFileGivesDefaults()
{
    // A file that does not exist reads like an empty one: every value takes its default.
    const Settings s = readSettings(m_dir.filePath(QStringLiteral("absent.xml")));
    QCOMPARE(s.Last_IP_Address, QStringLiteral("192.168.2.205"));
    QCOMPARE(s.Language_Name, QStringLiteral("English"));
    QVERIFY(s.Conf_Name.isEmpty());
}

void TestSettings::unwritablePlaceFails()
{
    // A path whose parent is a file: not even root can write there.
    const QString parent = write("x");
    QString error;
    // The settings file written just before is used as if it were a folder, so the path below it
    // cannot be created.
    QVERIFY(!writeSettings(parent + QStringLiteral("/Kelmar.xml"), Settings{}, &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
