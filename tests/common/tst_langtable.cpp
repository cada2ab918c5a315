// The string table: built-in texts, the language file line rules, encodings, bad input and
// switching languages.

#include "TestFiles.h"
#include "common/LangTable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using rv318::builtinLangText;
using rv318::LangTable;

namespace {

// The paragraph sign marks where blanks at the ends of a text are kept, as the pilcrow rows below
// show.
const QString Pilcrow = QStringLiteral("\u00B6");

// Encodes each UTF-16 code unit as two bytes in the chosen order, with no mark; callers prepend
// one. 'S' (U+0053) gives 53 00 little-endian and 00 53 big-endian.
QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8);
        const char lo = char(c.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    }
    return out;
}

// Index of the first entry that differs from the built-in text, or -1.
int firstChangedEntry(const LangTable &table)
{
    // Checks all Size entries, so one stray change anywhere is found.
    for (int i = 0; i < LangTable::Size; ++i)
        if (table.text(i) != builtinLangText(i))
            return i;
    return -1;
}

} // namespace

class TestLangTable : public QObject {
    Q_OBJECT

private slots:
    void builtinTexts();
    void defaultsUndoOverrides();

    void lineRules_data();
    void lineRules();

    void encodings_data();
    void encodings();

    void badInput_data();
    void badInput();
    void hugeSingleLine();
    void unreadablePathsLeaveTableAlone();

    void loadFallsBackToEnglish_data();
    void loadFallsBackToEnglish();
    void loadNamedLanguageFromFixture();
    void switchingLanguagesLeavesNothingBehind();

private:
    // Writes `bytes` as a language file and overlays it onto a fresh table.
    LangTable loadBytes(const QByteArray &bytes)
    {
        // Each call uses a fresh table, so only this file's lines differ from the built-in texts.
        writeTestFile(bytes);
        LangTable table;
        table.Lang_Load_File(testFile());
        return table;
    }
    // The same path every time; each write replaces the file left by the one before.
    QString testFile() const { return m_dir.filePath(QStringLiteral("test.lng")); }
    void writeTestFile(const QByteArray &bytes) const
    {
        // A failed write ends the run, as every later result would test an old file.
        if (!put(testFile(), bytes))
            qFatal("cannot write %s", qPrintable(testFile()));
    }

    QTemporaryDir m_dir;
};

void TestLangTable::builtinTexts()
{
    LangTable table;
    // Built-in texts the table must keep word for word, trailing blanks included; some entries,
    // such as 40 and 44, share a text.
    QCOMPARE(table.text(0), QStringLiteral("Begin"));
    QCOMPARE(table.text(9), QStringLiteral("None Configuration Opened "));
    QCOMPARE(table.text(10), QStringLiteral("Use Step1 to open or create new configuration"));
    QCOMPARE(table.text(11), QStringLiteral("Opened Configuration of the Converter : "));
    QCOMPARE(table.text(40), QStringLiteral("Error with banks created!"));
    QCOMPARE(table.text(44), QStringLiteral("Error with banks created!"));
    QCOMPARE(table.text(45), QStringLiteral("DMX Default Value"));
    QCOMPARE(table.text(103), QStringLiteral("OK"));
    QCOMPARE(table.text(203), QStringLiteral("OK"));
    QCOMPARE(table.text(428), QStringLiteral("Error BACnet!! IP Address 4 must be between 0 and 255"));
    QCOMPARE(table.text(436), QStringLiteral("Error BACnet!! GATEWAY IP 4 must be between 0 and 255"));
    QCOMPARE(table.text(636), QStringLiteral("Are you sure to delete the Row number "));
    QCOMPARE(table.text(657),
             QStringLiteral("Select the BACnet Type in the \"Set Communication\" section"));
    QCOMPARE(table.text(2301), QStringLiteral("Insert the IP Address of "));
    QCOMPARE(table.text(2315), QStringLiteral("Device not found in network"));
    QCOMPARE(table.text(2402), QStringLiteral("Error!!! Copy a valid row before Paste it"));
    QCOMPARE(table.text(2607), QStringLiteral("Error row "));
    QCOMPARE(table.text(2608), QStringLiteral("!! Default Value must be between 0 and 255"));

    // Placeholders are one blank, never empty; the table ends at 2899.
    QCOMPARE(table.text(46), QStringLiteral(" "));
    QCOMPARE(table.text(720), QStringLiteral(" "));
    QCOMPARE(table.text(2899), QStringLiteral(" "));
    // Past the end and below zero give a null string, not a placeholder blank.
    QCOMPARE(table.text(2900), QString());
    QCOMPARE(table.text(-1), QString());
    QCOMPARE(builtinLangText(2900), QString());
    int placeholders = 0;
    // Every entry is non-empty and a new table holds exactly the built-in text.
    for (int i = 0; i < LangTable::Size; ++i) {
        QVERIFY2(!builtinLangText(i).isEmpty(), qPrintable(QString::number(i)));
        QCOMPARE(table.text(i), builtinLangText(i));
        if (builtinLangText(i) == QStringLiteral(" "))
            ++placeholders;
    }
    QVERIFY(placeholders > 2500);
}

