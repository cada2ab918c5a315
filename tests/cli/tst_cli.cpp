// The rv318 tool as a script sees it: exit statuses, files written, JSON that parses.

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "ToolRun.h"

namespace {

using Run = ToolRun;


// Parses a run's stdout as one JSON object. On a parse error or a non-object it only warns with
// the raw output and returns an empty object, so the test then fails at the first QCOMPARE on a
// key.
QJsonObject jsonOf(const Run &r)
{
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &e);
    if (e.error != QJsonParseError::NoError || !doc.isObject())
        qWarning("not one JSON object: %s", qPrintable(r.out));
    return doc.object();
}

// Copies the files of `from` (not sub-folders) into `to`, replacing files of the same name.
bool copyFiles(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &f : QDir(from).entryInfoList(QDir::Files)) {
        const QString target = to + QLatin1Char('/') + f.fileName();
        // QFile::copy does not overwrite an existing file, so any target of the same name is
        // removed first.
        QFile::remove(target);
        if (!QFile::copy(f.filePath(), target))
            return false;
        // Each copy is set to owner read and write, so the test can later rewrite, resize or
        // remove it even if the source file was read-only.
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

// The shipped demo-ip example. configuration() starts every folder from a copy of it unless
// fromExample is false.
const QString demo = QStringLiteral(RV318_EXAMPLES_DIR "/demo-ip");

} // namespace

class TestCli : public QObject {
    Q_OBJECT
private:
    // Parent of every per-test configuration folder. Each call passes its own name so folders from
    // different slots and data rows never collide, and QTemporaryDir removes the whole tree when
    // the test object is destroyed.
    QTemporaryDir tmp;

    // A copy of the example (or an empty folder) with `fixture`'s files laid over it.
    QString configuration(const QString &name, const QString &fixture = QString(), bool fromExample = true)
    {
        const QString dir = tmp.filePath(name);
        // An empty return signals a setup failure; most callers test it with
        // QVERIFY(!dir.isEmpty()) before running the tool.
        if (!QDir().mkpath(dir) || (fromExample && !copyFiles(demo, dir)))
            return QString();
        // Fixture files come from RV318_FIXTURES/<fixture> and replace any example file of the
        // same name.
        if (!fixture.isEmpty() && !copyFiles(QStringLiteral(RV318_FIXTURES "/") + fixture, dir))
            return QString();
        return dir;
    }

private slots:
    void helpAndVersion()
    {
        const Run v = runRv318({"--version"});
        QCOMPARE(v.status, 0);
        // The version line must match exactly, newline included, so scripts can compare it
        // directly.
        QCOMPARE(v.out, QStringLiteral("rv318 1.000\n"));
        const Run h = runRv318({"--help"});
        QCOMPARE(h.status, 0);
        // Help must list the usage of all four commands: compile, inspect, check and map.
        QVERIFY(h.out.contains("compile CONFIG_DIR") && h.out.contains("inspect FILE_OR_CONFIG_DIR"));
        QVERIFY(h.out.contains("check [--strict] CONFIG_DIR") && h.out.contains("map CONFIG_DIR"));
    }

    // Usage errors exit 64 (1 stays a failure), with a message; help exits 0, for the tool or a command.
    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text"); // in stdout for 0, in stderr otherwise

