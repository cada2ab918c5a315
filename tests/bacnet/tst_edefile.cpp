// Reading EDE files: the real example file, where the objects begin and how a line splits, the
// text encodings and line ends, and files that cannot be read.
#include "bacnet/EdeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace rv318;

namespace {

// Six header lines, the mandatory line as line 7, the column titles, then `objects`.
QByteArray usualFile(const QByteArray &objects)
{
    return "# Proposal_Engineering-Data-Exchange;;;;;;;;;;;;;;;\n"
           "PROJECT_NAME;P;;;;;;;;;;;;;;\n"
           "VERSION_OF_REFERENCEFILE;1;;;;;;;;;;;;;;\n"
           "TIMESTAMP_OF_LAST_CHANGE;1;;;;;;;;;;;;;;\n"
           "AUTHOR_OF_LAST_CHANGE;A;;;;;;;;;;;;;;\n"
           "VERSION_OF_LAYOUT;2.2;;;;;;;;;;;;;;\n"
           "#mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;optional;optional;optional;optional;"
           "optional;optional;optional;optional;optional\n"
           "# keyname;device obj.-instance;object-name;object-type;object-instance;description;...\n"
           + objects;
}

// One object line: columns 1..6, then columns 10 and 16; the others empty.
QByteArray objectLine(const QByteArray &type, const QByteArray &instance, const QByteArray &name,
                      const QByteArray &commandable = "", const QByteArray &vendor = "V")
{
    // Fifteen ';' make the 16 columns. k, 1, name, type, instance and "d" fill columns 1 to 6,
    // columns 7 to 9 and 11 to 15 stay empty, `commandable` lands in column 10 and `vendor` in
    // column 16.
    return "k;1;" + name + ";" + type + ";" + instance + ";d;;;;" + commandable + ";;;;;;" + vendor + "\n";
}

// Each object as "type/instance/name/C or -/vendor address", joined with "|".
QString summary(const EdeLoad &load)
{
    // Objects keep their load order, so one expected string also checks which objects were dropped
    // and that the rest kept the file's order.
    QStringList parts;
    for (const TBACnet_Var &v : load.List_EDE_Var)
        parts << QStringLiteral("%1/%2/%3/%4/%5")
                     .arg(v.object_type)
                     .arg(v.object_instance)
                     .arg(v.object_name(), v.commandable ? "C" : "-", v.vendor_specific_address());
    return parts.join(u'|');
}

// Writes the byte order mark, then each UTF-16 code unit of `text` as two bytes, high byte first
// when `bigEndian`. A character above U+FFFF goes out as its two surrogate units.
QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray out(bigEndian ? "\xFE\xFF" : "\xFF\xFE", 2);
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    }
    return out;
}

// toLatin1 cannot hold characters beyond U+00FF, which is why encodings_data swaps the en dash for
// '-' before calling this.
QByteArray latin1(const QString &text) { return text.toLatin1(); }

} // namespace

// Each private slot is one test. A slot with a `_data` twin runs once per row added there, and
// QFETCH reads that row's columns.
class TestEdeFile : public QObject {
    Q_OBJECT
private slots:
    void realFile();
    void layout_data();
    void layout();
    void encodings_data();
    void encodings();
    void badTextStaysInItsColumn_data();
    void badTextStaysInItsColumn();
    void unreadableFiles();
};