void TestLangTable::defaultsUndoOverrides()
{
    LangTable table;
    // setText past the end must be ignored, not grow the table.
    table.setText(12, QStringLiteral("x"));
    table.setText(2900, QStringLiteral("ignored"));
    QCOMPARE(table.text(12), QStringLiteral("x"));
    table.Lang_Defaults();
    // Lang_Defaults puts back every entry, so no override survives.
    QCOMPARE(firstChangedEntry(table), -1);
}

void TestLangTable::lineRules_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("index");   // -1: the whole table keeps its built-in texts
    QTest::addColumn<QString>("expected");

    const QString P = Pilcrow;
    // Each row is one file; only lines that begin with upper-case STR, after blanks and control
    // characters, count.
    QTest::newRow("plain") << "STR12 = Options" << 12 << "Options";
    QTest::newRow("extra blanks") << "STR12  =  Options  " << 12 << "Options";
    QTest::newRow("tab as separator") << "STR12\t=\tOptions" << 12 << "Options";
    // These rows expect the index to be read up to the character before '=': with no blank there
    // 'STR12=' sets entry 1, and 'STR1=' has no index left at all.
    QTest::newRow("no blank before =: index 1") << "STR12= Options" << 1 << "Options";
    QTest::newRow("no blank before =: 12 untouched") << "STR12= Options" << 12 << "Information";
    QTest::newRow("blank inside index") << "STR 12 = Options" << 12 << "Options";
    QTest::newRow("signed index") << "STR+12 = Options" << 12 << "Options";
    QTest::newRow("first entry") << "STR0 = Inizio" << 0 << "Inizio";
    // STR0 and STR2899 are the two ends of the valid range.
    QTest::newRow("last entry") << "STR2899 = Ultimo" << 2899 << "Ultimo";
    QTest::newRow("lower-case str") << "str12 = Options" << -1 << "";
    QTest::newRow("Str mixed case") << "Str12 = Options" << -1 << "";
    QTest::newRow("leading semicolon") << ";STR12 = Options" << -1 << "";
    QTest::newRow("leading blanks") << "    STR12 = Options" << 12 << "Options";
    // Leading blanks and control characters are skipped, and a trailing control character goes
    // with the trim.
    QTest::newRow("leading control chars") << "\t\x01 STR12 = Options\x02" << 12 << "Options";
    QTest::newRow("index 2900") << "STR2900 = Options" << -1 << "";
    // An index out of 0..2899, with letters, or in two parts drops the whole line.
    QTest::newRow("index -1") << "STR-1 = Options" << -1 << "";
    QTest::newRow("letter index") << "STRx = Options" << -1 << "";
    QTest::newRow("digits and letters") << "STR1a2 = Options" << -1 << "";
    QTest::newRow("two numbers") << "STR1 2 = Options" << -1 << "";
    QTest::newRow("no index") << "STR = Options" << -1 << "";
    QTest::newRow("one char index only") << "STR1=Options" << -1 << "";
    QTest::newRow("= right after STR") << "STR=Options" << -1 << "";
    QTest::newRow("no =") << "STR12 Options" << -1 << "";
    // An index that overflows 32 bits is dropped, not wrapped into range.
    QTest::newRow("index beyond 32 bits") << "STR99999999999999999999 = Options" << -1 << "";
    // The text is everything after the first '=', trimmed; '/#/' starts a comment that is cut off,
    // even when glued to the text.
    QTest::newRow("text after first =") << "STR12 = a = b" << 12 << "a = b";
    QTest::newRow("comment") << "STR12 = Options /#/ hint of the options button" << 12 << "Options";
    QTest::newRow("comment only") << "STR12 = /#/ hint of the options button" << -1 << "";
    QTest::newRow("comment glued") << "STR12 = Opt/#/ions" << 12 << "Opt";
    QTest::newRow("later line wins")
        << "STR12 = Options\r\nSTR13 = x\r\nSTR12 = Information 2" << 12 << "Information 2";
    // A text that is empty after trimming leaves the entry as it was.
    QTest::newRow("empty text") << "STR12 =" << -1 << "";
    QTest::newRow("blank text") << "STR12 =    \t" << -1 << "";
    QTest::newRow("empty text does not undo earlier line")
        << "STR12 = Options\nSTR12 = " << 12 << "Options";
    // A pilcrow at the start keeps the blanks after it, and the text ends at the next pilcrow,
    // keeping the blanks before it; with no closing pilcrow trailing blanks are trimmed.
    QTest::newRow("pilcrows keep blanks")
        << "STR12 = " + P + "  Options  " + P + "tail" << 12 << "  Options  ";
    QTest::newRow("trailing pilcrow keeps trailing blank")
        << "STR9 = Nessuna configurazione " + P << 9 << "Nessuna configurazione ";
    QTest::newRow("leading pilcrow keeps leading blanks")
        << "STR12 = " + P + "  Options  " << 12 << "  Options";
    QTest::newRow("both pilcrows around a blank text")
        << "STR306 = " + P + " / " + P << 306 << " / ";
    // Unlike a plain empty text, pilcrows make an entry that really is empty.
    QTest::newRow("lone pilcrow: empty text") << "STR12 = " + P << 12 << "";
    QTest::newRow("pilcrow blank pilcrow: one blank") << "STR12 = " + P + " " + P << 12 << " ";
    QTest::newRow("two pilcrows: empty text") << "STR12 = " + P + P << 12 << "";
    QTest::newRow("cut at first later pilcrow")
        << "STR12 = Options " + P + " more " + P << 12 << "Options ";
    QTest::newRow("pilcrow inside comment is gone")
        << "STR12 = Options /#/ " + P << 12 << "Options";
    QTest::newRow("line of a lone pilcrow") << P << -1 << "";
    // The title, remark, blank and bracketed lines are skipped; only the last line sets an entry.
    QTest::newRow("title and remarks")
        << "English\n; remark\n\n[STR12 = x]\nSTR13 = Opzioni" << 13 << "Opzioni";
    QTest::newRow("non-ASCII text") << "STR12 = Op\u00E7\u00F5es \u20AC" << 12 << "Op\u00E7\u00F5es \u20AC";
}