        // --json alone is an option and not a command, so it still counts as "no command given".
        QTest::newRow("no command") << QStringList{} << 64 << "no command given";
        QTest::newRow("only an option") << QStringList{"--json"} << 64 << "no command given";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 64 << "unknown command 'frobnicate'";
        // The unknown option is reported after a valid command and argument, so option parsing
        // covers the whole command line.
        QTest::newRow("unknown option") << QStringList{"check", "x", "--frobnicate"} << 64 << "Unknown option 'frobnicate'";
        QTest::newRow("missing argument") << QStringList{"compile"} << 64 << "compile: missing CONFIG_DIR";
        QTest::newRow("two arguments") << QStringList{"inspect", "a", "b"} << 64 << "inspect: one FILE_OR_CONFIG_DIR only";
        // Help and version are honoured before or after the command name. Command help prints that
        // command's own usage line on stdout.
        QTest::newRow("command help") << QStringList{"compile", "--help"} << 0 << "Usage: rv318 compile [--json] CONFIG_DIR\n";
        QTest::newRow("help before the command") << QStringList{"-h", "check"} << 0 << "Usage: rv318 check [--json] [--strict] CONFIG_DIR\n";
        QTest::newRow("version after a command") << QStringList{"inspect", "-v"} << 0 << "rv318 1.000";
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, text);
        const Run r = runRv318(args);
        QCOMPARE(r.status, status);
        QVERIFY2((status == 0 ? r.out : r.err).contains(text), qPrintable(r.out + r.err));
        // After a usage error stdout stays empty, so a script that reads stdout sees no partial
        // output.
        if (status != 0)
            QVERIFY(r.out.isEmpty());
    }

    void compileExample()
    {
        const QString dir = configuration("demo");
        QVERIFY(!dir.isEmpty());
        const Run r = runRv318({"compile", dir});
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        QVERIFY(r.out.contains("bank type: 0 (BACnet/IP)"));
        QVERIFY(r.out.contains("records: 3"));
        // bank1 is always 2560 bytes; bank2 holds 48 bytes per record, so the 3 records give 144.
        QCOMPARE(readAll(dir + "/bin/bank1.bin").size(), 2560);
        QCOMPARE(readAll(dir + "/bin/bank2.bin").size(), 3 * 48);

        const Run i = runRv318({"inspect", dir});
        QVERIFY2(i.status == 0, qPrintable(i.out + i.err));
        QVERIFY(i.out.contains("\"dmx-gateway\""));
        // The text form of inspect prints the routed record's destination as network, address
        // length and ip:port.
        QVERIFY(i.out.contains("destination net 5 len 6 address 10.0.5.30:47808"));
    }

    // The JSON of both commands, checked against what the example's files say.
    void jsonOutput()
    {
        const QString dir = configuration("json");
        const Run c = runRv318({"--json", "compile", dir}); // options before the command too
        QCOMPARE(c.status, 0);
        const QJsonObject co = jsonOf(c);
        QCOMPARE(co["status"].toInt(), 0);
        // The JSON carries the same figures as the text run in compileExample: bank type 0, 3
        // records and both bank lengths.
        QCOMPARE(co["bankType"].toInt(), 0);
        QCOMPARE(co["bankTypeValid"].toBool(), true);
        QCOMPARE(co["recordCount"].toInt(), 3);
        QCOMPARE(co["bank1Length"].toInt(), 2560);
        QCOMPARE(co["bank2Length"].toInt(), 144);
        QVERIFY(co["notes"].toArray().isEmpty());

        const Run i = runRv318({"inspect", dir, "--json"});
        QCOMPARE(i.status, 0);
        const QJsonObject io = jsonOf(i);
        QCOMPARE(io["ok"].toBool(), true);
        const QJsonObject b1 = io["bank1"].toObject();
        // A sound bank1 stores the same checksum that inspect recomputes from its bytes.
        QCOMPARE(b1["storedChecksum"].toDouble(), b1["computedChecksum"].toDouble());
        QCOMPARE(b1["masterType"].toInt(), 0);
        // Channels as numbers: [{"channel": 1, "value": 255}, ...]
        const QJsonArray dmx = b1["dmxNonZero"].toArray();
        QCOMPARE(dmx.size(), 5);
        QCOMPARE(dmx.at(0).toObject()["channel"].toInt(), 1);
        QCOMPARE(dmx.at(0).toObject()["value"].toInt(), 255);
        QCOMPARE(dmx.at(4).toObject()["channel"].toInt(), 24);
        QCOMPARE(dmx.at(4).toObject()["value"].toInt(), 200);
        const QJsonArray records = io["bank2"].toObject()["records"].toArray();
        QCOMPARE(records.size(), 3);
        // Records keep bank order. Index 2 is the routed record that compileExample also checks in
        // text form.
        const QJsonObject routed = records.at(2).toObject();
        QCOMPARE(routed["slave"].toString(), QStringLiteral("192.168.1.22"));
        QCOMPARE(routed["objectType"].toInt(), 45);
        QCOMPARE(routed["instance"].toInt(), 7);
        QCOMPARE(routed["position"].toInt(), 8);
        QCOMPARE(routed["destinationNetwork"].toInt(), 5);
        QCOMPARE(routed["destinationAddress"].toString(), QStringLiteral("10.0.5.30:47808"));
        QCOMPARE(records.at(1).toObject()["pollTime"].toInt(), 500);
    }

    // Compiled images as the independent reader sees them: sound, no stray byte anywhere.
    void imagesReadClean_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("fromExample");
        QTest::addColumn<double>("checksum");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("flags");

        // The root-only rows start from an empty folder, so the image comes from that fixture
        // alone and its checksum can be fixed. A checksum of -1 skips that comparison. flags are
        // the four Function_Flags bytes as hex pairs joined by spaces.
        QTest::newRow("DMX file root only") << "dmx-root-only" << false << 4558.0 << 0 << "00 00 10 00";
        QTest::newRow("ParGen.xml root only") << "root-only" << false << 6410.0 << 0 << "04 00 10 00";
        QTest::newRow("example") << "" << true << -1.0 << 3 << "04 00 10 00";
        QTest::newRow("MS/TP, DMX IN, routed writes") << "mstp-in" << true << -1.0 << 3 << "00 20 10 00";
    }
    void imagesReadClean()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, fromExample);
        QFETCH(double, checksum);
        QFETCH(int, records);
        QFETCH(QString, flags);
        // The data tag is part of the folder name, so each row compiles in its own configuration.
        const QString dir = configuration(QStringLiteral("clean-") + QTest::currentDataTag(), fixture, fromExample);
        QVERIFY(!dir.isEmpty());
        QCOMPARE(runRv318({"compile", dir}).status, 0);

        const Run i = runRv318({"inspect", dir, "--json"});
        QCOMPARE(i.status, 0);
        const QJsonObject o = jsonOf(i);
        const QJsonObject b1 = o["bank1"].toObject();
        const QJsonObject b2 = o["bank2"].toObject();
        // On failure the warnings array is printed as JSON, showing which stray bytes inspect
        // found.
        QVERIFY2(b1["warnings"].toArray().isEmpty(), qPrintable(QJsonDocument(b1["warnings"].toArray()).toJson()));
        QVERIFY2(b2["warnings"].toArray().isEmpty(), qPrintable(QJsonDocument(b2["warnings"].toArray()).toJson()));
        if (checksum >= 0)
            QCOMPARE(b1["storedChecksum"].toDouble(), checksum);
        QCOMPARE(b2["records"].toArray().size(), records);
        // Only the Function_Flags field is compared. If inspect listed no such field, the loop
        // would check nothing.
        for (const QJsonValue &f : b1["fields"].toArray()) {
            if (f.toObject()["name"].toString() != QLatin1String("Function_Flags"))
                continue;
            QStringList bytes; // the four bytes as stored, numbers in the JSON
            for (const QJsonValue &b : f.toObject()["value"].toArray())
                bytes << QStringLiteral("%1").arg(b.toInt(), 2, 16, QLatin1Char('0'));
            QCOMPARE(bytes.join(' '), flags);
        }
    }

    void compileStatus_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("message");

        QTest::newRow("example") << "" << 0 << true << "";
        // Malformed XML exits 2 and writes no image, while master type 3 exits 3 but still writes
        // both banks.
        QTest::newRow("ParGen.xml not well-formed") << "malformed-pargen" << 2 << false << "ParGen.xml: not well-formed XML at line 3";
        QTest::newRow("DMX file not well-formed") << "malformed-dmx" << 2 << false << "DMX_Default_Values.xml: not well-formed XML at line 1";
        QTest::newRow("master type 3") << "master-type-3" << 3 << true << "Error with banks created!";
    }
    void compileStatus()
    {
        QFETCH(QString, fixture);
        QFETCH(int, status);
        QFETCH(bool, written);
        QFETCH(QString, message);
        const QString dir = configuration(QStringLiteral("status-") + QTest::currentDataTag(), fixture);
        QVERIFY(!dir.isEmpty());

        const Run r = runRv318({"compile", dir});
        QVERIFY2(r.status == status, qPrintable(r.out + r.err));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(QFile::exists(dir + "/bin/bank1.bin"), written);
        QCOMPARE(QFile::exists(dir + "/bin/bank2.bin"), written);
        // An image written despite status 3 still has the full bank1 length.
        if (written)
            QCOMPARE(readAll(dir + "/bin/bank1.bin").size(), 2560);

        // Runs compile again with --json. The status must match, and errors must hold one entry,
        // containing the same message, exactly when the text run reported one.
        const Run j = runRv318({"compile", dir, "--json"});
        QCOMPARE(j.status, status);
        const QJsonObject o = jsonOf(j);
        QCOMPARE(o["status"].toInt(), status);
        const QJsonArray errors = o["errors"].toArray();
        QCOMPARE(errors.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY(errors.at(0).toObject()["message"].toString().contains(message));
    }

    void compileOtherFailures()
    {
        // A folder that does not exist exits 1, and the message names the path.
        const Run missing = runRv318({"compile", tmp.filePath("no-such-configuration")});
        QCOMPARE(missing.status, 1);
        QVERIFY2(missing.err.contains("no-such-configuration"), qPrintable(missing.err));

        // A folder without a project file is no configuration: nothing is written into it.
        const QString empty = configuration("not-a-configuration", QString(), false);
        const Run e = runRv318({"compile", empty});
        QCOMPARE(e.status, 1);
        QVERIFY2(e.err.contains("not a configuration"), qPrintable(e.err));
        // The folder must still be empty afterwards: no bin folder or image is created.
        QVERIFY(QDir(empty).isEmpty());

        // A `bin` that is a file: root cannot write through it either.
        const QString dir = configuration("bin-is-a-file");
        QFile bin(dir + "/bin");
        // Opening with WriteOnly creates an empty file named bin, where compile needs a folder.
        QVERIFY(bin.open(QIODevice::WriteOnly));
        bin.close();
        const Run r = runRv318({"compile", dir});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("bin"), qPrintable(r.err));

        // A project file that cannot be read stops the compile like a damaged one, but is no XML fault.
        const QString unreadable = configuration("pargen-is-a-folder");
        // Replacing ParGen.xml with a non-empty folder of that name makes it unreadable. This
        // exits 1, unlike the 2 of malformed XML, and no bank1 is written.
        QVERIFY(QFile::remove(unreadable + "/ParGen.xml") && QDir().mkpath(unreadable + "/ParGen.xml/x"));
        const Run u = runRv318({"compile", unreadable});
        QCOMPARE(u.status, 1);
        QVERIFY2(u.err.contains("ParGen.xml"), qPrintable(u.err));
        QVERIFY(!QFile::exists(unreadable + "/bin/bank1.bin"));
    }

    // A hand-edited access file beyond the table and the address: compiled in part, and said so.
    void truncationNotes()
    {
        const QString dir = configuration("truncated");
        // Row one enables a destination of length M8 but lists ten address bytes. inspect later
        // shows length 8 and only the first eight bytes.
        QString rows = QStringLiteral("<row Enable=\"Y\" IP_Address_Slave_ID=\"10.0.0.1\" Object_Type=\"Analog Value\" "
                                      "Instance=\"1\" Enable_Destination=\"Y\" Destination_Network=\"9\" "
                                      "Destination_Length=\"M8\" Destination_Address=\"1,2,3,4,5,6,7,8,9,10\"/>");
        // The rows with i = 0, 100, ..., 1000 have Enable "n", which is 11 rows, so 1029 of these
        // plus the first row are enabled, past the 1024 the table holds.
        for (int i = 0; i < 1040; ++i) // 1030 kept: every hundredth is disabled
            rows += QStringLiteral("<row Enable=\"%1\" IP_Address_Slave_ID=\"10.0.0.2\" Instance=\"%2\"/>")
                        .arg(i % 100 == 0 ? "n" : "Y")
                        .arg(i);
        QFile access(dir + "/BACnet_Master_Access.xml");
        QVERIFY(access.open(QIODevice::WriteOnly | QIODevice::Truncate));
        access.write(("<BACnet_Master_Access><BACnet_Read>" + rows + "</BACnet_Read><BACnet_Write/></BACnet_Master_Access>").toUtf8());
        access.close();

        const Run r = runRv318({"compile", dir});
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        // Exactly two notes, one for each kind of cut, on stdout and again in the JSON notes
        // array.
        QCOMPARE(r.out.count(QStringLiteral("note: ")), 2);
        QVERIFY(r.out.contains("records: 1024"));
        // Only 1024 records are written, at 48 bytes each.
        QCOMPARE(readAll(dir + "/bin/bank2.bin").size(), 1024 * 48);
        QCOMPARE(jsonOf(runRv318({"compile", dir, "--json"}))["notes"].toArray().size(), 2);

        const Run i = runRv318({"inspect", dir, "--json"});
        QCOMPARE(i.status, 0);
        const QJsonObject first = jsonOf(i)["bank2"].toObject()["records"].toArray().at(0).toObject();
        QCOMPARE(first["destinationLength"].toInt(), 8);
        QCOMPARE(first["destinationAddress"].toString(), QStringLiteral("1,2,3,4,5,6,7,8"));
    }

    void inspectFindsDamage()
    {
        const QString dir = configuration("damage");
        QCOMPARE(runRv318({"compile", dir}).status, 0);
        const QString bank1 = dir + "/bin/bank1.bin";
        // inspect accepts a single image file or the bin folder as well as the configuration
        // folder.
        QCOMPARE(runRv318({"inspect", bank1}).status, 0);
        QCOMPARE(runRv318({"inspect", dir + "/bin"}).status, 0);

        QByteArray bytes = readAll(bank1);
        // XOR with 0x40 flips one bit of byte 300 and leaves the file's size unchanged, so only
        // the checksum can catch it.
        bytes[300] = char(bytes[300] ^ 0x40);
        QFile f(bank1);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const Run r = runRv318({"inspect", dir});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("checksum mismatch"), qPrintable(r.err));
        const Run j = runRv318({"inspect", bank1, "--json"});
        QCOMPARE(j.status, 1);
        QCOMPARE(jsonOf(j)["ok"].toBool(), false);
        const QJsonObject error = jsonOf(j)["errors"].toArray().at(0).toObject();
        // The error names the damaged file in native separators, as the tool reports paths.
        QCOMPARE(error["file"].toString(), QDir::toNativeSeparators(bank1));
        QVERIFY(error["message"].toString().contains("checksum mismatch"));

        QFile b2(dir + "/bin/bank2.bin");
        // resize works on the closed QFile by its name. A bank2 cut to 100 bytes fails inspect
        // with status 1.
        QVERIFY(b2.resize(100));
        QCOMPARE(runRv318({"inspect", dir + "/bin/bank2.bin"}).status, 1);
        // A path that does not exist also exits 1.
        QCOMPARE(runRv318({"inspect", tmp.filePath("nothing-here")}).status, 1);
        // Growing bank2 to 64 MiB must be refused with a "too large" message instead of being
        // read.
        QVERIFY(b2.resize(64 * 1024 * 1024));
        const Run big = runRv318({"inspect", dir + "/bin/bank2.bin"});
        QCOMPARE(big.status, 1);
        QVERIFY2(big.err.contains("too large"), qPrintable(big.err));
    }

    // rv318 check: the windows' checks on a folder's files, each failure named.
    void checkStatus_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lines"); // each is a line of the report (stdout, or stderr for 1 and 2)

        QTest::newRow("example passes") << "" << 0 << QStringList{"all checks passed"};
        QTest::newRow("MS/TP, DMX in passes") << "mstp-in" << 0 << QStringList{"all checks passed"};
        QTest::newRow("a fault in every file") << "check-faults" << 4
            << QStringList{"ParGen.xml: Communication, BACnet_Master_IP1: Error BACnet!! IP Address 1 must be between 0 and 255",
                           "BACnet_Master_Access.xml: BACnet Read, row 2, Instance: Error in Read, row 2!! Instance must be between 0 and 4294967295",
                           "BACnet_Master_Access.xml: BACnet Read, row 3: the row has no key (IP_Address_Slave_ID); 1 row in use after it: not checked, and dropped when the access window saves",
                           "BACnet_Master_Access.xml: BACnet Write, row 1, Data_Type: Error in Write, row 1!! Data Type is not correct. Aspected Data Type is Unsigned Int",
                           "DMX_Default_Values.xml: DMX Default Values, row 3, Default_Value: Error row 3!! Default Value must be between 0 and 255",
                           "5 checks failed"};
        QTest::newRow("ParGen.xml not well-formed") << "malformed-pargen" << 2
            << QStringList{"ParGen.xml: not well-formed XML at line 3"};
        QTest::newRow("access file not well-formed") << "malformed-access" << 2
            << QStringList{"BACnet_Master_Access.xml: not well-formed XML at line 3, column 1"};
        QTest::newRow("DMX file not well-formed") << "malformed-dmx" << 2
            << QStringList{"DMX_Default_Values.xml: not well-formed XML at line 1"};
    }
    void checkStatus()
    {
        QFETCH(QString, fixture);
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        const QString dir = configuration(QStringLiteral("check-") + QTest::currentDataTag(), fixture);
        QVERIFY(!dir.isEmpty());
        // Snapshot of the access file, used below to show that check leaves it byte for byte
        // unchanged.
        const QByteArray before = readAll(dir + "/BACnet_Master_Access.xml");

        const Run r = runRv318({"check", dir});
        QVERIFY2(r.status == status, qPrintable(r.out + r.err));
        // Passes (0) and failed checks (4) report on stdout; any other status reports on stderr.
        const QString report = status == 0 || status == 4 ? r.out : r.err;
        for (const QString &line : lines)
            QVERIFY2(report.contains(line), qPrintable(report));
        if (status == 4)
            QCOMPARE(r.out.count('\n'), lines.size());
        // A check writes nothing.
        QCOMPARE(readAll(dir + "/BACnet_Master_Access.xml"), before);
        QVERIFY(!QFile::exists(dir + "/bin/bank1.bin"));

        const Run j = runRv318({"check", dir, "--json"});
        QCOMPARE(j.status, status);
        const QJsonObject o = jsonOf(j);
        QCOMPARE(o["command"].toString(), QStringLiteral("check"));
        QCOMPARE(o["status"].toInt(), status);
        const QJsonArray errors = o["errors"].toArray();
        // JSON errors hold one entry per failed check without the summary line, one for a
        // malformed file, and none on a pass.
        QCOMPARE(errors.size(), status == 4 ? lines.size() - 1 : status == 2 ? 1 : 0);
        if (status == 2)
            QVERIFY(errors.at(0).toObject()["message"].toString().contains(lines.first()));
    }

    void checkJsonNamesEachFailure()
    {
        const QString dir = configuration("check-json", "check-faults");
        const QJsonArray failures = jsonOf(runRv318({"check", dir, "--json"}))["errors"].toArray();
        QCOMPARE(failures.size(), 5);
        // Failures keep the order of the text report, so index 3 is the BACnet Write data type
        // row.
        const QJsonObject write = failures.at(3).toObject();
        QCOMPARE(write["file"].toString(), QDir::toNativeSeparators(dir + "/BACnet_Master_Access.xml"));
        QCOMPARE(write["table"].toString(), QStringLiteral("BACnet Write"));
        QCOMPARE(write["row"].toInt(), 1);
        QCOMPARE(write["column"].toString(), QStringLiteral("Data_Type"));
        QCOMPARE(write["langIndex"].toInt(), 658);
        QCOMPARE(failures.at(0).toObject()["langIndex"].toInt(), 425);
        QVERIFY(!failures.at(2).toObject().contains("langIndex")); // the gap is the tool's own finding
        QCOMPARE(failures.at(4).toObject()["row"].toInt(), 3);
    }

    void checkOtherStatuses()
    {
        QCOMPARE(runRv318({"check"}).status, 64);
        QCOMPARE(runRv318({"check", tmp.filePath("no-such-configuration")}).status, 1);
        // An empty folder with no project file exits 1 for check too.
        const Run empty = runRv318({"check", configuration("check-not-a-configuration", QString(), false)});
        QCOMPARE(empty.status, 1);
        QVERIFY2(empty.err.contains("not a configuration"), qPrintable(empty.err));
        // An unknown option exits 64 even when the configuration is valid.
        QCOMPARE(runRv318({"check", demo, "--frobnicate"}).status, 64);

        // A project file that cannot be read is no XML fault.
        const QString unreadable = configuration("check-unreadable");
        // As in compileOtherFailures, a folder in place of the file makes it unreadable, which
        // exits 1 and names the file.
        QVERIFY(QFile::remove(unreadable + "/DMX_Default_Values.xml") && QDir().mkpath(unreadable + "/DMX_Default_Values.xml/x"));
        const Run u = runRv318({"check", unreadable});
        QCOMPARE(u.status, 1);
        QVERIFY2(u.err.contains("DMX_Default_Values.xml"), qPrintable(u.err));

        // More rows than the table holds: the rest is named, not checked in silence.
        const QString dir = configuration("check-long");
        QString rows;
        // 515 rows against a table of 512. Rows 513 to 515 become a single failure at row 513 that
        // counts the 3 extra rows.
        for (int i = 0; i < 515; ++i)
            rows += QStringLiteral("<row IP_Address_Slave_ID=\"10.0.0.2\" Object_Type=\"Analog Value\" Instance=\"%1\" "
                                   "PollTime=\"1\" MaxError=\"0\"/>").arg(i);
        QFile access(dir + "/BACnet_Master_Access.xml");
        QVERIFY(access.open(QIODevice::WriteOnly | QIODevice::Truncate));
        access.write(("<BACnet_Master_Access><BACnet_Read>" + rows + "</BACnet_Read></BACnet_Master_Access>").toUtf8());
        access.close();
        const Run r = runRv318({"check", dir});
        QCOMPARE(r.status, 4);
        QVERIFY2(r.out.contains("BACnet_Master_Access.xml: BACnet Read, row 513: rows beyond row 512: 3,"), qPrintable(r.out));
    }

    // Rows of the compiled table on shared channels, past the channel count or without a
    // Position are warnings: they leave the status alone unless --strict makes them failures.
    void channelWarnings_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("last"); // the report's last line
        QTest::newRow("warnings") << QStringList{} << 0 << "all checks passed (3 warnings)";
        QTest::newRow("strict") << QStringList{"--strict"} << 4 << "3 checks failed";
    }
    void channelWarnings()
    {
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QString, last);
        const QString dir = configuration(QStringLiteral("channels-") + QTest::currentDataTag(), "channel-overlap");
        // Without --strict every line starts with "warning: "; with --strict the same lines are
        // failures and carry no prefix.
        const QString prefix = status == 0 ? "warning: " : "";
        const Run r = runRv318(QStringList{"check", dir} + options);
        QCOMPARE(r.status, status);
        // SkipEmptyParts drops the trailing newline's empty part. The whole report is compared, so
        // no other line may appear.
        QCOMPARE(r.out.split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{prefix + "BACnet_Master_Access.xml: BACnet Read, row 2, Position: \"Hall setpoint\" shares channels 5-8 with row 1",
                              prefix + "BACnet_Master_Access.xml: BACnet Read, row 3, Position: \"Foyer\" runs past the channel count 24 (channels 25-26)",
                              prefix + "BACnet_Master_Access.xml: BACnet Read, row 4, Position: \"Spare\" has no channel: its Position \"x\" is not a number of 0 or more",
                              last}));

        const Run j = runRv318(QStringList{"check", dir, "--json"} + options);
        QCOMPARE(j.status, status);
        const QJsonObject o = jsonOf(j);
        // Non-strict runs list the three entries under warnings and strict runs under errors; the
        // other array must be empty.
        const QJsonArray warnings = o[status == 0 ? "warnings" : "errors"].toArray();
        QCOMPARE(o[status == 0 ? "errors" : "warnings"].toArray().size(), 0);
        QCOMPARE(warnings.size(), 3);
        const QJsonObject first = warnings.at(0).toObject();
        QCOMPARE(first["table"].toString(), QStringLiteral("BACnet Read"));
        QCOMPARE(first["row"].toInt(), 2);
        QCOMPARE(first["column"].toString(), QStringLiteral("Position"));
        QCOMPARE(first["file"].toString(), QDir::toNativeSeparators(dir + "/BACnet_Master_Access.xml"));
    }

    void map()
    {
        const QString dir = configuration("map", "channel-overlap");
        const Run t = runRv318({"map", dir});
        QCOMPARE(t.status, 0);
        const QStringList lines = t.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.at(0), QStringLiteral("BACnet Read, 24 channels"));
        QVERIFY2(lines.at(2).simplified() == "BACnet Read 1 Stage level Large Analog Value 1 0 1 8 8", qPrintable(lines.at(2)));
        // Row 2 has Position 4 and 4 bytes. The first channel is Position + 1 = 5 and the last is
        // 5 + 4 - 1 = 8, which overlaps row 1's channels 1 to 8.
        QVERIFY2(lines.at(3).simplified() == "BACnet Read 2 Hall setpoint Analog Value 2 4 5 4 8 shares channels 5-8 with row 1",
                 qPrintable(lines.at(3)));
        QCOMPARE(lines.at(6), QStringLiteral("4 rows, 3 warnings"));

        const Run j = runRv318({"map", "--json", dir});
        QCOMPARE(j.status, 0);
        const QJsonObject o = jsonOf(j);
        QCOMPARE(o["channelCount"].toInt(), 24);
        QCOMPARE(o["warnings"].toArray().size(), 3);
        const QJsonArray rows = o["rows"].toArray();
        QCOMPARE(rows.size(), 4); // the disabled row 5 takes no channel
        const QJsonObject hall = rows.at(1).toObject();
        // toInt(-1) makes a missing or non-numeric position fail instead of reading as 0.
        QCOMPARE(hall["position"].toInt(-1), 4);
        QCOMPARE(hall["firstChannel"].toInt(), 5);
        QCOMPARE(hall["bytes"].toInt(), 4);
        QCOMPARE(hall["lastChannel"].toInt(), 8);
        const QJsonObject spare = rows.at(3).toObject();
        // A Position that is not a number stays a string in the JSON, and the row's firstChannel
        // is null.
        QCOMPARE(spare["position"].toString(), QStringLiteral("x"));
        QVERIFY(spare["firstChannel"].isNull());

        // --strict belongs to check, so map rejects it with 64. A malformed access file makes map
        // exit 2, as it does for check.
        QCOMPARE(runRv318({"map", dir, "--strict"}).status, 64);
        QCOMPARE(runRv318({"map", tmp.filePath("no-such-configuration")}).status, 1);
        QCOMPARE(runRv318({"map", configuration("map-damaged", "malformed-access")}).status, 2);
    }

    // Every command's JSON has one shape: command, ok (status 0), status, errors and notes as
    // arrays of objects that hold a message and, where known, a file.
    void oneJsonShape_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("target"); // below the configuration; empty: the folder
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("file");   // the first error's file, below the configuration

        QTest::newRow("compile done") << "compile" << "" << "" << 0 << "";
        QTest::newRow("compile, damaged file") << "compile" << "malformed-dmx" << "" << 2 << "DMX_Default_Values.xml";
        QTest::newRow("compile, bank type") << "compile" << "master-type-3" << "" << 3 << "ParGen.xml";
        // A fresh copy has no compiled images, so inspect fails with status 1, and its first error
        // names bin/bank1.bin.
        QTest::newRow("inspect, no images") << "inspect" << "" << "" << 1 << "bin/bank1.bin";
        QTest::newRow("check passes") << "check" << "" << "" << 0 << "";
        QTest::newRow("check fails") << "check" << "check-faults" << "" << 4 << "ParGen.xml";
        QTest::newRow("map done") << "map" << "channel-overlap" << "" << 0 << "";
        QTest::newRow("check, damaged file") << "check" << "malformed-access" << "" << 2 << "BACnet_Master_Access.xml";
    }
    void oneJsonShape()
    {
        QFETCH(QString, command);
        QFETCH(QString, fixture);
        QFETCH(QString, target);
        QFETCH(int, status);
        QFETCH(QString, file);
        const QString dir = configuration(QStringLiteral("shape-") + QTest::currentDataTag(), fixture);
        QVERIFY(!dir.isEmpty());
        // An empty target means the configuration folder itself. Here --json follows the command.
        const Run r = runRv318({command, "--json", target.isEmpty() ? dir : dir + "/" + target});
        QCOMPARE(r.status, status);
        const QJsonObject o = jsonOf(r);
        QCOMPARE(o["command"].toString(), command);
        // toInt(-1) makes a missing status fail instead of passing as 0.
        QCOMPARE(o["status"].toInt(-1), status);
        QVERIFY(o["ok"].isBool());
        QCOMPARE(o["ok"].toBool(), status == 0);
        QVERIFY(o["errors"].isArray() && o["warnings"].isArray() && o["notes"].isArray());
        const QJsonArray errors = o["errors"].toArray();
        // errors is empty exactly when status is 0.
        QCOMPARE(errors.isEmpty(), status == 0);
        for (const QJsonArray &list : {errors, o["warnings"].toArray(), o["notes"].toArray()})
            for (const QJsonValue &e : list)
                QVERIFY2(e.isObject() && !e.toObject()["message"].toString().isEmpty(), qPrintable(r.out));
        if (!file.isEmpty())
            QCOMPARE(errors.at(0).toObject()["file"].toString(), QDir::toNativeSeparators(dir + "/" + file));
    }

    void headlessDemo()
    {
        const QString ws = tmp.filePath("workspace");
        QProcess p;
        // Runs the repository's headless demo script with bash, passing a new workspace path and
        // the folder of built binaries.
        p.start(QStringLiteral("bash"), {QStringLiteral(RV318_SOURCE_DIR "/scripts/headless-demo.sh"), ws, QStringLiteral(RV318_BIN_DIR)});
        // The script may take up to 60 seconds; a timeout fails the test.
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, qPrintable(p.readAllStandardOutput() + p.readAllStandardError()));
        // The script must leave a compiled demo-ip project under PROJECTS in the workspace, with
        // the full bank1 length.
        QCOMPARE(readAll(ws + "/PROJECTS/demo-ip/bin/bank1.bin").size(), 2560);
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
