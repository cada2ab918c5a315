// DMX channel usage of the access tables: which rows count, how many channels each takes, and
// the three findings (shared channels, past the channel count, no readable position).
#include "bacnet/AccessTables.h"
#include "bacnet/ChannelUsage.h"
#include "common/LangTable.h"

#include <QtTest>
#include <memory>

using namespace rv318;

namespace {

// Rows from row 1 as "Enable|Object Type|Position|Mnemonic"; "" leaves the row without a key.
void fill(TextGrid &g, AccessSection s, const QStringList &rows)
{
    // Enable, IP and Object Type use ReadCol indexes for both tables; only Position and Mnemonic
    // switch to the write layout. Missing parts come back empty from value(), so "Y|Analog
    // Value|0" leaves Mnemonic empty.
    const bool read = s == AccessSection::Read;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).isEmpty())
            continue;
        const QStringList c = rows.at(i).split(u'|');
        // The grid is 1-based, so list entry 0 becomes row 1.
        const int r = int(i) + 1;
        g.setCell(r, ReadCol::Enable, c.value(0));
        g.setCell(r, ReadCol::IP_Address, QStringLiteral("10.0.0.1"));
        g.setCell(r, ReadCol::Object_Type, c.value(1));
        g.setCell(r, read ? int(ReadCol::Position) : int(WriteCol::Position), c.value(2));
        g.setCell(r, read ? int(ReadCol::Mnemonic) : int(WriteCol::Mnemonic), c.value(3));
    }
}

// "row:first-last" per counted row ("row:-" without a position).
QString occupied(const ChannelUsage &u)
{
    // A row with Position 0 and four channels shows as "1:1-4": the first channel is the Position
    // plus one.
    QStringList out;
    for (const ChannelRow &r : u.rows)
        out << (r.hasPosition() ? QStringLiteral("%1:%2-%3").arg(r.row).arg(r.firstChannel()).arg(r.lastChannel())
                                : QStringLiteral("%1:-").arg(r.row));
    return out.join(u' ');
}

// "O<row><<rows>:<first>-<last>" shared channels, "P<row>:<first>-<last>" past the count,
// "N<row>" no position.
QString findings(const ChannelUsage &u)
{
    QStringList out;
    for (const ChannelFinding &f : u.findings) {
        // rowIndex indexes u.rows, not the grid, so it is turned into the grid row number first.
        const int row = u.rows.at(f.rowIndex).row;
        QStringList others;
        for (const int o : f.otherRows)
            others << QString::number(o);
        switch (f.kind) {
        case ChannelFindingKind::Overlap:
            out << QStringLiteral("O%1<%2:%3-%4").arg(row).arg(others.join(u',')).arg(f.firstChannel).arg(f.lastChannel);
            break;
        case ChannelFindingKind::PastCount:
            out << QStringLiteral("P%1:%2-%3").arg(row).arg(f.firstChannel).arg(f.lastChannel);
            break;
        case ChannelFindingKind::NoPosition:
            out << QStringLiteral("N%1").arg(row);
            break;
        }
    }
    return out.join(u' ');
}

} // namespace

class TestChannelUsage : public QObject {
    Q_OBJECT
private slots:
    void usage_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("found");

