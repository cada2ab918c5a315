// Loading and writing the program's XML files.
#include "common/XmlFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace rv318;

class TestXmlFile : public QObject {
    Q_OBJECT
private slots:
    void load_data();
    void load();
    void repeatsFoundAmongRandomNames();
    void missingAndFolder();
    void saveIsRawWithOneVersionComment();
    void onlyRegularFilesWithinTheirBound();
    void carriageReturnsSurviveTheFile();
};

void TestXmlFile::load_data()
{
    // Status compared as int; line is 0 when the load succeeds, and root is empty when it is
    // refused.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("root");

    // The form the program writes: the root, then a version comment, with no declaration and no
    // line end.
    QTest::newRow("as written") << QByteArray("<Par_Gen><A>1</A></Par_Gen><!--SW_VERSION = 1.000-->")
                                << int(XmlLoad::Ok) << 0 << "Par_Gen";
    QTest::newRow("declaration and comment first")
        << QByteArray("<?xml version=\"1.0\"?>\n<!-- c -->\n<Other/>") << int(XmlLoad::Ok) << 0 << "Other";
    QTest::newRow("unclosed") << QByteArray("<a>\n<b>\n</a>") << int(XmlLoad::Malformed) << 3 << "";
    QTest::newRow("empty") << QByteArray() << int(XmlLoad::Malformed) << 1 << "";
    // The second root is reported on its own line, 3, after the blank line.
    QTest::newRow("second top-level element") << QByteArray("<a/>\n\n<b/>") << int(XmlLoad::Malformed) << 3 << "";
    QTest::newRow("attribute twice") << QByteArray("<a>\n<Row x=\"1\" y=\"2\" x=\"3\"/></a>")
                                     << int(XmlLoad::Malformed) << 2 << "";
    QTest::newRow("text after the root") << QByteArray("<a/>\n<!-- c -->\njunk\n")
                                         << int(XmlLoad::Malformed) << 3 << "";
    QTest::newRow("text between trailing comments") << QByteArray("<a/><!-- c -->x<?pi?>\r\n")
                                                    << int(XmlLoad::Malformed) << 1 << "";
    // The leading bytes are the UTF-8 byte-order mark; text after it and before the root is
    // refused.
    QTest::newRow("text before the root") << QByteArray("\xEF\xBB\xBFtext\n<a/>") << int(XmlLoad::Malformed) << 1 << "";
    // The '>' inside the quoted entity value must not end the DOCTYPE early; a BOM, declaration,
    // comments and instructions around the root are all accepted.
    QTest::newRow("prolog and epilog of markup only")
        << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e \"x>y\">]>\n<!-- c -->\n<a>t</a>\n<!-- d -->\n<?pi x?>\n\n")
        << int(XmlLoad::Ok) << 0 << "a";
    // Unfinished markup before or after the root: a parse error, never an endless scan.
    QTest::newRow("blank, unfinished instruction") << QByteArray(" <?") << int(XmlLoad::Malformed) << 1 << "";
    QTest::newRow("blanks, unfinished comment") << QByteArray("  <!--") << int(XmlLoad::Malformed) << 1 << "";
    // The "--" that opens the comment cannot also close it, so "<!-->" is refused.
    QTest::newRow("comment closing at once") << QByteArray("<!-->") << int(XmlLoad::Malformed) << 1 << "";
    QTest::newRow("unfinished comment after the root") << QByteArray("<a/>\n <!--") << int(XmlLoad::Malformed) << 2 << "";
    QTest::newRow("comment only after blanks") << QByteArray("\n<!-- c -->") << int(XmlLoad::Malformed) << 2 << "";
    // One element gets 5000 distinct attributes, n0..n4999, so duplicate checking is tested at
    // size; the next row adds n17 again.
    QByteArray many("<a><Row");
    for (int i = 0; i < 5000; ++i)
        many += " n" + QByteArray::number(i) + "=\"1\"";
    QTest::newRow("5000 distinct attributes") << many + "/></a>" << int(XmlLoad::Ok) << 0 << "a";
    QTest::newRow("5000 attributes, the last repeating one") << many + " n17=\"2\"/></a>" << int(XmlLoad::Malformed) << 1 << "";
    // A name repeats only within one element; x on both a and b is accepted.
    QTest::newRow("same attribute in two elements") << QByteArray("<a x=\"1\"><b x=\"2\"/></a>")
                                                    << int(XmlLoad::Ok) << 0 << "a";
    // Names alike in length and first and last letters are told apart; so are prefixes.
    QTest::newRow("look-alike names") << QByteArray("<a><row Priority=\"1\" Property=\"2\" Destination_Network=\"3\" "
                                                    "Destination_Address=\"4\" Enable=\"Y\" Enable_Destination=\"N\"/></a>")
                                      << int(XmlLoad::Ok) << 0 << "a";
    QTest::newRow("look-alike names, one repeating") << QByteArray("<a>\n\n<row Priority=\"1\" Property=\"2\" Priority=\"3\"/></a>")
                                                     << int(XmlLoad::Malformed) << 3 << "";
    // Names of one length and ending meet in the parser's mask and are compared in full.
    QTest::newRow("names alike at the end") << QByteArray("<a><r Data_Type=\"1\" Dxta_Type=\"2\" Exta_Type=\"3\"/></a>")
                                            << int(XmlLoad::Ok) << 0 << "a";
    QTest::newRow("names alike at the end, one repeating")
        << QByteArray("<a><r Data_Type=\"1\" Dxta_Type=\"2\"\n Data_Type=\"3\"/></a>") << int(XmlLoad::Malformed) << 1 << "";
    // Names n0..n9 followed by i / 10 underscores: i = 23 gives "n3__", so all 40 differ while
    // sharing a first letter and lengths 2 to 5.
    QByteArray forty("<a><b/><Row");
    for (int i = 0; i < 40; ++i)
        forty += " n" + QByteArray::number(i % 10) + QByteArray(i / 10, '_') + "=\"1\"";
    QTest::newRow("40 look-alike attributes") << forty + "/></a>" << int(XmlLoad::Ok) << 0 << "a";
    QTest::newRow("40 attributes, the last repeating the first") << forty + " n0=\"2\"/></a>" << int(XmlLoad::Malformed) << 1 << "";
}