void TestEdeFile::realFile()
{
    const EdeLoad load = Load_EDE_File(QStringLiteral(RV318_FIXTURES "/EDE_2_2_example_EDE.csv"));
    QVERIFY(load.ok());
    QCOMPARE(load.encoding, EdeEncoding::Utf8);
    QCOMPARE(load.dataStart, 8);
    // 16 lines: the 8 lines up to the titles, the six kept objects and the two dropped device
    // objects.
    QCOMPARE(load.lineCount, 16);
    // The two device objects (type 8) are dropped; the other six keep the file's order.
    QCOMPARE(load.droppedLines, 2);
    QCOMPARE(summary(load), QStringLiteral("0/4123/RoomTemperature/-/T1.128.15|1/1234/Damper/C/D12.111.2345|"
                                           "2/1111/Damper/-/DR12.111.2345|3/4711/Window/-/W123.12.7|"
                                           "14/4711/Fan/-/F24242.1234|0/1000/RoomTemperature/-/T1.128.01"));
    // A reference, so the checks below read the loaded objects themselves.
    const QList<TBACnet_Var> &vars = load.List_EDE_Var;
    QCOMPARE(vars.at(0).keyname(), QStringLiteral("Building03Room15Temperature"));
    QCOMPARE(vars.at(0).device_obj_instance, 10);
    QCOMPARE(vars.at(0).description(), QStringLiteral("This is a Room Temperature"));
    QCOMPARE(vars.at(0).present_value_default(), QStringLiteral("20"));
    QCOMPARE(vars.at(0).hi_limit(), QStringLiteral("24"));
    QCOMPARE(vars.at(0).low_limit(), QStringLiteral("18"));
    QCOMPARE(vars.at(0).unit_code(), QStringLiteral("62"));
    QCOMPARE(vars.at(0).support_COV, false);
    QCOMPARE(vars.at(1).description(), QStringLiteral("Damper in Duct 2"));
    QCOMPARE(vars.at(1).min_present_value(), QStringLiteral("0"));
    QCOMPARE(vars.at(1).max_present_value(), QStringLiteral("100"));
    QCOMPARE(vars.at(1).support_COV, true);
    QCOMPARE(vars.at(3).stete_text_reference(), QStringLiteral("5432"));
    QCOMPARE(vars.at(4).device_obj_instance, 12);
    QCOMPARE(vars.at(4).description(), QStringLiteral("Fan"));
    // A loaded object starts imported and read, written when commandable, without swaps.
    for (const TBACnet_Var &v : vars) {
        QVERIFY(v.import && v.read && !v.Swap_Read && !v.Swap_Write);
        // Only the one commandable object ("Damper", marked "C" in the summary) starts with write
        // set.
        QCOMPARE(v.write, v.commandable);
    }
}

