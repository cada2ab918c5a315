// The channel map of the access window on the offscreen platform: shared channels red, the
// channels past the count grey, the hover text, a click selecting the row, edits followed as
// typed, and the PNG and PDF written through the file dialog seam.

#include "Controls.h"
#include "TestDialogs.h"
#include "TestFileDialogs.h"
#include "TestFiles.h"
#include "bacnet/AccessTables.h"
#include "bacnet/UBACnetAccess.h"
#include "bacnet/UChannelMap.h"
#include "common/Globals.h"

#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

using namespace rv318;

namespace {

QByteArray parGen(const QByteArray &direction)
{
    return "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type><DMX_DMX>" + direction +
           "</DMX_DMX><DMX_Num_Channels>24</DMX_Num_Channels></Par_Gen><!--SW_VERSION = 1.000-->";
}

QByteArray row(const QByteArray &type, const QByteArray &position, const QByteArray &mnemonic)
{
    return "<row Enable=\"Y\" IP_Address_Slave_ID=\"10.0.0.5\" Object_Type=\"" + type + "\" Data_Type=\"Real\" Instance=\"7\" "
           "Position=\"" + position + "\" Mnemonic=\"" + mnemonic + "\"/>";
}

// The same three rows in both tables: a Large Analog Value on channels 1-8, an Analog Value on
// 5-8 and one on 21-24.
QByteArray accessFile()
{
    const QByteArray rows = row("Large Analog Value", "0", "Stage") + row("Analog Value", "4", "Hall") + row("Analog Value", "20", "Foyer");
    return "<BACnet_Master_Access><BACnet_Read>" + rows + "</BACnet_Read><BACnet_Write>" + rows +
           "</BACnet_Write></BACnet_Master_Access><!--SW_VERSION = 1.000-->";
}

// The colour painted inside a channel's cell, clear of its number.
QColor painted(ChannelGrid *grid, int channel)
{
    const QImage image = grid->grab().toImage();
    return image.pixelColor(ChannelGrid::cellRect(channel).topLeft() + QPoint(3, 3));
}

// The access window's channel map, the window showing its files first; null when it could not.
TFChannelMap *openMap(TFBACnetAccess &w)
{
    if (!w.FormShow())
        return nullptr;
    control<QPushButton>(&w, "Btn_Channel_Map")->click();
    return control<TFChannelMap>(&w, "TFChannelMap");
}

} // namespace

