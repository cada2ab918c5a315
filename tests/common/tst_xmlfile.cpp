// Loading and writing the program's XML files.
#include "common/XmlFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace rv318;

class TestXmlFile : public QObject {
    Q_OBJECT
private slots:
    void load_data();
    void load();
    void missingAndFolder();
    void saveIsRawWithOneVersionComment();
};

void TestXmlFile::load_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("root");

    QTest::newRow("as written") << QByteArray("<Par_Gen><A>1</A></Par_Gen><!--SW_VERSION = 1.000-->")
                                << int(XmlLoad::Ok) << 0 << "Par_Gen";
    QTest::newRow("declaration and comment first")
        << QByteArray("<?xml version=\"1.0\"?>\n<!-- c -->\n<Other/>") << int(XmlLoad::Ok) << 0 << "Other";
    QTest::newRow("unclosed") << QByteArray("<a>\n<b>\n</a>") << int(XmlLoad::Malformed) << 3 << "";
    QTest::newRow("empty") << QByteArray() << int(XmlLoad::Malformed) << 1 << "";
    QTest::newRow("second top-level element") << QByteArray("<a/>\n\n<b/>") << int(XmlLoad::Malformed) << 3 << "";
    QTest::newRow("attribute twice") << QByteArray("<a>\n<Row x=\"1\" y=\"2\" x=\"3\"/></a>")
                                     << int(XmlLoad::Malformed) << 2 << "";
    QTest::newRow("text after the root") << QByteArray("<a/>\n<!-- c -->\njunk\n")
                                         << int(XmlLoad::Malformed) << 3 << "";
    QTest::newRow("text between trailing comments") << QByteArray("<a/><!-- c -->x<?pi?>\r\n")
                                                    << int(XmlLoad::Malformed) << 1 << "";
    QTest::newRow("text before the root") << QByteArray("\xEF\xBB\xBFtext\n<a/>") << int(XmlLoad::Malformed) << 1 << "";
    QTest::newRow("prolog and epilog of markup only")
        << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e \"x>y\">]>\n<!-- c -->\n<a>t</a>\n<!-- d -->\n<?pi x?>\n\n")
        << int(XmlLoad::Ok) << 0 << "a";
    QTest::newRow("same attribute in two elements") << QByteArray("<a x=\"1\"><b x=\"2\"/></a>")
                                                    << int(XmlLoad::Ok) << 0 << "a";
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

    // Read through a copy and in place into a reused buffer: the same outcome.
    std::vector<char> buffer;
    for (std::vector<char> *b : {static_cast<std::vector<char> *>(nullptr), &buffer}) {
        pugi::xml_document doc;
        const XmlLoad r = loadXmlFile(path, doc, b);
        QCOMPARE(int(r.status), status);
        QCOMPARE(r.line, line);
        QCOMPARE(QString::fromUtf8(documentRoot(doc).name()), root);
        if (!r.ok())
            QVERIFY(r.describe(path).contains(QStringLiteral("line %1").arg(line)));
    }
}

void TestXmlFile::missingAndFolder()
{
    QTemporaryDir dir;
    pugi::xml_document doc;
    QCOMPARE(loadXmlFile(dir.filePath(QStringLiteral("none.xml")), doc).status, XmlLoad::Missing);
    QDir(dir.path()).mkdir(QStringLiteral("folder.xml"));
    QCOMPARE(loadXmlFile(dir.filePath(QStringLiteral("folder.xml")), doc).status, XmlLoad::Unreadable);
}

void TestXmlFile::saveIsRawWithOneVersionComment()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xml"));
    pugi::xml_document doc;
    doc.append_child("Root").append_child("Key").text().set("010");
    QVERIFY(saveXmlFile(doc, path));
    QVERIFY(saveXmlFile(doc, path));  // saving twice never stacks comments
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("<Root><Key>010</Key></Root><!--SW_VERSION = 1.000-->"));
    QString error;
    QVERIFY(!saveXmlFile(doc, path + QStringLiteral("/below-a-file.xml"), &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestXmlFile)
#include "tst_xmlfile.moc"
