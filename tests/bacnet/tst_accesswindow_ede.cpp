// "Import EDE" in the access window on the offscreen platform: the open dialog and the folder it
// remembers, the import window, the rows appended to both tables, a table that fills up, and a
// saved file that is the same as the one rv318 import-ede writes.
#include "Controls.h"
#include "TestDialogs.h"
#include "TestFileDialogs.h"
#include "TestFiles.h"
#include "bacnet/AccessTables.h"
#include "bacnet/UBACnetAccess.h"
#include "common/Globals.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace rv318;

namespace {

const QString Ede = fixture("EDE_2_2_example_EDE.csv");

QByteArray parGen(int masterType, int direction = 1, int channels = 512)
{
    return "<Par_Gen><BACnet_Master_Type>" + QByteArray::number(masterType) + "</BACnet_Master_Type><DMX_DMX>"
         + QByteArray::number(direction) + "</DMX_DMX><DMX_Num_Channels>" + QByteArray::number(channels)
         + "</DMX_Num_Channels></Par_Gen>";
}

// `count` read rows at positions 0, 10, 20, ... with NByte 4.
QByteArray accessFile(int count)
{
    QByteArray rows;
    for (int i = 0; i < count; ++i)
        rows += "<row Enable=\"Y\" IP_Address_Slave_ID=\"10.0.0.1\" Object_Type=\"Analog Value\" Instance=\"" +
                QByteArray::number(i) + "\" Property=\"Present Value (85)\" NumByte=\"4\" Enable_Destination=\"N\" "
                "PollTime=\"1000\" MaxError=\"0\" Position=\"" + QByteArray::number(10 * i) + "\" StartBit=\"0\" "
                "Mnemonic=\"kept\"/>";
    return "<BACnet_Master_Access><BACnet_Read>" + rows +
           "</BACnet_Read><BACnet_Write/></BACnet_Master_Access><!--SW_VERSION = 1.000-->";
}

// Answers the import window, once it is open, with `address` and OK (or Cancel).
void answerImportWindow(const QString &address, bool ok = true)
{
    QTimer::singleShot(0, [address, ok] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w->objectName() != u"TFImportEDEFile") {
            QFAIL("the import window is not open");
            return;
        }
        w->findChild<QLineEdit *>(QStringLiteral("E_ID_IP"))->setText(address);
        w->findChild<QPushButton *>(ok ? QStringLiteral("Btn_OK") : QStringLiteral("Btn_Cancel"))->click();
    });
}

// Column `col` of the rows 1..n of a table.
QStringList columnOf(const TextGrid &g, int col, int n)
{
    QStringList cells;
    for (int r = 1; r <= n; ++r)
        cells << g.cell(r, col);
    return cells;
}

} // namespace

class TestAccessWindowEde : public QObject {
    Q_OBJECT
private slots:
    void init();
    void importAppendsToBothTables();
    void cancelledOrUnreadable();
    void tableFillsUp();
    void rowsPastTheChannelCountAreSaid();
    void savedFileMatchesTheCommandLine();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    Globals m_g;
};

void TestAccessWindowEde::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(openConfiguration(m_g, m_dir->path()));
    m_g.EDE_File_Path = m_g.Conf_Path;
    writeFile(m_g.files.ParGen_Path, parGen(0));
}

void TestAccessWindowEde::importAppendsToBothTables()
{
    writeFile(m_g.files.BACnet_Master_Access_Path, accessFile(2));
    RecordingDialogs dialogs;
    RecordingFileDialogs files;
    TFBACnetAccess w(m_g);
    QVERIFY(w.FormShow());
    w.show();

    files.answers << Ede;
    answerImportWindow(QStringLiteral("192.168.1.77"));
    control<QPushButton>(&w, "Btn_Import_CSV")->click();

    QCOMPARE(files.folders, QStringList{m_g.Conf_Path});
    QCOMPARE(files.filters, QStringList{"BACnet EDE File (*.csv)"});
    QCOMPARE(m_g.EDE_File_Path, QDir::toNativeSeparators(QFileInfo(Ede).absolutePath()));
    QVERIFY(dialogs.errors.isEmpty());
    QVERIFY(dialogs.infos.isEmpty());   // every added row has channels of its own
    // Rows 3..8 of the read table after the positions 0 and 10 (NByte 4); the one commandable
    // object in the write table, which the window does not show under DMX out.
    const TextGrid &read = w.tables().ACG1;
    QCOMPARE(columnOf(read, ReadCol::Position, 9), (QStringList{"0", "10", "14", "18", "22", "26", "27", "31", ""}));
    QCOMPARE(columnOf(read, ReadCol::Instance, 8),
             (QStringList{"0", "1", "4123", "1234", "1111", "4711", "4711", "1000"}));
    QCOMPARE(read.cell(3, ReadCol::IP_Address), QStringLiteral("192.168.1.77"));
    QCOMPARE(read.cell(1, ReadCol::Mnemonic), QStringLiteral("kept"));
    const TextGrid &write = w.tables().ACG2;
    QCOMPARE(columnOf(write, WriteCol::Object_Type, 2), (QStringList{"Analog Output", ""}));
    QCOMPARE(write.cell(1, WriteCol::Position), QStringLiteral("0"));

    // The next import starts in the folder of the last file.
    files.answers << Ede;
    answerImportWindow(QStringLiteral("192.168.1.78"));
    control<QPushButton>(&w, "Btn_Import_CSV")->click();
    QCOMPARE(files.folders.last(), QDir::toNativeSeparators(QFileInfo(Ede).absolutePath()));
    QCOMPARE(read.cell(9, ReadCol::Position), QStringLiteral("35"));
    QCOMPARE(write.cell(2, WriteCol::Position), QStringLiteral("4"));
}

