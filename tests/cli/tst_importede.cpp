// rv318 import-ede as a script sees it: the real EDE file into the example configuration, the
// rows and positions it reports and saves, a saved file that compiles, and every way it refuses.

#include "bacnet/AccessFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "ToolRun.h"

using namespace rv318;

namespace {

const QString Ede = QStringLiteral(RV318_EDE_FIXTURE);
const QString Demo = QStringLiteral(RV318_EXAMPLES_DIR "/demo-ip");
const QString CliFixtures = QStringLiteral(RV318_FIXTURES);

using Run = ToolRun;

bool copyFiles(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &f : QDir(from).entryInfoList(QDir::Files)) {
        const QString target = to + QLatin1Char('/') + f.fileName();
        QFile::remove(target);
        if (!QFile::copy(f.filePath(), target))
            return false;
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns only from this helper on failure, so the calling test goes on; the failure is
// still recorded.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// "table row position nbyte" of each reported row.
QStringList reportedRows(const QJsonObject &json)
{
    QStringList rows;
    // A report with no "rows" array gives an empty list, and a missing field gives an empty text
    // or 0.
    for (const QJsonValue &v : json.value("rows").toArray()) {
        const QJsonObject r = v.toObject();
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(r.value("table").toString())
                    .arg(r.value("row").toInt())
                    .arg(r.value("position").toInt())
                    .arg(r.value("nbyte").toInt());
    }
    return rows;
}

} // namespace

// realFileSavedAndCompiled runs the successful import on a copy of the example, and refusals runs
// once for each row of refusals_data.
class TestImportEde : public QObject {
    Q_OBJECT
private slots:
    void realFileSavedAndCompiled();
    void refusals_data();
    void refusals();
};

// Works on a copy of the example, so the example folder itself is never changed. The row counts
// taken before the import let the later checks measure only what the import appended.
void TestImportEde::realFileSavedAndCompiled()
{
    QTemporaryDir tmp;
    const QString conf = tmp.filePath("demo");
    QVERIFY(copyFiles(Demo, conf));
    const QString access = conf + "/BACnet_Master_Access.xml";
    AccessFile before;
    QVERIFY(before.load(access).ok());
    const qsizetype readBefore = before.readRows.size(), writeBefore = before.writeRows.size();

    const Run r = runRv318({"import-ede", conf, Ede, "--address", "192.168.1.77", "--json"});
    QCOMPARE(r.status, 0);
    const QJsonObject json = r.json();
    QCOMPARE(json.value("command").toString(), QStringLiteral("import-ede"));
    QCOMPARE(json.value("objects").toInt(), 6);
    QCOMPARE(json.value("droppedLines").toInt(), 2);
    // The saved path is reported with native separators, so the expected path is converted the
    // same way.
    QCOMPARE(json.value("saved").toString(), QDir::toNativeSeparators(access));
    // Read rows for all six objects after the four of the example (last position 12, 4 bytes);
    // a write row for the one commandable object in the empty write table.
    QCOMPARE(reportedRows(json), (QStringList{"read 5 16 4", "read 6 20 4", "read 7 24 4", "read 8 28 1", "read 9 29 4",
                                              "read 10 33 4", "write 1 0 4"}));
    // The example has 24 channels: the rows from position 24 on are named, and still saved.
    QStringList pastCount;
    // With 24 channels the positions run from 0 to 23. Row 6 ends at 23 (20 plus 4 bytes), and row
    // 7 starts at 24, so rows 7 to 10 each carry a warning.
    for (const QJsonValue w : json.value("warnings").toArray())
        pastCount << QString::number(w.toObject().value("row").toInt());
    QCOMPARE(pastCount, (QStringList{"7", "8", "9", "10"}));

    AccessFile after;
    QVERIFY(after.load(access).ok());
    // Exactly six read rows and one write row are appended after the existing ones, so the first
    // imported read row sits at index readBefore.
    QCOMPARE(after.readRows.size(), readBefore + 6);
    QCOMPARE(after.writeRows.size(), writeBefore + 1);
    const AccessRow &first = after.readRows.at(readBefore);
    const auto R = AccessSection::Read;
    // The --address value fills IP_Address_Slave_ID, and the mnemonic joins the object name and
    // its description with " - ".
    QCOMPARE(first.value(R, "IP_Address_Slave_ID"), QStringLiteral("192.168.1.77"));
    QCOMPARE(first.value(R, "Object_Type"), QStringLiteral("Analog Input"));
    QCOMPARE(first.value(R, "Instance"), QStringLiteral("4123"));
    QCOMPARE(first.value(R, "Position"), QStringLiteral("16"));
    QCOMPARE(first.value(R, "Mnemonic"), QStringLiteral("RoomTemperature - This is a Room Temperature"));
    // The example's write table starts empty, so the last write row is the one the import added.
    const AccessRow &written = after.writeRows.last();
    QCOMPARE(written.value(AccessSection::Write, "Object_Type"), QStringLiteral("Analog Output"));
    QCOMPARE(written.value(AccessSection::Write, "Data_Type"), QStringLiteral("Real"));
    QCOMPARE(written.value(AccessSection::Write, "Priority"), QStringLiteral("0"));

    // The saved configuration compiles: 3 enabled example rows and the 6 imported ones.
    const Run compile = runRv318({"compile", conf, "--json"});
    QCOMPARE(compile.status, 0);
    QCOMPARE(compile.json().value("recordCount").toInt(), 9);

    // The text report names rows and positions too.
    QVERIFY(copyFiles(Demo, conf));
    // Covers the "--address=value" form, and --only-write limits the report to the write row.
    const Run text = runRv318({"import-ede", conf, Ede, "--address=192.168.1.77", "--only-write"});
    QCOMPARE(text.status, 0);
    QVERIFY2(text.out.contains("write row 1: Analog Output 1234 at position 0, 4 bytes"), qPrintable(text.out));
    QVERIFY(!text.out.contains("read row"));
    QVERIFY(!text.out.contains("warning:"));   // the write table is not what the device gets here
}

// Each row gives a starting configuration, an optional EDE text and the options, then the expected
// exit status and a text that must appear in the output. In these rows 0 goes with the dry run, 1
// with the missing EDE file, 2 with the damaged access file, 4 with refused input and 64 with a
// usage text.
void TestImportEde::refusals_data()
{
    QTest::addColumn<QString>("fixture");     // a folder of tests/cli/fixtures, or "demo"
    QTest::addColumn<QByteArray>("ede");      // EDE text; empty: the real file
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");        // in the failures or the error

    QTest::newRow("dry run") << "demo" << QByteArray() << QStringList{"--address", "10.0.0.9", "--dry-run"} << 0
                             << "dry run: nothing written";
    QTest::newRow("address not an IP") << "demo" << QByteArray() << QStringList{"--address", "10.0.0.300"} << 4
                                       << "Error!! IP Address is not correct";
    // The mstp-in fixture switches the configuration to MS/TP, so the address is read as a slave
    // ID, and 255 falls outside 0 to 254.
    QTest::newRow("slave ID 255 under MS/TP") << "mstp-in" << QByteArray() << QStringList{"--address", "255"} << 4
                                              << "Error!! Slave ID must be between 0 and 254";
    // A header line and one data line with no recognisable object.
    QTest::newRow("no object found") << "demo" << QByteArray("a;b\n1;2\n") << QStringList{"--address", "10.0.0.9"} << 4
                                     << "nothing to import";
    QTest::newRow("damaged access file") << "malformed-access" << QByteArray() << QStringList{"--address", "10.0.0.9"}
                                         << 2 << "BACnet_Master_Access.xml";
    // "-" stands for a path in the temporary folder that is never created.
    QTest::newRow("missing EDE file") << "demo" << QByteArray("-") << QStringList{"--address", "10.0.0.9"} << 1
                                      << "no such file";
    QTest::newRow("both tables refused") << "demo" << QByteArray()
                                         << QStringList{"--address", "10.0.0.9", "--only-read", "--only-write"} << 64
                                         << "Usage: rv318 import-ede";
    QTest::newRow("no address") << "demo" << QByteArray() << QStringList{} << 64 << "Usage: rv318 import-ede";
    // A full read table: 510 rows in use, room for two of the six objects.
    QTest::newRow("objects do not fit") << "full" << QByteArray() << QStringList{"--address", "10.0.0.9"} << 4
                                        << "4 objects were not added, from object 3 (Damper 1111) on";
}

// Builds the configuration, picks the EDE path and snapshots the access file. It then checks the
// exit status and message, and requires the file to be unchanged after any failure or dry run.
// Finally it repeats the run with --json.
void TestImportEde::refusals()
{
    QFETCH(QString, fixture);
    QFETCH(QByteArray, ede);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, says);