void TestXmlFile::load()
{
    QFETCH(QByteArray, content);
    QFETCH(int, status);
    QFETCH(int, line);
    QFETCH(QString, root);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.xml"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();

    // Read through a copy and in place into a reused buffer: the same outcome. The buffer is
    // shared by all rows and starts with stray markup, so each file follows longer content.
    static std::vector<char> buffer(100000, '<');
    for (std::vector<char> *b : {static_cast<std::vector<char> *>(nullptr), &buffer}) {
        pugi::xml_document doc;
        const XmlLoad r = loadXmlFile(path, doc, b);
        QCOMPARE(int(r.status), status);
        QCOMPARE(r.line, line);
        QCOMPARE(QString::fromUtf8(documentRoot(doc).name()), root);
        // describe() must name the same line that the result reports.
        if (!r.ok())
            QVERIFY(r.describe(path).contains(QStringLiteral("line %1").arg(line)));
    }
}

// Random elements whose names come from a few letters, so that names of one length and ending
// are common: the file is refused exactly when one of its elements repeats a name.
void TestXmlFile::repeatsFoundAmongRandomNames()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.xml"));
    // The fixed seed makes the 300 files the same on every run.
    QRandomGenerator rng(318);
    int refused = 0;
    for (int doc = 0; doc < 300; ++doc) {
        QByteArray text("<a>");
        bool repeats = false;
        const int elements = 1 + int(rng.bounded(4));
        for (int e = 0; e < elements; ++e) {
            text += "<r";
            QSet<QByteArray> names;
            // Every tenth file gets up to 79 attributes per element, the others up to 23.
            const int count = int(rng.bounded(doc % 10 == 0 ? 80 : 24));
            for (int i = 0; i < count; ++i) {
                // One of three first letters plus 0 to 8 letters from "ab_" makes short names
                // collide often and long ones rarely.
                QByteArray name(1, "xyz"[rng.bounded(3)]);
                const int length = int(rng.bounded(9));
                for (int k = 0; k < length; ++k)
                    name += "ab_"[rng.bounded(3)];
                // `names` is rebuilt for each element, so only a repeat within one element sets
                // repeats.
                repeats = repeats || names.contains(name);
                names.insert(name);
                text += ' ' + name + "=\"1\"";
            }
            text += "/>";
        }
        text += "</a>";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        pugi::xml_document parsed;
        const XmlLoad r = loadXmlFile(path, parsed);
        // On a mismatch, the file's text is printed.
        QVERIFY2(r.ok() != repeats, text.constData());
        refused += repeats;
    }
    // Among 300 files, both accepted and refused ones must occur.
    QVERIFY(refused > 30 && refused < 270);  // both outcomes were tried
}