class TestChannelMap : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(openConfiguration(m_g, m_dir->path()));
        writeFile(m_g.files.BACnet_Master_Access_Path, accessFile());
    }

    void mapOfTheTableOnView_data()
    {
        QTest::addColumn<QByteArray>("direction");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("positionColumn");
        QTest::newRow("DMX out: read table") << QByteArray("1") << "ACG1" << int(ReadCol::Position);
        QTest::newRow("DMX in: write table") << QByteArray("0") << "ACG2" << int(WriteCol::Position);
    }

    void mapOfTheTableOnView()
    {
        QFETCH(QByteArray, direction);
        QFETCH(QString, grid);
        QFETCH(int, positionColumn);
        writeFile(m_g.files.ParGen_Path, parGen(direction));
        RecordingDialogs dialogs;
        TFBACnetAccess w(m_g);
        QVERIFY(w.FormShow());
        w.show();
        control<QPushButton>(&w, "Btn_Channel_Map")->click();
        auto *map = control<TFChannelMap>(&w, "TFChannelMap");
        QVERIFY(map->isVisible());
        auto *cells = control<ChannelGrid>(map, "ChannelGrid");

        // Shared channels red, a row's own channels its colour, free white, past the count grey.
        QCOMPARE(painted(cells, 5), QColor(220, 0, 0));
        QCOMPARE(painted(cells, 8), QColor(220, 0, 0));
        const QColor stage = painted(cells, 1);
        QVERIFY(stage != QColor(220, 0, 0) && stage != QColor(Qt::white));
        QCOMPARE(painted(cells, 9), QColor(Qt::white));
        QCOMPARE(painted(cells, 25), QColor(190, 190, 190));
        QCOMPARE(control<QListWidget>(map, "LB_Findings")->count(), 1);

        // Hovering a shared channel names both rows.
        QToolTip::hideText();
        const QPoint at = ChannelGrid::cellRect(6).center();
        QHelpEvent hover(QEvent::ToolTip, at, cells->mapToGlobal(at));
        QApplication::sendEvent(cells, &hover);
        QCOMPARE(QToolTip::text(), QStringLiteral("Channel 6 (Position 5)\nrow 1: Large Analog Value 7, Stage\nrow 2: Analog Value 7, Hall"));

        // A click selects the row in its table; the shared channel clicked again, its next row.
        QTableView *view = control<QTableView>(&w, grid);
        QTest::mouseClick(cells, Qt::LeftButton, {}, ChannelGrid::cellRect(22).center());
        QCOMPARE(view->currentIndex().row() + 1, 3);
        QCOMPARE(view->currentIndex().column(), positionColumn);
        QTest::mouseClick(cells, Qt::LeftButton, {}, ChannelGrid::cellRect(6).center());
        QCOMPARE(view->currentIndex().row() + 1, 1);
        QTest::mouseClick(cells, Qt::LeftButton, {}, ChannelGrid::cellRect(6).center());
        QCOMPARE(view->currentIndex().row() + 1, 2);

        // An edit as typed: row 2 moves to Position 8, the overlap is gone.
        QVERIFY(view->model()->setData(view->model()->index(1, positionColumn), QStringLiteral("8")));
        QCOMPARE(painted(cells, 5), stage);
        QCOMPARE(painted(cells, 9), painted(cells, 12));
        QVERIFY(painted(cells, 9) != QColor(Qt::white) && painted(cells, 9) != QColor(220, 0, 0));
        auto *findings = control<QListWidget>(map, "LB_Findings");
        QCOMPARE(findings->count(), 1);
        QVERIFY2(findings->item(0)->text().startsWith(QStringLiteral("No overlaps")), qPrintable(findings->item(0)->text()));
        QVERIFY(dialogs.errors.isEmpty());
    }

    void savesPngAndPdf()
    {
        writeFile(m_g.files.ParGen_Path, parGen("1"));
        RecordingDialogs dialogs;
        RecordingFileDialogs files;
        TFBACnetAccess w(m_g);
        auto *map = openMap(w);
        QVERIFY(map);
        auto *status = control<QLabel>(map, "L_Status");

        const QString png = m_dir->filePath("report.png");
        const QString pdf = m_dir->filePath("report.pdf");
        files.saveAnswers << png << pdf;
        control<QPushButton>(map, "Btn_Save_PNG")->click();
        control<QPushButton>(map, "Btn_Print_PDF")->click();
        QCOMPARE(files.proposed, (QStringList{QDir(m_g.Conf_Path).filePath("channel-map-read.png"),
                                              QDir(m_g.Conf_Path).filePath("channel-map-read.pdf")}));
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join(u'\n')));
        const QImage image(png);
        QVERIFY(!image.isNull());
        QVERIFY(image.width() > 2 * 32 * ChannelGrid::CellWidth);
        // The shared channels are red in the image too.
        bool red = false;
        for (int y = 0; y < image.height() && !red; y += 4)
            for (int x = 0; x < image.width() && !red; x += 4)
                red = image.pixelColor(x, y) == QColor(220, 0, 0);
        QVERIFY(red);
        QVERIFY(readAll(pdf).startsWith("%PDF"));
        QVERIFY(status->text().contains(QDir::toNativeSeparators(pdf)));

        // A place that cannot hold a file: said, and nothing claims success.
        const QString blocked = m_dir->filePath("report.png/map.png");
        files.saveAnswers << blocked;
        control<QPushButton>(map, "Btn_Save_PNG")->click();
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.first().startsWith(QStringLiteral("The channel map could not be written to ") +
                                                   QDir::toNativeSeparators(blocked)),
                 qPrintable(dialogs.errors.first()));
        QVERIFY(status->text().isEmpty());

        // Cancel writes nothing and says nothing.
        control<QPushButton>(map, "Btn_Print_PDF")->click();
        QCOMPARE(dialogs.errors.size(), 1);
    }

    // The report on paper: one page for a few findings; many run on over further pages instead
    // of shrinking the page's content to fit. The image stops after the first findings.
    void reportsFollowTheFindings()
    {
        writeFile(m_g.files.ParGen_Path, parGen("1"));
        QByteArray rows;
        for (int i = 0; i < 150; ++i)
            rows += row("Analog Value", "0", "Desk " + QByteArray::number(i + 1));
        RecordingDialogs dialogs;
        RecordingFileDialogs files;
        TFBACnetAccess w(m_g);
        auto *map = openMap(w);
        QVERIFY(map);
        const auto pageCount = [](const QByteArray &pdf) {
            int n = 0;
            auto it = QRegularExpression(QStringLiteral("/Type /Page[^s]")).globalMatch(QString::fromLatin1(pdf));
            while (it.hasNext()) {
                it.next();
                ++n;
            }
            return n;
        };
        const QString few = m_dir->filePath("few.pdf");
        files.saveAnswers << few;
        control<QPushButton>(map, "Btn_Print_PDF")->click();
        QCOMPARE(pageCount(readAll(few)), 1);

        writeFile(m_g.files.BACnet_Master_Access_Path,
                  "<BACnet_Master_Access><BACnet_Read>" + rows + "</BACnet_Read><BACnet_Write/></BACnet_Master_Access>");
        TFBACnetAccess crowded(m_g);
        map = openMap(crowded);
        QVERIFY(map);
        QCOMPARE(control<QListWidget>(map, "LB_Findings")->count(), 149);
        const QString many = m_dir->filePath("many.pdf");
        files.saveAnswers << many;
        control<QPushButton>(map, "Btn_Print_PDF")->click();
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join(u'\n')));
        const int count = pageCount(readAll(many));
        QVERIFY2(count >= 3 && count <= 8, qPrintable(QString::number(count)));

        // The image holds the map and the first findings, then says how many it left out.
        const QString png = m_dir->filePath("many.png");
        files.saveAnswers << png;
        control<QPushButton>(map, "Btn_Save_PNG")->click();
        const QImage image(png);
        QVERIFY(!image.isNull());
        QVERIFY2(image.height() < 2 * 16 * 149, qPrintable(QString::number(image.height())));
        QVERIFY(dialogs.errors.isEmpty());
    }

private:
    Globals m_g;
    QScopedPointer<QTemporaryDir> m_dir;
};

QTEST_MAIN(TestChannelMap)
#include "tst_channelmap.moc"