void TestEdeFile::layout_data()
{
    // Each row holds the raw bytes, the expected dataStart and the summary() text of what was
    // kept.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("dataStart");
    QTest::addColumn<QString>("objects");

    // Type 2 with column 10 empty still counts as commandable, hence the "C" in each expected
    // "2/7/AV/C/V".
    const QByteArray av = objectLine("2", "7", "AV");
    QTest::newRow("mandatory line 7: objects from line 9") << usualFile(av) << 8 << "2/7/AV/C/V";
    QByteArray twelve;
    for (int i = 0; i < 11; ++i)
        twelve += "h;" + objectLine("0", QByteArray::number(i), "H");   // header lines that look like objects
    QTest::newRow("mandatory line 12: objects from line 14")
        << twelve + "  #   mandatory;x\ntitles;0;t;0;0\n" + av << 13 << "2/7/AV/C/V";
    // The later "#mandatory;;;" is read as data and dropped for its empty type. "titles;0;t;0;0"
    // has only four ';', so its last "0" becomes column 16 and its instance is -1.
    QTest::newRow("line 7 settles it over a later one")
        << usualFile(av + "#mandatory;;;\ntitles;0;t;0;0\n" + objectLine("0", "8", "AI"))
        << 8 << "2/7/AV/C/V|0/-1/t/-/0|0/8/AI/-/V";
    QTest::newRow("otherwise the last one wins")
        << "1\n#mandatory\nt\n" + objectLine("0", "1", "A") + "5\n6\n7\n#mandatory\nt\n" + av << 9 << "2/7/AV/C/V";
    // Without a start line nothing is read, yet the load still counts as ok(), as layout() checks
    // for every row.
    QTest::newRow("no mandatory line") << QByteArray("1\n2\n3\n4\n5\n6\n7\n") + av << -1 << "";
    // Only "#mandatory" in lower case is matched.
    QTest::newRow("case counts: Mandatory") << QByteArray("1\n2\n3\n4\n5\n6\n#Mandatory\nt\n") + av << -1 << "";
    QTest::newRow("a file of five lines") << "#mandatory\nt\n" + av + av + av << -1 << "";
    QTest::newRow("empty file") << QByteArray() << -1 << "";

    // Column 10 and the commandable object types.
    QTest::newRow("col 10 empty, Analog Value / Analog Input")
        << usualFile(objectLine("2", "1", "AV") + objectLine("0", "2", "AI")) << 8 << "2/1/AV/C/V|0/2/AI/-/V";
    // A trimmed "y" or "Y" makes even an Analog Input commandable. "N" and "false" take it from an
    // Analog Value, and "yes" is not read as yes.
    QTest::newRow("col 10 y / N / false / yes")
        << usualFile(objectLine("0", "1", "a", "y") + objectLine("2", "2", "b", "N") + objectLine("2", "3", "c", "false")
                     + objectLine("0", "4", "d", "yes") + objectLine("0", "5", "e", " Y "))
        << 8 << "0/1/a/C/V|2/2/b/-/V|2/3/c/-/V|0/4/d/-/V|0/5/e/C/V";

    // Splitting.
    QTest::newRow("a trailing ; is not part of column 16")
        << usualFile(objectLine("0", "1", "a", "", "T1.128.15;") + objectLine("0", "2", "b", "", "x;y;")
                     + objectLine("0", "3", "c", "", " z ; "))
        << 8 << "0/1/a/-/T1.128.15|0/2/b/-/x;y|0/3/c/-/z ";
    // With fewer than 15 ';', the text after the last ';' is column 16. "desc;;" gives an empty
    // column 16 and keeps instance 9. "four;0;33" gives column 16 "33" and instance -1.
    QTest::newRow("fewer than 15 ;: column 16 is after the last")
        << usualFile("k;1;short;2;9;desc;;\nk;1;four;0;33\n") << 8 << "2/9/short/C/|0/-1/four/-/33";
    // Each column is trimmed and the tab-only column is empty, while the blanks inside "spaced
    // name" stay. The empty and blank-only lines at the end give no objects.
    QTest::newRow("blanks around columns and lines")
        << usualFile("  k ; 1 ;  spaced name ; 2 ; 12 ;\t;;;;;;;;;; v  \n\n   \n") << 8 << "2/12/spaced name/C/v";
    // The type must be a whole number in int range, with '+' allowed. "AI", "", "13x" and
    // 2147483648 (one past INT_MAX) are dropped, and so are types 8 and 30. Types 48 and 39 are
    // kept, and only 48 is commandable by default.
    QTest::newRow("types kept and dropped")
        << usualFile(objectLine("8", "1", "dev") + objectLine("AI", "2", "text") + objectLine("", "3", "none")
                     + objectLine("30", "4", "commandable but not kept") + objectLine("48", "5", "PIV")
                     + objectLine("+39", "6", "BSV") + objectLine("13x", "7", "junk") + objectLine("2147483648", "8", "big"))
        << 8 << "48/5/PIV/C/V|39/6/BSV/-/V";
    // A bad or empty instance gives -1, but the object is still kept.
    QTest::newRow("instance not a number")
        << usualFile(objectLine("0", "12a", "a") + objectLine("0", "", "b")) << 8 << "0/-1/a/-/V|0/-1/b/-/V";
}

void TestEdeFile::layout()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, dataStart);
    QFETCH(QString, objects);
    // parseEde works on the bytes directly, with no file involved.
    const EdeLoad load = parseEde(bytes);
    QVERIFY(load.ok());
    QCOMPARE(load.dataStart, dataStart);
    QCOMPARE(summary(load), objects);
}