void TestXmlFile::missingAndFolder()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("folder.xml"));
    const QString dangling = dir.filePath(QStringLiteral("dangling.xml"));
    // The link points to gone.xml, which is never created.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.xml")), dangling));
    const QString locked = dir.filePath(QStringLiteral("locked.xml"));
    QFile f(locked);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<a/>");
    f.close();
    // Clears every permission bit, so opening for reading fails unless the process can bypass
    // permissions.
    QVERIFY(f.setPermissions(QFileDevice::Permissions()));
    const bool lockWorks = !f.open(QIODevice::ReadOnly);  // not when the tests run as root
    std::vector<char> buffer;
    for (std::vector<char> *b : {static_cast<std::vector<char> *>(nullptr), &buffer}) {
        pugi::xml_document doc;
        // A path that does not exist is Missing, kept apart from Unreadable.
        QCOMPARE(loadXmlFile(dir.filePath(QStringLiteral("none.xml")), doc, b).status, XmlLoad::Missing);
        XmlLoad r = loadXmlFile(dir.filePath(QStringLiteral("folder.xml")), doc, b);
        QCOMPARE(r.status, XmlLoad::Unreadable);
        QCOMPARE(r.reason, QStringLiteral("is a folder, not a file"));
        r = loadXmlFile(dangling, doc, b);
        QCOMPARE(r.status, XmlLoad::Unreadable);
        QCOMPARE(r.reason, QStringLiteral("a link to nothing"));
        if (lockWorks) {
            r = loadXmlFile(locked, doc, b);
            QCOMPARE(r.status, XmlLoad::Unreadable);
            QVERIFY2(!r.reason.isEmpty(), qPrintable(r.describe(locked)));
        }
    }
}

void TestXmlFile::saveIsRawWithOneVersionComment()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xml"));
    pugi::xml_document doc;
    // The text "010" checks that values are saved exactly as given.
    doc.append_child("Root").append_child("Key").text().set("010");
    QVERIFY(saveXmlFile(doc, path));
    QVERIFY(saveXmlFile(doc, path));  // saving twice never stacks comments
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // No declaration, indentation or line end, and a single version comment after the root.
    QCOMPARE(f.readAll(), QByteArray("<Root><Key>010</Key></Root><!--SW_VERSION = 1.000-->"));
    QString error;
    // A path below a regular file cannot be created, so the save fails and fills error.
    QVERIFY(!saveXmlFile(doc, path + QStringLiteral("/below-a-file.xml"), &error));
    QVERIFY(!error.isEmpty());
}

void TestXmlFile::onlyRegularFilesWithinTheirBound()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.xml"));
    // mkfifo returns 0 on success; mode 0600 lets the owner read and write.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.xml"));
    // /dev/zero is a character device that never reaches end of file.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString big = dir.filePath(QStringLiteral("big.xml"));
    QFile f(big);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file is 3 + 2000 + 4 = 2007 bytes.
    f.write("<a>" + QByteArray(2000, ' ') + "</a>");
    f.close();

    std::vector<char> buffer;
    for (std::vector<char> *b : {static_cast<std::vector<char> *>(nullptr), &buffer}) {
        pugi::xml_document doc;
        // Neither blocks on the FIFO nor reads the endless device.
        XmlLoad r = loadXmlFile(fifo, doc, b);
        QCOMPARE(r.status, XmlLoad::Unreadable);
        QVERIFY2(r.describe(fifo).contains(QStringLiteral("not a regular file")), qPrintable(r.describe(fifo)));
        r = loadXmlFile(zero, doc, b);
        QCOMPARE(r.status, XmlLoad::Unreadable);
        QVERIFY2(r.describe(zero).contains(QStringLiteral("not a regular file")), qPrintable(r.describe(zero)));
        // A limit of 1000 refuses the 2007-byte file, and 5000 accepts it.
        r = loadXmlFile(big, doc, b, 1000);
        QCOMPARE(r.status, XmlLoad::Unreadable);
        QVERIFY2(r.describe(big).contains(QStringLiteral("too large")), qPrintable(r.describe(big)));
        QVERIFY(loadXmlFile(big, doc, b, 5000).ok());
    }
}

void TestXmlFile::carriageReturnsSurviveTheFile()
{
    // A folder name may hold a CR; a reader takes a raw CR in text back as a line feed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cr.xml"));
    // A lone CR and a CR LF both appear, and the same string goes into element text and an
    // attribute, so both places must give each back unchanged.
    const QString text = QStringLiteral("C:\\a\rb\r\nc");
    pugi::xml_document doc;
    pugi::xml_node key = doc.append_child("Root").append_child("Key");
    // toUtf8 here yields a std::string, whose c_str() pugixml copies into the node.
    key.text().set(toUtf8(text).c_str());
    key.append_attribute("path").set_value(toUtf8(text).c_str());
    QVERIFY(saveXmlFile(doc, path));
    pugi::xml_document back;
    QVERIFY(loadXmlFile(path, back).ok());
    QCOMPARE(nodeText(documentRoot(back).child("Key")), text);
    QCOMPARE(attrText(documentRoot(back).child("Key"), "path"), text);
}

QTEST_GUILESS_MAIN(TestXmlFile)
#include "tst_xmlfile.moc"