void TestLangTable::lineRules()
{
    QFETCH(QString, file);
    QFETCH(int, index);
    QFETCH(QString, expected);

    // UTF-8 with its mark, so the table can hold any character.
    const LangTable table = loadBytes("\xEF\xBB\xBF" + file.toUtf8());
    if (index < 0) {
        QCOMPARE(firstChangedEntry(table), -1);
        return;
    }
    QCOMPARE(table.text(index), expected);
}

void TestLangTable::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("entry12");
    QTest::addColumn<QString>("entry13");

    // The same two entries in each encoding, with CR LF line ends.
    const QString text = QStringLiteral("STR12 = Propri\u00E8t\u00E9 \u20AC\r\nSTR13 = Zwei\r\n");
    const QString e12 = QStringLiteral("Propri\u00E8t\u00E9 \u20AC");
    QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF" + text.toUtf8()) << e12 << "Zwei";
    QTest::newRow("UTF-16 LE BOM") << QByteArray("\xFF\xFE" + utf16(text, false)) << e12 << "Zwei";
    QTest::newRow("UTF-16 BE BOM") << QByteArray("\xFE\xFF" + utf16(text, true)) << e12 << "Zwei";
    // A byte left over after the last UTF-16 unit is dropped without harm to the lines.
    QTest::newRow("UTF-16 LE, odd trailing byte")
        << QByteArray("\xFF\xFE" + utf16(text, false) + "\x41") << e12 << "Zwei";
    // The last non-blank byte of entry 13 is the pilcrow in Windows-1252, so the text is cut there
    // and the blank after it never counts.
    QTest::newRow("Windows-1252 without BOM")
        << QByteArray("STR12 = Propri\xE8t\xE9 \x80\r\nSTR13 = \x93q\x94 \x85 \x9F\xB6 ")
        << e12 << QStringLiteral("\u201Cq\u201D \u2026 \u0178");
    // With no mark UTF-8 is not detected: the two-byte sequence comes out as two characters.
    QTest::newRow("UTF-8 without BOM is read as Windows-1252")
        << QByteArray("STR12 = \xC3\xA8\nSTR13 = Zwei") << QStringLiteral("\u00C3\u00A8") << "Zwei";
    // Bytes that Windows-1252 leaves unassigned become the code points of the same number.
    QTest::newRow("unassigned Windows-1252 bytes")
        << QByteArray("STR12 = a\x81\x8D\x8F\x90\x9D" "b\nSTR13 = Zwei")
        << QStringLiteral("a\u0081\u008D\u008F\u0090\u009Db") << "Zwei";
    QTest::newRow("LF") << QByteArray("STR12 = One\nSTR13 = Two\n") << "One" << "Two";
    QTest::newRow("CR") << QByteArray("STR12 = One\rSTR13 = Two\r") << "One" << "Two";
    QTest::newRow("CR LF, no final line end") << QByteArray("STR12 = One\r\nSTR13 = Two") << "One" << "Two";
    QTest::newRow("mixed line ends")
        << QByteArray("STR12 = One\r\r\n\n\rSTR13 = Two\n\r") << "One" << "Two";
    // LF then CR is two line ends, not one; either way no two lines merge.
    QTest::newRow("LF CR is two line ends") << QByteArray("STR12 = One\n\rSTR13 = Two") << "One" << "Two";
    QTest::newRow("UTF-16 BE with CR only")
        << QByteArray("\xFE\xFF" + utf16(QStringLiteral("STR12 = One\rSTR13 = Two"), true))
        << "One" << "Two";
    // No lines means no overrides: 12 and 13 keep the built-in 'Information' and 'Options'.
    QTest::newRow("mark only") << QByteArray("\xEF\xBB\xBF") << "Information" << "Options";
    QTest::newRow("empty file") << QByteArray() << "Information" << "Options";
}