    QTemporaryDir tmp;
    const QString conf = tmp.filePath("conf");
    QVERIFY(copyFiles(Demo, conf));
    // Generates a read table of 510 enabled one-byte rows at positions 0 to 509, with an empty
    // write table, in place of the example's access file.
    if (fixture == u"full") {
        QByteArray rows;
        for (int i = 0; i < 510; ++i)
            rows += "<row Enable=\"Y\" IP_Address_Slave_ID=\"10.0.0.1\" Object_Type=\"Analog Value\" Instance=\"" +
                    QByteArray::number(i) + "\" PollTime=\"1000\" MaxError=\"0\" Position=\"" + QByteArray::number(i) +
                    "\" NumByte=\"1\"/>";
        writeAll(conf + "/BACnet_Master_Access.xml",
                 "<BACnet_Master_Access><BACnet_Read>" + rows + "</BACnet_Read><BACnet_Write/></BACnet_Master_Access>");
    } else if (fixture != u"demo") {
        // The fixture's files replace the example files of the same name, and the other example
        // files stay.
        QVERIFY(copyFiles(CliFixtures + "/" + fixture, conf));
    }
    QString edePath = Ede;
    if (ede == "-") {
        edePath = tmp.filePath("missing.csv");
    } else if (!ede.isEmpty()) {
        edePath = tmp.filePath("other.csv");
        writeAll(edePath, ede);
    }
    // Read before the run; an unreadable file gives an empty snapshot.
    const QByteArray accessBefore = readAll(conf + "/BACnet_Master_Access.xml");

    const Run r = runRv318(QStringList{"import-ede", conf, edePath} + options);
    QCOMPARE(r.status, status);
    // The expected text may come on either output stream.
    QVERIFY2((r.out + r.err).contains(says), qPrintable(r.out + r.err));
    if (status != 0 || options.contains("--dry-run"))
        QCOMPARE(readAll(conf + "/BACnet_Master_Access.xml"), accessBefore);

    // The same run with --json: one object with the same status.
    if (!says.startsWith("Usage")) {
        // Every row that reaches this point left the access file unchanged, because of a non-zero
        // status or --dry-run. So the JSON run sees the same inputs as the text run.
        const Run j = runRv318(QStringList{"import-ede", conf, edePath, "--json"} + options);
        QCOMPARE(j.status, status);
        QCOMPARE(j.json().value("status").toInt(), status);
        QCOMPARE(j.json().value("command").toString(), QStringLiteral("import-ede"));
    }
}

QTEST_GUILESS_MAIN(TestImportEde)
#include "tst_importede.moc"