        // From the expected ranges, Analog Value and Analog Input take 4 channels, Binary Input 1
        // and Life Safety Zone 2.
        QTest::newRow("adjacent rows, byte counts by type")
            << false << 512
            << QStringList{"Y|Analog Value|0", "Y|Binary Input|4", "Y|Life Safety Zone|5", "Y|Analog Input|7"}
            << "1:1-4 2:5-5 3:6-7 4:8-11" << "";
        // Large Analog Value takes 8 channels. The finding sits on the later row 2 and names the
        // earlier row 1.
        QTest::newRow("large analog value overlaps the next row")
            << false << 512 << QStringList{"Y|Large Analog Value|0", "Y|Analog Value|4", "Y|Analog Value|8"}
            << "1:1-8 2:5-8 3:9-12" << "O2<1:5-8";
        // Row 3, on 4-7, touches row 2 at channel 4 and row 1 at channel 7; the finding gives row
        // 3's whole range.
        QTest::newRow("a row over two earlier ones, found whatever the row order")
            << false << 512 << QStringList{"Y|Analog Value|6", "Y|Analog Value|0", "Y|Analog Value|3"}
            << "1:7-10 2:1-4 3:4-7" << "O3<1,2:4-7";
        QTest::newRow("bit string takes one channel")
            << false << 512 << QStringList{"Y|BitString Value|0", "Y|Analog Value|1"} << "1:1-1 2:2-5" << "";
        QTest::newRow("types without a byte count take one channel")
            << false << 512 << QStringList{"Y|300|0", "Y|Lamp|1", "Y|Analog Value|2"} << "1:1-1 2:2-2 3:3-6" << "";
        // With a count of 24, row 2 on 24-27 both shares channel 24 and runs past the count on
        // 25-27.
        QTest::newRow("4 bytes at the last channel") << false << 24 << QStringList{"Y|Analog Value|20", "Y|Analog Value|23"}
                                                     << "1:21-24 2:24-27" << "O2<1:24-24 P2:25-27";
        // With a count of 600, channels beyond 512 are still reported, 513-514 here.
        QTest::newRow("past the universe when the count is larger")
            << false << 600 << QStringList{"Y|Analog Value|510"} << "1:511-514" << "P1:513-514";
        // " n " is not counted, while "y" and an empty Enable are: rows 3 and 4 overlap on 3-4.
        QTest::newRow("disabled rows ignored, lower-case y counted as the compile does")
            << false << 512 << QStringList{"N|Analog Value|0", " n |Analog Value|0", "y|Analog Value|0", "|Analog Value|2"}
            << "3:1-4 4:3-6" << "O4<3:3-4";
        // Empty text, letters, a negative number and a leading space all leave a row without a
        // channel.
        QTest::newRow("positions that are not channel numbers")
            << false << 512 << QStringList{"Y|Analog Value|", "Y|Analog Value|abc", "Y|Analog Value|-1", "Y|Analog Value| 5",
                                           "Y|Analog Value|0"}
            << "1:- 2:- 3:- 4:- 5:1-4" << "N1 N2 N3 N4";
        // The empty second entry leaves row 2 without a key, and row 3 is then not counted.
        QTest::newRow("rows after the first row without a key are not kept")
            << false << 512 << QStringList{"Y|Analog Value|0", "", "Y|Analog Value|0"} << "1:1-4" << "";
        // In the write table, Binary Value at Position 7 takes the single channel 8, inside row
        // 1's 1-8.
        QTest::newRow("write table, its own channel space")
            << true << 512 << QStringList{"Y|Large Analog Value|0", "Y|Binary Value|7"} << "1:1-8 2:8-8" << "O2<1:8-8";
    }

    void usage()
    {
        QFETCH(bool, write);
        QFETCH(int, channels);
        QFETCH(QStringList, rows);
        const AccessSection s = write ? AccessSection::Write : AccessSection::Read;
        auto tables = std::make_unique<AccessTables>();
        fill(tables->grid(s), s, rows);
        // The other table holds rows on the same channels: they never collide.
        fill(tables->grid(write ? AccessSection::Read : AccessSection::Write), write ? AccessSection::Read : AccessSection::Write,
             {"Y|Analog Value|0", "Y|Analog Value|4"});
        const ChannelUsage u = channelUsage(tables->grid(s), s, 0, channels);
        QFETCH(QString, taken);
        QFETCH(QString, found);
        QCOMPARE(occupied(u), taken);
        QCOMPARE(findings(u), found);
    }

    void messages_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");
        // Row 3 at Position 2 takes 3-6 and shares 3-4 with rows 1 and 2, which both take 1-4.
        // Only row 3's message is checked, through constLast.
        QTest::newRow("overlap") << QStringList{"Y|Analog Value|0|Hall", "Y|Analog Value|0|", "Y|Analog Value|2|Stage"}
                                 << "BACnet Read, row 3 \"Stage\": shares channels 3-4 with rows 1, 2";
        QTest::newRow("past the count") << QStringList{"Y|Analog Value|22|Hall"}
                                        << "BACnet Read, row 1 \"Hall\": runs past the channel count 24 (channels 25-26)";
        // A single channel past the count is written in the singular.
        QTest::newRow("one channel past the count") << QStringList{"Y|Binary Value|24|Door"}
                                                    << "BACnet Read, row 1 \"Door\": runs past the channel count 24 (channel 25)";
        // Row 2 takes only channel 4, the last channel of row 1's 1-4.
        QTest::newRow("one channel shared") << QStringList{"Y|Analog Value|0|Hall", "Y|Binary Value|3|Door"}
                                            << "BACnet Read, row 2 \"Door\": shares channel 4 with row 1";
        QTest::newRow("no position") << QStringList{"Y|Analog Value|x"}
                                     << "BACnet Read, row 1: has no channel: its Position \"x\" is not a number of 0 or more";
    }

    void messages()
    {
        QFETCH(QStringList, rows);
        auto tables = std::make_unique<AccessTables>();
        fill(tables->ACG1, AccessSection::Read, rows);
        const ChannelUsage u = channelUsage(tables->ACG1, AccessSection::Read, 0, 24);
        QVERIFY(!u.findings.isEmpty());
        QFETCH(QString, message);
        QCOMPARE(u.message(u.findings.constLast(), LangTable()), message);
    }

    void compiledSection()
    {
        // A direction of 1 or 2 with a non-zero count picks the read table, and 0 picks the write
        // table.
        QCOMPARE(accessSectionCompiled(1, 512), AccessSection::Read);
        QCOMPARE(accessSectionCompiled(2, 24), AccessSection::Read);
        QCOMPARE(accessSectionCompiled(0, 512), AccessSection::Write);
        // A count of 0 (or 65536, 0 in the image's 16 bits) leaves the gateway no channels to send.
        QCOMPARE(accessSectionCompiled(1, 0), AccessSection::Write);
        QCOMPARE(accessSectionCompiled(1, 65536), AccessSection::Write);
    }
};

QTEST_GUILESS_MAIN(TestChannelUsage)
#include "tst_channelusage.moc"