void TestLangTable::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, entry12);
    QFETCH(QString, entry13);
    const LangTable table = loadBytes(bytes);
    QCOMPARE(table.text(12), entry12);
    QCOMPARE(table.text(13), entry13);
    QCOMPARE(table.text(14), builtinLangText(14));
}

void TestLangTable::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("entry13"); // a good line after the bad part still applies

    // A seeded megabyte of random bytes, the same on every run.
    QRandomGenerator random(318);
    QByteArray garbage(1 << 20, Qt::Uninitialized);
    for (char &c : garbage)
        c = char(random.bounded(256));
    QTest::newRow("binary garbage") << garbage << "Options";
    QTest::newRow("binary garbage, then a line") << garbage + "\nSTR13 = Good" << "Good";
    // '\000' is an octal NUL followed by '3', so the first line must not count as STR13; sizeof -
    // 1 keeps the inner NULs and drops only the terminator.
    static const char withNul[] = "STR1\0003 = x\n\0\0\0\nSTR13 = Good";
    QTest::newRow("NUL bytes") << QByteArray(withNul, sizeof withNul - 1) << "Good";
    // 4096 is even, so the UTF-16 units after the garbage stay aligned and the good line still
    // decodes.
    QTest::newRow("UTF-16 garbage")
        << QByteArray("\xFF\xFE" + garbage.left(4096)) + utf16(QStringLiteral("\nSTR13 = Good"), false)
        << "Good";
    QTest::newRow("broken UTF-8")
        << QByteArray("\xEF\xBB\xBFSTR5 = \xC3\x28\xFF\xFE\nSTR13 = Good") << "Good";
    QTest::newRow("huge index")
        << QByteArray("STR99999999999999999999 = x\nSTR-99999999999999999999 = x\nSTR13 = Good") << "Good";
    QTest::newRow("lone pilcrows") << QByteArray("\xB6\n\xB6\xB6\r\nSTR13 = Good") << "Good";
}