void TestAccessWindowEde::cancelledOrUnreadable()
{
    writeFile(m_g.files.BACnet_Master_Access_Path, accessFile(1));
    RecordingDialogs dialogs;
    RecordingFileDialogs files;
    TFBACnetAccess w(m_g);
    QVERIFY(w.FormShow());
    w.show();
    const QString start = m_g.EDE_File_Path;
    auto rowsInUse = [&] { return findAccessGap(w.tables().ACG1, 0).firstEmptyRow - 1; };

    // The dialog cancelled: nothing changes.
    w.Btn_Import_CSVClick();
    QCOMPARE(m_g.EDE_File_Path, start);
    QCOMPARE(rowsInUse(), 1);

    // The import window cancelled: the folder is remembered, nothing added.
    files.answers << Ede;
    answerImportWindow(QStringLiteral("192.168.1.77"), false);
    w.Btn_Import_CSVClick();
    QCOMPARE(m_g.EDE_File_Path, QDir::toNativeSeparators(QFileInfo(Ede).absolutePath()));
    QCOMPARE(rowsInUse(), 1);

    // A file that is not there: named in a message; the folder is remembered all the same.
    const QString missing = QDir::toNativeSeparators(m_dir->filePath("gone/missing.csv"));
    files.answers << missing;
    w.Btn_Import_CSVClick();
    QCOMPARE(dialogs.errors.size(), 1);
    QVERIFY(dialogs.errors.first().contains(missing));
    QCOMPARE(m_g.EDE_File_Path, QDir::toNativeSeparators(m_dir->filePath("gone")));
    QCOMPARE(rowsInUse(), 1);
}

void TestAccessWindowEde::tableFillsUp()
{
    writeFile(m_g.files.BACnet_Master_Access_Path, accessFile(509));
    RecordingDialogs dialogs;
    RecordingFileDialogs files;
    TFBACnetAccess w(m_g);
    QVERIFY(w.FormShow());
    w.show();
    files.answers << Ede;
    answerImportWindow(QStringLiteral("192.168.1.77"));
    w.Btn_Import_CSVClick();
    QCOMPARE(dialogs.errors, QStringList{"BACnet Read: 3 objects were not added, from object 4 (Window 4711) on: the "
                                         "table has no free row left (it holds 512 rows)."});
    QCOMPARE(w.tables().ACG1.cell(512, ReadCol::Instance), QStringLiteral("1111"));
    QCOMPARE(w.tables().ACG2.cell(1, WriteCol::Instance), QStringLiteral("1234"));
}

void TestAccessWindowEde::rowsPastTheChannelCountAreSaid()
{
    // 24 channels: rows at positions 0 and 10, then the import from 14 on (channels 15 ...).
    writeFile(m_g.files.ParGen_Path, parGen(0, 1, 24));
    writeFile(m_g.files.BACnet_Master_Access_Path, accessFile(2));
    RecordingDialogs dialogs;
    RecordingFileDialogs files;
    TFBACnetAccess w(m_g);
    QVERIFY(w.FormShow());
    w.show();
    files.answers << Ede;
    answerImportWindow(QStringLiteral("192.168.1.77"));
    w.Btn_Import_CSVClick();
    QVERIFY(dialogs.errors.isEmpty());
    QCOMPARE(dialogs.infos.size(), 1);
    const QStringList lines = dialogs.infos.first().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.mid(1),
             (QStringList{"BACnet Read, row 5 \"Damper - Raw Value Damper\": runs past the channel count 24 (channels 25-26)",
                          "BACnet Read, row 6 \"Window - Window Contact\": runs past the channel count 24 (channel 27)",
                          "BACnet Read, row 7 \"Fan - Fan\": runs past the channel count 24 (channels 28-31)",
                          "BACnet Read, row 8 \"RoomTemperature - This is a Room Temperature\": runs past the channel "
                          "count 24 (channels 32-35)"}));
}

void TestAccessWindowEde::savedFileMatchesTheCommandLine()
{
    // One configuration imported through the window and saved with OK, a copy of it through
    // rv318 import-ede: the same file, byte for byte.
    writeFile(m_g.files.BACnet_Master_Access_Path, accessFile(3));
    const QString copy = m_dir->filePath("copy");
    writeFile(copy + "/ParGen.xml", readAll(m_g.files.ParGen_Path));
    writeFile(copy + "/BACnet_Master_Access.xml", readAll(m_g.files.BACnet_Master_Access_Path));

    RecordingDialogs dialogs;
    RecordingFileDialogs files;
    TFBACnetAccess w(m_g);
    QVERIFY(w.FormShow());
    w.show();
    files.answers << Ede;
    answerImportWindow(QStringLiteral("192.168.5.5"));
    w.Btn_Import_CSVClick();
    control<QPushButton>(&w, "Btn_OK")->click();
    QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join('\n')));
    QCOMPARE(w.result(), int(QDialog::Accepted));

    QProcess cli;
    cli.start(QStringLiteral(RV318_BIN_DIR "/rv318"), {"import-ede", copy, Ede, "--address", "192.168.5.5"});
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 0);
    const QByteArray fromWindow = readAll(m_g.files.BACnet_Master_Access_Path);
    QVERIFY(fromWindow.contains("Position=\"24\""));
    QCOMPARE(readAll(copy + "/BACnet_Master_Access.xml"), fromWindow);
}

QTEST_MAIN(TestAccessWindowEde)
#include "tst_accesswindow_ede.moc"