void TestEdeFile::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");

    // Descriptions with °, ä and µ, and one of each of the other kinds of character.
    const QString text = QString::fromUtf8(usualFile("k;1;T°;0;1;20 °C;;;;;;;;;;v\r\n"
                                                     "k;1;Kühler;2;2;Lüftung ä;;;;;;;;;;v\r\n"
                                                     "k;1;µ;3;3;5 µs – fast;;;;;;;;;;v\r\n"));
    // All line ends go to LF first, so building crlf below cannot turn the existing CR LF into CR
    // CR LF.
    const QString lf = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString crlf = QString(lf).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const QString cr = QString(lf).replace(u'\n', u'\r');
    // The Latin-1 bytes for °, ä and µ equal their Windows-1252 bytes, so once the dash is gone
    // latin1() yields the Windows-1252 file.
    const QString cp1252Text = QString(lf).replace(QChar(0x2013), u'-');   // the dash is in Windows-1252, not in Latin-1

    QTest::newRow("UTF-8, LF") << lf.toUtf8() << int(EdeEncoding::Utf8);
    QTest::newRow("UTF-8, CR LF") << crlf.toUtf8() << int(EdeEncoding::Utf8);
    QTest::newRow("UTF-8, CR") << cr.toUtf8() << int(EdeEncoding::Utf8);
    // EF BB BF is the UTF-8 byte order mark. With it the encoding reads as Utf8Bom instead of
    // Utf8.
    QTest::newRow("UTF-8 BOM, CR LF") << "\xEF\xBB\xBF" + crlf.toUtf8() << int(EdeEncoding::Utf8Bom);
    QTest::newRow("UTF-16 LE BOM, CR LF") << utf16(crlf, false) << int(EdeEncoding::Utf16LE);
    QTest::newRow("UTF-16 BE BOM, LF") << utf16(lf, true) << int(EdeEncoding::Utf16BE);
    QTest::newRow("UTF-16 LE BOM, CR") << utf16(cr, false) << int(EdeEncoding::Utf16LE);
    // No byte order mark, and °, ä and µ are single bytes; the loader must still report Cp1252 and
    // decode them.
    QByteArray cp1252 = latin1(cp1252Text);
    QTest::newRow("Windows-1252, LF") << cp1252 << int(EdeEncoding::Cp1252);
    QTest::newRow("Windows-1252, CR LF") << QByteArray(cp1252).replace("\n", "\r\n") << int(EdeEncoding::Cp1252);
    QTest::newRow("Windows-1252, CR") << QByteArray(cp1252).replace('\n', '\r') << int(EdeEncoding::Cp1252);
    // 0x96 is the dash in Windows-1252 (a C1 control in Latin-1).
    QTest::newRow("Windows-1252 dash") << QByteArray(cp1252).replace("5 \xB5s -", "5 \xB5s \x96") << int(EdeEncoding::Cp1252);
}

void TestEdeFile::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    const EdeLoad load = parseEde(bytes);
    QCOMPARE(int(load.encoding), encoding);
    QCOMPARE(load.List_EDE_Var.size(), 3);
    const QList<TBACnet_Var> &v = load.List_EDE_Var;
    QCOMPARE(v.at(0).object_name(), QStringLiteral("T°"));
    QCOMPARE(v.at(0).description(), QStringLiteral("20 °C"));
    QCOMPARE(v.at(1).object_name(), QStringLiteral("Kühler"));
    QCOMPARE(v.at(1).description(), QStringLiteral("Lüftung ä"));
    QCOMPARE(v.at(2).object_name(), QStringLiteral("µ"));
    // The en dash is expected from each Unicode row and from the Windows-1252 row holding byte
    // 0x96. The other Windows-1252 rows carry '-'.
    const bool dash = QTest::currentDataTag() == QLatin1String("Windows-1252 dash") || encoding != int(EdeEncoding::Cp1252);
    QCOMPARE(v.at(2).description(), dash ? QStringLiteral("5 µs – fast") : QStringLiteral("5 µs - fast"));
    QCOMPARE(v.at(2).vendor_specific_address(), QStringLiteral("v"));
}