void TestLangTable::badInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, entry13);
    // Besides the good line, the bad part must not have set entry 12 or the last entry.
    const LangTable table = loadBytes(bytes);
    QCOMPARE(table.text(13), entry13);
    QCOMPARE(table.text(12), builtinLangText(12));
    QCOMPARE(table.text(2899), builtinLangText(2899));
}

void TestLangTable::hugeSingleLine()
{
    // Within the bound of a language file (8 MB), with room for the lines around it.
    const qsizetype size = 6 * 1024 * 1024;
    {
        // A 6 MB line that is an entry, a long blank line, then a good line.
        QByteArray bytes;
        // Reserved once so the appends do not regrow a buffer of about 7 MB.
        bytes.reserve(size + (1 << 20) + 64);
        bytes.append("STR12 = ");
        bytes.append(size, 'x');
        bytes.append("\n");
        bytes.append(1 << 20, ' ');
        bytes.append("\r\nSTR13 = Good");
        writeTestFile(bytes);
        // The buffer is freed before the load, so it is not held alongside the table's copy.
        bytes = QByteArray();

        QElapsedTimer timer;
        timer.start();
        LangTable table;
        table.Lang_Load_File(testFile());
        const qint64 ms = timer.elapsed();
        // The whole 6 MB text is kept, with no cut at any line length.
        QCOMPARE(table.text(12).size(), size);
        QCOMPARE(table.text(13), QStringLiteral("Good"));
        // Linear work; a generous bound so that only a quadratic pass fails it.
        QVERIFY2(ms < 10000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    }
    {
        // A 6 MB line ending in '=' but with no STR changes nothing.
        QByteArray bytes(size, 'A');
        bytes.append("=");
        const LangTable table = loadBytes(bytes);
        QCOMPARE(firstChangedEntry(table), -1);
    }
    {
        // Past the bound no real language file reaches, the file is left alone unread.
        QByteArray bytes("STR12 = Too big\n");
        // The file passes 9 MB, so even its good first line must not be read.
        bytes.append(9 * 1024 * 1024, ' ');
        const LangTable table = loadBytes(bytes);
        QCOMPARE(firstChangedEntry(table), -1);
    }
}

void TestLangTable::unreadablePathsLeaveTableAlone()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder with a language file's name: reading it must fail.
    const QString folder = dir.filePath(QStringLiteral("Folder.lng"));
    QVERIFY(QDir().mkpath(folder));
    const QString plainFile = dir.filePath(QStringLiteral("plain"));
    QVERIFY(put(plainFile, "STR12 = x"));

    LangTable table;
    // An override set before the loads must survive them, so a failed load does not reset the
    // table.
    table.setText(13, QStringLiteral("kept"));
    for (const QString &path : {folder, dir.filePath(QStringLiteral("missing.lng")),
                                plainFile + QStringLiteral("/under-a-file.lng"), QString()}) {
        table.Lang_Load_File(path);
        QCOMPARE(table.text(13), QStringLiteral("kept"));
        QCOMPARE(table.text(12), builtinLangText(12));
    }
}

void TestLangTable::loadFallsBackToEnglish_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("englishFile");
    QTest::addColumn<QString>("entry15");

    QTest::newRow("missing language, no English.lng") << "Klingon" << false << "New Configuration";
    QTest::newRow("missing language, English.lng") << "Klingon" << true << "New Project";
    QTest::newRow("English, no file") << "English" << false << "New Configuration";
    QTest::newRow("English with file") << "English" << true << "New Project";
    QTest::newRow("empty name") << "" << true << "New Project";
    QTest::newRow("language that is a folder") << "Folder" << true << "New Project";
}

