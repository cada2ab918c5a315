// The shared text rules: trimming and the strict decimal integer.
#include "common/TextRules.h"

#include <QtTest>

using namespace rv318;

class TestTextRules : public QObject {
    Q_OBJECT
private slots:
    void int32_data();
    void int32();
    void int64_data();
    void int64();
    void trim();
    void letter_data();
    void letter();
};

// Tabs, blanks and line ends around the letter are trimmed; two letters, with or without a blank
// between them, are refused, and the fullwidth letter is not taken as ASCII Y.
void TestTextRules::letter_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<bool>("isY");
    QTest::newRow("Y") << QByteArray("Y") << true;
    QTest::newRow("y") << QByteArray("y") << true;
    QTest::newRow("padded") << QByteArray(" \tY\r\n") << true;
    QTest::newRow("N") << QByteArray("N") << false;
    QTest::newRow("YY") << QByteArray("YY") << false;
    QTest::newRow("Y Y") << QByteArray("Y Y") << false;
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("blanks") << QByteArray("  ") << false;
    QTest::newRow("fullwidth Y") << QString::fromUtf16(u"\uFF39").toUtf8() << false;
}

void TestTextRules::letter()
{
    QFETCH(QByteArray, utf8);
    QFETCH(bool, isY);
    // The letter is given as null-terminated UTF-8 bytes, not as a QString.
    QCOMPARE(isLetterIgnoringCase(utf8.constData(), 'Y'), isY);
    // Same answer as trimming and upper-casing the text.
    const QString t = Trim(QString::fromUtf8(utf8));
    // Checks that the byte-level answer matches trimming and comparing one upper-cased character.
    QCOMPARE(t.size() == 1 && t.at(0).toUpper() == u'Y', isY);
}

// Only ASCII digits with at most one leading sign and no blanks are accepted; leading zeros do not
// count toward overflow, so the 22-character "many zeros then 1" is 1, while twenty nines
// overflow.
void TestTextRules::int32_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "47808" << true << 47808;
    QTest::newRow("leading zeros") << "010" << true << 10;
    QTest::newRow("plus") << "+7" << true << 7;
    QTest::newRow("minus") << "-1" << true << -1;
    QTest::newRow("max") << "2147483647" << true << 2147483647;
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in int before
    // negation.
    QTest::newRow("min") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("max+1") << "2147483648" << false << 0;
    QTest::newRow("min-1") << "-2147483649" << false << 0;
    QTest::newRow("20 digits") << "99999999999999999999" << false << 0;
    QTest::newRow("many zeros then 1") << "0000000000000000000001" << true << 1;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("blank before") << " 1" << false << 0;
    QTest::newRow("blank after") << "1 " << false << 0;
    QTest::newRow("hex") << "0x10" << false << 0;
    QTest::newRow("decimal point") << "1.0" << false << 0;
    QTest::newRow("two signs") << "+-1" << false << 0;
    QTest::newRow("arabic-indic digit") << QString::fromUtf16(u"\u0661") << false << 0;
    QTest::newRow("fullwidth digit") << QString::fromUtf16(u"\uFF11") << false << 0;
}

void TestTextRules::int32()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    const auto v = parseInt32(text);
    QCOMPARE(v.has_value(), ok);
    if (ok)
        QCOMPARE(*v, value);
    // toIntOrMinusOne returns -1 for any refused text, the same value the "minus" row parses to.
    QCOMPARE(toIntOrMinusOne(text), ok ? value : -1);
    // The byte reader used on XML attributes agrees with the text reader.
    const auto bytes = parseInt32(text.toUtf8().constData());
    QCOMPARE(bytes.has_value(), ok);
    if (ok)
        QCOMPARE(*bytes, value);
    // So does the reader of a stretch of bytes, which stops at its length, not at a zero.
    const QByteArray stretch = text.toUtf8() + "9";
    // A '9' is appended but the length excludes it; for "2147483647", reading that digit would
    // overflow, so the length must end the number.
    const auto part = parseInt32(stretch.constData(), size_t(stretch.size() - 1));
    QCOMPARE(part.has_value(), ok);
    if (ok)
        QCOMPARE(*part, value);
}

void TestTextRules::int64_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qlonglong>("value");
    // 4194304000 is above the int32 maximum of 2147483647, so only the 64-bit reader accepts it.
    QTest::newRow("beyond 32 bits") << "4194304000" << true << 4194304000LL;
    QTest::newRow("max") << "9223372036854775807" << true << std::numeric_limits<qlonglong>::max();
    QTest::newRow("min") << "-9223372036854775808" << true << std::numeric_limits<qlonglong>::min();
    QTest::newRow("max+1") << "9223372036854775808" << false << 0LL;
    QTest::newRow("letters") << "12a" << false << 0LL;
}

void TestTextRules::int64()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qlonglong, value);
    const auto v = parseInt64(text);
    QCOMPARE(v.has_value(), ok);
    if (ok)
        QCOMPARE(qlonglong(*v), value);
}

void TestTextRules::trim()
{
    // \x01 is below U+0020, so it is trimmed along with the tab and line ends.
    QCOMPARE(Trim(QStringLiteral("\t\r\n a b \x01")), QStringLiteral("a b"));
    // Only characters up to U+0020 go; a no-break space stays.
    QCOMPARE(Trim(QString::fromUtf16(u"\u00A0x\u00A0")), QString::fromUtf16(u"\u00A0x\u00A0"));
    // Text made only of blanks trims to an empty string.
    QCOMPARE(Trim(QStringLiteral("   ")), QString());
}

QTEST_GUILESS_MAIN(TestTextRules)
#include "tst_textrules.moc"
