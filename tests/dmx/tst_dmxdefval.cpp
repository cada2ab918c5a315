// DMX default values: channel rows from ParGen.xml, the check naming the first failing row,
// OK writing exactly the rows shown, damaged files left alone.

#include "Controls.h"
#include "TestDialogs.h"
#include "TestFiles.h"
#include "common/Globals.h"
#include "dmx/DmxDefaultsFile.h"
#include "dmx/UDMXDefVal.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <pugixml.hpp>

using namespace rv318;

namespace {

// Builds a ParGen.xml body with `count` copied verbatim into DMX_Num_Channels, so tests can supply
// non-numeric, zero, negative or oversized counts. The trailing version comment matches the one
// the stored files carry.
QByteArray parGenWithChannels(const QByteArray &count)
{
    return "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type><DMX_Num_Channels>" + count
         + "</DMX_Num_Channels></Par_Gen><!--SW_VERSION = 1.000-->";
}

// `count` stored rows: value (i * 7) % 256, note "ch<i>".
QByteArray storedRows(int count)
{
    QByteArray xml = "<DMX_Default_Values>";
    // Rows are numbered from 1, so the second row holds 14 and the third holds 21.
    // loweredCountKeepsFirstRows relies on these exact texts to find and rewrite those two rows.
    for (int i = 1; i <= count; ++i)
        xml += "<Row Default_Value=\"" + QByteArray::number((i * 7) % 256) + "\" Mnemonic=\"ch"
             + QByteArray::number(i) + "\"/>";
    return xml + "</DMX_Default_Values><!--SW_VERSION = 1.000-->";
}

// Holds the root element name and the attribute texts of each child, read back from a written
// file. values and notes stay index-aligned because every child appends to both.
struct Stored {
    QString rootName;
    QStringList values, notes;
};

// Returns an empty Stored when the file cannot be loaded, so a failed write shows up as an empty
// rootName and no values. Children are read whatever their element name, and a missing attribute
// reads as an empty string.
Stored readStored(const QString &path)
{
    Stored s;
    pugi::xml_document doc;
    if (!doc.load_file(path.toLocal8Bit().constData()))
        return s;
    const pugi::xml_node root = doc.first_child();
    s.rootName = QString::fromUtf8(root.name());
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        s.values << QString::fromUtf8(n.attribute("Default_Value").value());
        s.notes << QString::fromUtf8(n.attribute("Mnemonic").value());
    }
    return s;
}

QString cell(const QTableWidget *t, int row, int column)
{
    const QTableWidgetItem *item = t->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

} // namespace