void TestLangTable::loadFallsBackToEnglish()
{
    QFETCH(QString, language);
    QFETCH(bool, englishFile);
    QFETCH(QString, entry15);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Folder.lng is a directory, for the row that names 'Folder'.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Folder.lng"))));
    if (englishFile)
        QVERIFY(put(dir.filePath(QStringLiteral("English.lng")), "STR15 = New Project\r\n"));

    LangTable table;
    // Lang_Load must start from the built-in texts, so this override is gone after every row.
    table.setText(16, QStringLiteral("left over"));
    QString name = language;
    // The name is both input and output: each row expects it set to English, and English.lng, when
    // present, to be the file read.
    table.Lang_Load(dir.path(), name);
    QCOMPARE(name, QStringLiteral("English"));
    QCOMPARE(table.text(15), entry15);
    QCOMPARE(table.text(16), builtinLangText(16));
}

void TestLangTable::loadNamedLanguageFromFixture()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::copy(QStringLiteral(RV318_FIXTURES "/Italiano.lng"),
                        dir.filePath(QStringLiteral("Italiano.lng"))));
    // Italiano.lng exists, so this English line must not be applied.
    QVERIFY(put(dir.filePath(QStringLiteral("English.lng")), "STR2600 = From English.lng"));

    LangTable table;
    QString name = QStringLiteral("Italiano");
    table.Lang_Load(dir.path(), name);
    QCOMPARE(name, QStringLiteral("Italiano"));
    QCOMPARE(table.text(0), QStringLiteral("Inizio"));
    QCOMPARE(table.text(9), QStringLiteral("Nessuna configurazione aperta "));
    QCOMPARE(table.text(11), QStringLiteral("Configurazione aperta del convertitore : "));
    QCOMPARE(table.text(12), QStringLiteral("Informazioni"));
    QCOMPARE(table.text(13), QStringLiteral("Opzioni"));
    QCOMPARE(table.text(14), builtinLangText(14)); // its line is lower case
    QCOMPARE(table.text(201), QStringLiteral("Apri una configurazione gi\u00E0 esistente"));
    QCOMPARE(table.text(304), QStringLiteral("Lingua selezionata : "));
    QCOMPARE(table.text(2607), QStringLiteral("Errore riga "));
    // English.lng overlays only when the chosen language has no file.
    QCOMPARE(table.text(2600), builtinLangText(2600));
}

void TestLangTable::switchingLanguagesLeavesNothingBehind()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::copy(QStringLiteral(RV318_FIXTURES "/Italiano.lng"),
                        dir.filePath(QStringLiteral("Italiano.lng"))));
    QVERIFY(put(dir.filePath(QStringLiteral("Deutsch.lng")),
                      "\xEF\xBB\xBFSTR13 = Optionen\nSTR15 = Neue Konfiguration\n"));

    LangTable table;
    QString name = QStringLiteral("Italiano");
    table.Lang_Load(dir.path(), name);
    // Italiano set entry 12; the next load must drop it.
    QCOMPARE(table.text(12), QStringLiteral("Informazioni"));

    name = QStringLiteral("Deutsch");
    table.Lang_Load(dir.path(), name);
    QCOMPARE(name, QStringLiteral("Deutsch"));
    QCOMPARE(table.text(13), QStringLiteral("Optionen"));
    QCOMPARE(table.text(15), QStringLiteral("Neue Konfiguration"));
    // Entries only Italiano.lng set are back to built-in texts once Deutsch loads.
    for (int i : {0, 9, 11, 12, 201, 304, 2315, 2607})
        QCOMPARE(table.text(i), builtinLangText(i));

    name = QStringLiteral("Gone");
    table.Lang_Load(dir.path(), name);
    QCOMPARE(name, QStringLiteral("English"));
    // No Gone.lng and no English.lng here: the name falls back to English and every entry is
    // built-in.
    QCOMPARE(firstChangedEntry(table), -1);
}

// Runs with a core application only, as the table needs no GUI.
QTEST_GUILESS_MAIN(TestLangTable)
#include "tst_langtable.moc"