void TestEdeFile::badTextStaysInItsColumn_data()
{
    // Each row holds bytes with one bad stretch in the first description, and the descriptions of
    // both objects joined with '|'.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("description");

    // A Windows-1252 line in a file marked as UTF-8: its broken bytes become U+FFFD in their own
    // column; the next column, the next line and the numbers read as they are.
    QTest::newRow("UTF-8 BOM, one Windows-1252 line")
        << "\xEF\xBB\xBF" + usualFile("k;1;a;0;1;20 \xB0" "C;;;;;;;;;;v\nk;1;b;2;2;ok \xC3\xA4;;;;;;;;;;v\n")
        << QStringLiteral("20 \uFFFDC|ok ä");
    // The two bytes begin a three-byte sequence, but the ';' ends it. That gives one U+FFFD, and
    // the ';' still splits the columns.
    QTest::newRow("UTF-8 BOM, a sequence cut by ;")
        << "\xEF\xBB\xBF" + usualFile("k;1;a;0;1;cut \xE2\x82;;;;;;;;;;v\nk;1;b;2;2;next;;;;;;;;;;v\n")
        << QStringLiteral("cut \uFFFD|next");
    // A four-byte sequence decodes to U+1F600. The overlong C0 AF gives two U+FFFD, the encoded
    // surrogate ED A0 80 gives three, and the cut F0 9F 98 gives one. The literals are split so
    // that a hex escape does not swallow the following 'b' or 'c' as another hex digit.
    QTest::newRow("UTF-8 BOM, beyond U+FFFF, overlong and surrogate forms")
        << "\xEF\xBB\xBF" + usualFile("k;1;a;0;1;\xF0\x9F\x98\x80 a\xC0\xAF" "b\xED\xA0\x80" "c\xF0\x9F\x98;;;;;;;;;;v\n"
                                "k;1;b;2;2;next;;;;;;;;;;v\n")
        << QStringLiteral("\U0001F600 a\uFFFD\uFFFDb\uFFFD\uFFFD\uFFFDc\uFFFD|next");
    // A valid UTF-16 LE file whose first description is "X"; the header holds no other capital X.
    QByteArray lone = utf16(QString::fromUtf8(usualFile("k;1;a;0;1;X;;;;;;;;;;v\nk;1;b;2;2;next;;;;;;;;;;v\n")), false);
    const qsizetype x = lone.indexOf(QByteArray("X\0", 2));
    // Code unit 0xD800 is stored low byte first, with no low surrogate after it.
    lone.replace(x, 2, QByteArray("\x00\xD8", 2));   // a lone high surrogate
    QTest::newRow("UTF-16 LE, a lone surrogate") << lone << QStringLiteral("\uFFFD|next");
    // One byte after the last full code unit cannot form a character, and the objects read as
    // before.
    QTest::newRow("UTF-16 LE, an odd last byte") << lone + 'Z' << QStringLiteral("\uFFFD|next");
}

void TestEdeFile::badTextStaysInItsColumn()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, description);
    const EdeLoad load = parseEde(bytes);
    QStringList descriptions;
    for (const TBACnet_Var &v : load.List_EDE_Var) {
        descriptions << v.description();
        // Each object keeps column 16 "v", and object 2 keeps instance 2, so the bad text spread
        // to no other column or line.
        QCOMPARE(v.vendor_specific_address(), QStringLiteral("v"));
    }
    QCOMPARE(descriptions.join(u'|'), description);
    QCOMPARE(load.List_EDE_Var.at(1).object_instance, 2);
}

void TestEdeFile::unreadableFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A path that does not exist reads as Missing, not Unreadable.
    const EdeLoad missing = Load_EDE_File(dir.filePath("missing.csv"));
    QCOMPARE(missing.file.status, ReadStatus::Missing);
    const EdeLoad folder = Load_EDE_File(dir.path());
    QCOMPARE(folder.file.status, ReadStatus::Unreadable);
    QVERIFY(folder.file.reason.contains("folder"));
    QVERIFY(folder.List_EDE_Var.isEmpty());
#ifdef Q_OS_UNIX
    // Opening a FIFO for reading would wait for a writer: it is refused before it is opened.
    const QString fifo = dir.filePath("fifo.csv");
    // mkfifo returns 0 on success, and 0600 lets only the owner read and write.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const EdeLoad pipe = Load_EDE_File(fifo);
    QCOMPARE(pipe.file.status, ReadStatus::Unreadable);
    QVERIFY(pipe.file.reason.contains("not a regular file"));
    // /dev/zero never ends; like the FIFO, it must be refused as Unreadable.
    const EdeLoad device = Load_EDE_File(QStringLiteral("/dev/zero"));
    QCOMPARE(device.file.status, ReadStatus::Unreadable);
#endif
}

// QTEST_GUILESS_MAIN builds a QCoreApplication, since these tests use no widgets.
QTEST_GUILESS_MAIN(TestEdeFile)
#include "tst_edefile.moc"