// init runs before every test function and every data row, so each case starts from a fresh
// configuration in its own temporary directory.
class TestDmxDefVal : public QObject {
    Q_OBJECT

private slots:
    void init();
    void layout();
    void channelCount_data();
    void channelCount();
    void loweredCountKeepsFirstRows();
    void check_data();
    void check();
    void damagedFileLeftAlone_data();
    void damagedFileLeftAlone();
    void writeFailureKeepsWindowOpen();

private:
    Globals m_g;
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestDmxDefVal::init()
{
    // reset deletes the previous QTemporaryDir, which removes that directory along with the files
    // the previous case wrote.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(openConfiguration(m_g, m_dir->path()));
}

void TestDmxDefVal::layout()
{
    TFDMXDefVal w(m_g);
    QCOMPARE(w.size(), QSize(475, 337));
    QCOMPARE(w.windowTitle(), m_g.lang(2600));
    QTableWidget *t = control<QTableWidget>(&w, "ACG_DMX_Def_Val");
    QCOMPARE(t->columnCount(), 3);
    QCOMPARE(t->horizontalHeaderItem(1)->text(), m_g.lang(2605));
    QCOMPARE(t->columnWidth(0), 100);
    QCOMPARE(t->columnWidth(1), 100);
    QCOMPARE(t->columnWidth(2), 250);
    // The table starts 69 pixels down and leaves 40 pixels at the bottom: 337 - 69 - 40 = 228
    // pixels high.
    QCOMPARE(t->geometry(), QRect(0, 69, 475, 337 - 69 - 40));

    // A new configuration: 512 rows of "0", the channel column not editable.
    QVERIFY(w.FormShow());
    QCOMPARE(t->rowCount(), 512);
    QCOMPARE(t->verticalHeader()->sectionSize(0), 22);
    // Channel numbers in column 0 are 1-based, so the last of 512 rows reads "512".
    QCOMPARE(cell(t, 511, 0), QStringLiteral("512"));
    QCOMPARE(cell(t, 511, 1), QStringLiteral("0"));
    QCOMPARE(cell(t, 511, 2), QString());
    QVERIFY(!(t->item(0, 0)->flags() & Qt::ItemIsEditable));
    QVERIFY(t->item(0, 1)->flags() & Qt::ItemIsEditable);
}

void TestDmxDefVal::channelCount_data()
{
    QTest::addColumn<QByteArray>("parGen"); // empty: no ParGen.xml
    QTest::addColumn<int>("storedCount");
    QTest::addColumn<int>("rows");
    // A count that is missing or not a number gives 512 rows, and one above 512 is capped at 512.
    // Zero or negative gives no rows. The key is found even under another root name. Stored rows
    // beyond the count are dropped, and missing ones show "0" with an empty note: "raised beyond
    // stored" shows 100 stored rows and then 200 defaults.
    QTest::newRow("no ParGen.xml") << QByteArray() << 0 << 512;
    QTest::newRow("no count key") << QByteArray("<Par_Gen/>") << 0 << 512;
    QTest::newRow("letters") << parGenWithChannels("many") << 0 << 512;
    QTest::newRow("raised beyond stored") << parGenWithChannels("300") << 100 << 300;
    QTest::newRow("above the device") << parGenWithChannels("2000000000") << 600 << 512;
    QTest::newRow("zero") << parGenWithChannels("0") << 50 << 0;
    QTest::newRow("negative") << parGenWithChannels("-3") << 50 << 0;
    QTest::newRow("other root name") << QByteArray("<X><DMX_Num_Channels>24</DMX_Num_Channels></X>") << 50 << 24;
}

void TestDmxDefVal::channelCount()
{
    QFETCH(QByteArray, parGen);
    QFETCH(int, storedCount);
    QFETCH(int, rows);
    // An empty parGen or a storedCount of 0 means this test writes no file, which covers the cases
    // without ParGen.xml or without stored values.
    if (!parGen.isEmpty())
        writeFile(m_g.files.ParGen_Path, parGen);
    if (storedCount > 0)
        writeFile(m_g.files.DMX_Default_Values_Path, storedRows(storedCount));

    RecordingDialogs rec;
    TFDMXDefVal w(m_g);
    QVERIFY(w.FormShow());
    QTableWidget *t = control<QTableWidget>(&w, "ACG_DMX_Def_Val");
    QCOMPARE(t->rowCount(), rows);
    // The expected texts repeat storedRows' formula. Table row r is channel r + 1, so r = 1
    // expects "14" and "ch2" when stored, and "0" with an empty note otherwise.
    for (int r = 0; r < rows; ++r) {
        const bool stored = r < storedCount;
        QCOMPARE(cell(t, r, 0), QString::number(r + 1));
        QCOMPARE(cell(t, r, 1), stored ? QString::number(((r + 1) * 7) % 256) : QStringLiteral("0"));
        QCOMPARE(cell(t, r, 2), stored ? QStringLiteral("ch%1").arg(r + 1) : QString());
    }

    // OK writes exactly the rows shown: an empty root when there are none.
    w.Btn_OKClick();
    QCOMPARE(rec.errors, QStringList{});
    QCOMPARE(w.result(), int(QDialog::Accepted));
    const Stored s = readStored(m_g.files.DMX_Default_Values_Path);
    QCOMPARE(s.rootName, QStringLiteral("DMX_Default_Values"));
    // Only the number of written rows is checked here; their contents are compared in
    // loweredCountKeepsFirstRows.
    QCOMPARE(s.values.size(), rows);
}

void TestDmxDefVal::loweredCountKeepsFirstRows()
{
    // Stored with 512 channels, some rows under other element names and one without attributes.
    QByteArray stored = storedRows(512);
    // The second row becomes a <Channel> element and the third loses both attributes. The
    // expectations show that rows are taken by position whatever their element name, and that an
    // attribute-less row reads as "0" with an empty note.
    stored.replace("<Row Default_Value=\"14\"", "<Channel Default_Value=\"14\"");
    stored.replace("<Row Default_Value=\"21\" Mnemonic=\"ch3\"/>", "<Row/>");
    writeFile(m_g.files.DMX_Default_Values_Path, stored);
    writeFile(m_g.files.ParGen_Path, parGenWithChannels("100"));

    RecordingDialogs rec;
    TFDMXDefVal w(m_g);
    QVERIFY(w.FormShow());
    QTableWidget *t = control<QTableWidget>(&w, "ACG_DMX_Def_Val");
    QCOMPARE(t->rowCount(), 100);
    QCOMPARE(cell(t, 1, 1), QStringLiteral("14"));
    QCOMPARE(cell(t, 2, 1), QStringLiteral("0"));
    QCOMPARE(cell(t, 2, 2), QString());
    // Channel 100 keeps its stored value, 700 % 256 = 188, which shows the first 100 of the 512
    // stored rows are kept.
    QCOMPARE(cell(t, 99, 1), QString::number((100 * 7) % 256));
    // The note holds a non-ASCII letter, quotes and angle brackets, which must be escaped on
    // writing and read back unchanged.
    t->item(4, 2)->setText(QStringLiteral("Bühne links, \"rot\" <1>"));

    w.Btn_OKClick();
    QCOMPARE(rec.errors, QStringList{});
    const Stored s = readStored(m_g.files.DMX_Default_Values_Path);
    QCOMPARE(s.values.size(), 100);
    for (int r = 0; r < 100; ++r)
        QCOMPARE(s.values.at(r), cell(t, r, 1));
    QCOMPARE(s.notes.at(4), QStringLiteral("Bühne links, \"rot\" <1>"));
    QCOMPARE(s.notes.at(2), QString());
    // Every row carries both attributes, the empty note included, and the version comment follows.
    const QByteArray bytes = readAll(m_g.files.DMX_Default_Values_Path);
    // These byte checks fix the output form: nothing before the root, Default_Value before
    // Mnemonic, and an empty Mnemonic written rather than omitted. The version comment follows the
    // root.
    QVERIFY2(bytes.startsWith("<DMX_Default_Values><Row Default_Value=\"7\" Mnemonic=\"ch1\"/>"), bytes.left(120).constData());
    QVERIFY(bytes.contains("<Row Default_Value=\"0\" Mnemonic=\"\"/>"));
    QVERIFY(bytes.endsWith("</DMX_Default_Values><!--SW_VERSION = 1.000-->"));
}

void TestDmxDefVal::check_data()
{
    // row3 replaces the third row's value before OK. Accepted values are decimal 0 to 255, with
    // leading zeros allowed. Out-of-range values, empty text, letters, surrounding blanks and
    // values past 32 bits fail.
    QTest::addColumn<QString>("row3");
    QTest::addColumn<int>("failingRow"); // 0: passes
    QTest::newRow("255") << QStringLiteral("255") << 0;
    QTest::newRow("0") << QStringLiteral("0") << 0;
    QTest::newRow("leading zeros") << QStringLiteral("007") << 0;
    QTest::newRow("256") << QStringLiteral("256") << 3;
    QTest::newRow("-1") << QStringLiteral("-1") << 3;
    QTest::newRow("empty") << QString() << 3;
    QTest::newRow("letters") << QStringLiteral("ab") << 3;
    QTest::newRow("blank around") << QStringLiteral(" 5") << 3;
    QTest::newRow("beyond 32 bits") << QStringLiteral("4294967296") << 3;
}

void TestDmxDefVal::check()
{
    QFETCH(QString, row3);
    QFETCH(int, failingRow);
    writeFile(m_g.files.ParGen_Path, parGenWithChannels("30"));
    const QByteArray before = storedRows(30);
    writeFile(m_g.files.DMX_Default_Values_Path, before);

    RecordingDialogs rec;
    TFDMXDefVal w(m_g);
    QVERIFY(w.FormShow());
    control<QTableWidget>(&w, "ACG_DMX_Def_Val")->item(2, 1)->setText(row3);
    // Channel 20 is also made invalid so the expected message shows that only the first failing
    // row is named.
    if (failingRow != 0)
        control<QTableWidget>(&w, "ACG_DMX_Def_Val")->item(19, 1)->setText(QStringLiteral("999")); // a later failure is not named
    w.Btn_OKClick();

    if (failingRow == 0) {
        QCOMPARE(rec.errors, QStringList{});
        // The cell text is stored as typed, so "007" is written as "007".
        QCOMPARE(readStored(m_g.files.DMX_Default_Values_Path).values.at(2), row3);
        return;
    }
    QCOMPARE(rec.errors, QStringList{QStringLiteral("Error row 3!! Default Value must be between 0 and 255")});
    // The message is two language entries joined around the 1-based row number. The file stays
    // byte-identical to what was written before, and the dialog ends rejected.
    QCOMPARE(rec.errors.first(), m_g.lang(2607) + QStringLiteral("3") + m_g.lang(2608));
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(readAll(m_g.files.DMX_Default_Values_Path), before);
    // The check also works on a plain list of value texts. The third entry is the first bad one,
    // giving row 3, and the later "999" is not reported.
    const DmxCheck c = Controllo_dati({QStringLiteral("1"), QStringLiteral("2"), row3, QStringLiteral("999")});
    QCOMPARE(c.row, 3);
    QCOMPARE(c.langIndex, DmxCheck::DetailEntry);
}

void TestDmxDefVal::damagedFileLeftAlone_data()
{
    QTest::addColumn<bool>("damageParGen");
    QTest::newRow("DMX_Default_Values.xml") << false;
    QTest::newRow("ParGen.xml") << true;
}

void TestDmxDefVal::damagedFileLeftAlone()
{
    QFETCH(bool, damageParGen);
    const QByteArray broken = "<DMX_Default_Values>\n<Row Default_Value=\"5\" Mnemonic=\"a\"/><Row Default_Value=\"6\"";
    const QByteArray good = storedRows(24);
    writeFile(m_g.files.ParGen_Path, damageParGen ? QByteArray("<Par_Gen>\n<DMX_Num") : parGenWithChannels("24"));
    writeFile(m_g.files.DMX_Default_Values_Path, damageParGen ? good : broken);
    const QString damaged = damageParGen ? m_g.files.ParGen_Path : m_g.files.DMX_Default_Values_Path;

    RecordingDialogs rec;
    TFDMXDefVal w(m_g);
    // exec() tells the user and returns at once, without showing the table.
    QCOMPARE(w.exec(), int(QDialog::Rejected));
    QVERIFY(!w.isVisible());
    // Exactly one error names the damaged file and line. The values file keeps its bytes, so
    // nothing is written over a damaged or healthy file when loading fails.
    QCOMPARE(rec.errors.size(), 1);
    QVERIFY2(rec.errors.first().contains(damaged), qPrintable(rec.errors.first()));
    QVERIFY2(rec.errors.first().contains(QStringLiteral("line 2")), qPrintable(rec.errors.first()));
    QCOMPARE(readAll(m_g.files.DMX_Default_Values_Path), damageParGen ? good : broken);
}

void TestDmxDefVal::writeFailureKeepsWindowOpen()
{
    // A configuration path that is a file: nothing can be written below it.
    const QString confFile = m_dir->filePath(QStringLiteral("not-a-folder"));
    writeFile(confFile, "x");
    m_g.Conf_Path = confFile;
    // The error checked below must name m_g.files.DMX_Default_Values_Path, so the test relies on
    // Set_Files rebuilding m_g.files from the new Conf_Path.
    m_g.Set_Files();

    RecordingDialogs rec;
    TFDMXDefVal w(m_g);
    QVERIFY(w.FormShow());
    // Nothing can be read below a regular file, so the table shows the same 512 default rows as a
    // fresh configuration.
    QCOMPARE(control<QTableWidget>(&w, "ACG_DMX_Def_Val")->rowCount(), 512);
    w.Btn_OKClick();
    QCOMPARE(rec.errors.size(), 1);
    QVERIFY2(rec.errors.first().contains(m_g.files.DMX_Default_Values_Path), qPrintable(rec.errors.first()));
    // The failed write is reported once, naming the target file, and the result stays Rejected
    // instead of Accepted.
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestDmxDefVal)
#include "tst_dmxdefval.moc"
