/*
 * Drives the general-parameters window TFParGen through Qt Test against a configuration folder
 * that is removed afterwards. The tests check its defaults, the pixel layout of the BACnet/IP and
 * MS/TP variants, the collapsible group boxes, input checks, keyboard handling, tab order and
 * scrolling on small screens. Each test builds a Project, constructs the window on its Globals and
 * calls FormShow before touching controls, because FormShow reads ParGen.xml into the window.
 * Controls are found by object name through control<>. RecordingDialogs collects the error texts
 * and questions the window raises and answers questions from its answers list.
 */
#include "ParGenSamples.h"
#include "Controls.h"
#include "TestDialogs.h"
#include "TestFiles.h"
#include "common/Globals.h"
#include "common/WindowLook.h"
#include "comm/UParGen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

using namespace rv318;

namespace {

// A configuration folder in a temporary place, with its ParGen.xml path.
struct Project {
    // Removed with its contents when the Project is destroyed, so each test starts with no
    // ParGen.xml.
    QTemporaryDir dir;
    Globals g;
    Project()
    {
        g.Conf_Path = dir.path();
        g.Conf_Name = QStringLiteral("test");
        // Called once both fields are set; path() reads files.ParGen_Path, which the tests rely on
        // this call to fill in.
        g.Set_Files();
    }
    QString path() const { return g.files.ParGen_Path; }
    // QFile::copy does not overwrite an existing file, so install only works on a fresh Project. A
    // failing QVERIFY here returns only from install, but the test is still marked as failed.
    void install(const char *fixtureName) const { QVERIFY(QFile::copy(fixture(fixtureName), path())); }
};

} // namespace

// Qt Test runs each private slot as a test; each *_data slot supplies the rows for the slot of the
// same name, and initTestCase runs once before all of them.
class TstUParGen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void newConfigurationShowsDefaults();
    void layout_data();
    void layout();
    void roundTripThroughWindow_data();
    void roundTripThroughWindow();
    void unknownStoredType();
    void baud76800StoresEight();
    void failedCheckKeepsInput();
    void dotMovesToNextOctet();
    void deviceNamesLowerCaseAndShort();
    void cancelAndCloseBox();
    void damagedFileIsNeverEdited_data();
    void damagedFileIsNeverEdited();
    void tabOrder_data();
    void tabOrder();
    void groupBoxesUseTheWindowFont_data();
    void groupBoxesUseTheWindowFont();
    void scrollsWhenTallerThanTheScreen_data();
    void scrollsWhenTallerThanTheScreen();
};

void TstUParGen::initTestCase()
{
    // A screen that holds every layout; the small screens are set where they are tested.
    availableArea() = [](const QWidget *) { return QRect(0, 0, 1600, 1000); };
}

void TstUParGen::newConfigurationShowsDefaults()
{
    Project p;
    TFParGen w(p.g);
    QVERIFY(w.FormShow());
    // With no ParGen.xml in the folder, the window shows a default-constructed ParGenValues.
    QCOMPARE(w.values(), ParGenValues{});
    QCOMPARE(control<QComboBox>(&w, "CB_BACnet_Type")->currentText(), QStringLiteral("BACnet/IP"));
    QCOMPARE(control<QComboBox>(&w, "CB_BACnet_Ser_Baud")->currentText(), QStringLiteral("1200"));
    QCOMPARE(control<QComboBox>(&w, "CB_BACnet_Ser_Parity")->currentText(), QStringLiteral("NONE"));
    QCOMPARE(control<QComboBox>(&w, "CB_DMX_DMX")->currentText(), p.g.lang(582));
    QVERIFY(!control<QCheckBox>(&w, "CB_EN_GAT")->isChecked());
    // Loading the defaults does not count as an edit.
    QVERIFY(!w.Is_Change);
    // 624 is the BACnet/IP height: the buttons start at 583, and the client area ends 41 pixels
    // below that.
    QCOMPARE(w.height(), 624);
    QCOMPARE(w.windowTitle(), p.g.lang(400));
}

void TstUParGen::layout_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("typeCollapsed");
    QTest::addColumn<int>("serialTop");       // -1: hidden
    QTest::addColumn<int>("bacnetTop");
    QTest::addColumn<int>("bacnetHeight");
    QTest::addColumn<int>("dmxTop");
    QTest::addColumn<int>("buttonsTop");
    QTest::addColumn<int>("clientHeight");
    QTest::addColumn<int>("bacnetCaption");

    // Boxes are stacked 6 pixels apart and the buttons sit 7 pixels below DMX. For BACnet/IP, the
    // type box ends at 70 + 57 = 127, so GB_BACnet starts at 133. It ends at 133 + 346 = 479, so
    // DMX starts at 485. The buttons start at 485 + 91 + 7 = 583, and the client height is 583 +
    // 41 = 624.
    QTest::newRow("BACnet/IP") << 0 << false << -1 << 133 << 346 << 485 << 583 << 624 << 406;
    // MS/TP puts the 283-pixel serial box at 133, so GB_BACnet starts at 133 + 283 + 6 = 422. It
    // ends at 422 + 190 = 612, DMX starts at 618, the buttons at 716, and the client height is
    // 757.
    QTest::newRow("MS/TP") << 1 << false << 133 << 422 << 190 << 618 << 716 << 757 << 444;
    // Collapsing the type box shrinks it from 57 to 26 pixels, so every later top and the client
    // height move up by 31: 133 becomes 102, and 624 becomes 593.
    QTest::newRow("BACnet/IP, type collapsed") << 0 << true << -1 << 102 << 346 << 454 << 552 << 593 << 406;
    QTest::newRow("MS/TP, type collapsed") << 1 << true << 102 << 391 << 190 << 587 << 685 << 726 << 444;
}

void TstUParGen::layout()
{
    QFETCH(int, type);
    QFETCH(bool, typeCollapsed);
    QFETCH(int, serialTop);
    QFETCH(int, bacnetTop);
    QFETCH(int, bacnetHeight);
    QFETCH(int, dmxTop);
    QFETCH(int, buttonsTop);
    QFETCH(int, clientHeight);
    QFETCH(int, bacnetCaption);

    Project p;
    TFParGen w(p.g);
    QVERIFY(w.FormShow());
    control<QComboBox>(&w, "CB_BACnet_Type")->setCurrentIndex(type);     // a type change re-lays the window out
    // Selecting index 0 changes nothing, because it is already current and the combo emits no
    // change, so only MS/TP marks the window as edited.
    QCOMPARE(w.Is_Change, type != 0);
    if (typeCollapsed)
        control<QPushButton>(&w, "Btn_BACnet_Type_Collapse")->click();
    // A language change keeps the caption of the variant on show.
    w.Set_Lang();

    // The boxes start 8 pixels in and are 296 wide, which leaves 8 pixels on each side of the
    // 312-wide window.
    QCOMPARE(control<QGroupBox>(&w, "GB_BACnet_Type")->geometry(), QRect(8, 70, 296, typeCollapsed ? 26 : 57));
    QCOMPARE(control<QGroupBox>(&w, "GB_BACnet_Serial")->isHidden(), serialTop < 0);
    if (serialTop >= 0)
        QCOMPARE(control<QGroupBox>(&w, "GB_BACnet_Serial")->geometry(), QRect(8, serialTop, 296, 283));
    QCOMPARE(control<QGroupBox>(&w, "GB_BACnet")->geometry(), QRect(8, bacnetTop, 296, bacnetHeight));
    QCOMPARE(control<QGroupBox>(&w, "GB_BACnet")->title(), p.g.lang(bacnetCaption));
    // Under MS/TP the IP port field and the device-instance label are hidden.
    QCOMPARE(control<QLineEdit>(&w, "E_PORT")->isHidden(), type != 0);
    QCOMPARE(control<QLabel>(&w, "L_BACnet_DevInst")->isHidden(), type != 0);
    QCOMPARE(control<QGroupBox>(&w, "GB_DMX")->geometry(), QRect(8, dmxTop, 296, 91));
    QCOMPARE(control<QPushButton>(&w, "Btn_OK")->geometry(), QRect(71, buttonsTop, 112, 28));
    QCOMPARE(control<QPushButton>(&w, "Btn_Cancel")->geometry(), QRect(192, buttonsTop, 112, 28));
    QCOMPARE(w.size(), QSize(312, clientHeight));
    QCOMPARE(control<QComboBox>(&w, "CB_BACnet_Type")->isHidden(), typeCollapsed);
    QCOMPARE(control<QPushButton>(&w, "Btn_BACnet_Type_Expande")->isHidden(), !typeCollapsed);
    QCOMPARE(control<QPushButton>(&w, "Btn_BACnet_Type_Collapse")->isHidden(), typeCollapsed);

    // Expanding restores the full layout, and the collapse state outlives a reload.
    if (typeCollapsed) {
        // FormShow reloads from the same Globals, and the height of 593 shows that the collapsed
        // type box was kept.
        QVERIFY(w.FormShow());
        QCOMPARE(w.height(), 593);
        control<QPushButton>(&w, "Btn_BACnet_Type_Expande")->click();
        QCOMPARE(control<QGroupBox>(&w, "GB_BACnet_Type")->height(), 57);
        // Expanding brings back the 31 pixels, 593 + 31 = 624. This holds for both types because
        // FormShow reloads the default BACnet/IP type when no file has been written.
        QCOMPARE(w.height(), 624);
        QVERIFY(!control<QComboBox>(&w, "CB_BACnet_Type")->isHidden());
    }

    // Collapsing the DMX box leaves 26 of its 91 pixels; expanding gives them back.
    const int before = w.height();
    control<QPushButton>(&w, "Btn_DMX_Collapse")->click();
    // 91 - 65 = 26, the height of a collapsed box's title strip.
    QCOMPARE(w.height(), before - 65);
    QVERIFY(control<QComboBox>(&w, "CB_DMX_DMX")->isHidden());
    control<QPushButton>(&w, "Btn_DMX_Expande")->click();
    QCOMPARE(w.height(), before);
}

void TstUParGen::roundTripThroughWindow_data()
{
    QTest::addColumn<ParGenValues>("values");
    QTest::newRow("BACnet/IP") << ipSample();
    QTest::newRow("MS/TP") << mstpSample();
}

void TstUParGen::roundTripThroughWindow()
{
    QFETCH(ParGenValues, values);
    RecordingDialogs rec;
    Project p;
    {
        TFParGen w(p.g);
        QVERIFY(w.FormShow());
        w.setValues(values);
        w.Btn_OKClick();
        QCOMPARE(rec.errors, QStringList());
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
    // readParGen parses the file independently of the window, so this checks what was written, not
    // what the window holds.
    QCOMPARE(readParGen(p.path()).values, values);
    TFParGen again(p.g);
    QVERIFY(again.FormShow());
    QCOMPARE(again.values(), values);
    // The reloaded window takes the height of its stored type.
    QCOMPARE(again.height(), values.BACnet_Master_Type == 0 ? 624 : 757);
    QVERIFY(!again.Is_Change);
}

void TstUParGen::unknownStoredType()
{
    RecordingDialogs rec;
    Project p;
    p.install("type5.xml");
    TFParGen w(p.g);
    QVERIFY(w.FormShow());
    // A stored type of 5 matches no entry, so the combo box is left with no selection.
    QCOMPARE(control<QComboBox>(&w, "CB_BACnet_Type")->currentIndex(), -1);
    // With no selection the window is laid out as MS/TP: 757 high, serial box shown, and the same
    // GB_BACnet caption as the MS/TP layout row.
    QCOMPARE(w.height(), 757);
    QVERIFY(!control<QGroupBox>(&w, "GB_BACnet_Serial")->isHidden());
    QCOMPARE(control<QGroupBox>(&w, "GB_BACnet")->title(), p.g.lang(444));

    // IP 999 and MAC 999 pass: only the channel count is checked.
    control<QLineEdit>(&w, "E_DMX_Num_Channel")->setText(QStringLiteral("23"));
    w.Btn_OKClick();
    // With 23 channels the one recorded error is the only complaint; with 24 no further error is
    // added and the dialog is accepted.
    QCOMPARE(rec.errors, QStringList{p.g.lang(584)});
    control<QLineEdit>(&w, "E_DMX_Num_Channel")->setText(QStringLiteral("24"));
    w.Btn_OKClick();
    QCOMPARE(rec.errors.size(), 1);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    const QByteArray bytes = readAll(p.path());
    // The stored type is written back as -1, the combo's index, and the out-of-range 999 values
    // are written unchanged.
    QVERIFY(bytes.startsWith("<Par_Gen><BACnet_Master_Type>-1</BACnet_Master_Type><BACnet_Master_IP1>999<"));
    QVERIFY(bytes.contains("<BACnet_Master_Ser_MAC_Address>999</BACnet_Master_Ser_MAC_Address>"));
}

void TstUParGen::baud76800StoresEight()
{
    Project p;
    TFParGen w(p.g);
    QVERIFY(w.FormShow());
    control<QComboBox>(&w, "CB_BACnet_Type")->setCurrentIndex(1);
    control<QComboBox>(&w, "CB_BACnet_Ser_Baud")->setCurrentText(QStringLiteral("76800"));
    QCOMPARE(control<QComboBox>(&w, "CB_BACnet_Ser_Baud")->currentText(), QStringLiteral("76800"));
    w.Btn_OKClick();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(readAll(p.path()).contains("<BACnet_Master_Ser_Baud>8</BACnet_Master_Ser_Baud>"));
    TFParGen again(p.g);
    QVERIFY(again.FormShow());
    QCOMPARE(control<QComboBox>(&again, "CB_BACnet_Ser_Baud")->currentText(), QStringLiteral("76800"));
}

void TstUParGen::failedCheckKeepsInput()
{
    RecordingDialogs rec;
    Project p;
    TFParGen w(p.g);
    QVERIFY(w.FormShow());
    // Shown so that isVisible below can tell whether the failed check closed the window.
    w.show();
    control<QLineEdit>(&w, "E_PORT")->setText(QStringLiteral("10000"));
    control<QLineEdit>(&w, "E_IP2")->setText(QStringLiteral("0x1"));
    w.Btn_OKClick();
    // A port of 10000 together with the octet "0x1" raises exactly one error. The window stays
    // open, nothing is written and the bad text is left in place for correcting.
    QCOMPARE(rec.errors, QStringList{p.g.lang(426)});
    QVERIFY(w.isVisible());
    QVERIFY(!QFile::exists(p.path()));
    QCOMPARE(control<QLineEdit>(&w, "E_IP2")->text(), QStringLiteral("0x1"));
    control<QLineEdit>(&w, "E_IP2")->setText(QStringLiteral("1"));
    w.Btn_OKClick();
    // Correcting the octet lets the check reach a later rule that still fails, so the file is
    // still not written.
    QCOMPARE(rec.errors.last(), p.g.lang(437));
    QVERIFY(!QFile::exists(p.path()));
}

void TstUParGen::dotMovesToNextOctet()
{
    Project p;
    TFParGen w(p.g);
    QVERIFY(w.FormShow());
    w.show();
    // keyClicks with no widget sends keys to the focus widget, which needs an active window.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    control<QLineEdit>(&w, "E_IP1")->setFocus();
    // With everything selected, the typed digits replace the default text instead of being
    // appended to it.
    control<QLineEdit>(&w, "E_IP1")->selectAll();
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(&w, "E_IP1"));

    // No widget given: each key goes to the field that has the focus at that moment.
    QTest::keyClicks(nullptr, QStringLiteral("192.168.1.5"));
    QCOMPARE(control<QLineEdit>(&w, "E_IP1")->text(), QStringLiteral("192"));
    QCOMPARE(control<QLineEdit>(&w, "E_IP2")->text(), QStringLiteral("168"));
    QCOMPARE(control<QLineEdit>(&w, "E_IP3")->text(), QStringLiteral("1"));
    QCOMPARE(control<QLineEdit>(&w, "E_IP4")->text(), QStringLiteral("5"));
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(&w, "E_IP4"));

    // From the last address octet on into the mask and the gateway; the last field keeps the focus.
    QTest::keyClicks(nullptr, QStringLiteral(".255.255.255.0.10.0.0.1.."));
    // Each dot moves the focus to the next octet field: from E_IP4 through E_SM1 to E_SM4, then
    // straight to E_GAT1 past the CB_EN_GAT checkbox. The two dots after "1" leave E_GAT4 holding
    // "1" and keeping the focus.
    QCOMPARE(w.values().BACnet_Master_SM3, QStringLiteral("255"));
    QCOMPARE(control<QLineEdit>(&w, "E_SM4")->text(), QStringLiteral("0"));
    QCOMPARE(control<QLineEdit>(&w, "E_GAT1")->text(), QStringLiteral("10"));
    QCOMPARE(control<QLineEdit>(&w, "E_GAT4")->text(), QStringLiteral("1"));
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(&w, "E_GAT4"));

    // Outside the octet fields the dot is an ordinary character.
    control<QLineEdit>(&w, "E_PORT")->setFocus();
    control<QLineEdit>(&w, "E_PORT")->selectAll();
    QTest::keyClicks(nullptr, QStringLiteral("4.7"));
    QCOMPARE(control<QLineEdit>(&w, "E_PORT")->text(), QStringLiteral("4.7"));
}

void TstUParGen::deviceNamesLowerCaseAndShort()
{
    Project p;
    TFParGen w(p.g);
    QVERIFY(w.FormShow());
    for (QLineEdit *e : {control<QLineEdit>(&w, "E_BACnet_Name_Station"), control<QLineEdit>(&w, "E_BACnet_Ser_Name_Station")}) {
        e->clear();
        QTest::keyClicks(e, QStringLiteral("Hall-A East WING 2"));
        // "Hall-A East WING 2" is lower-cased and cut to its first 15 characters, "hall-a east
        // win". Both name fields follow the same rule, and typing counts as an edit.
        QCOMPARE(e->text(), QStringLiteral("hall-a east win"));
    }
    QVERIFY(w.Is_Change);
}

void TstUParGen::cancelAndCloseBox()
{
    RecordingDialogs rec;
    Project p;
    TFParGen w(p.g);

    // Only opened: Cancel closes without a question.
    QVERIFY(w.FormShow());
    w.show();
    control<QPushButton>(&w, "Btn_Cancel")->click();
    QVERIFY(rec.questions.isEmpty());
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));

    // After an edit it asks; No keeps the window, Yes closes it; nothing is written.
    QVERIFY(w.FormShow());
    w.show();
    QTest::keyClicks(control<QLineEdit>(&w, "E_DMX_Num_Channel"), QStringLiteral("0"));
    // Answers are used in order: No to the first question, Yes to the second.
    rec.answers = {false, true};
    control<QPushButton>(&w, "Btn_Cancel")->click();
    QCOMPARE(rec.questions, QStringList{p.g.lang(443)});
    QVERIFY(w.isVisible());
    control<QPushButton>(&w, "Btn_Cancel")->click();
    QCOMPARE(rec.questions.size(), 2);
    QVERIFY(!w.isVisible());
    QVERIFY(!QFile::exists(p.path()));

    // Escape is the Cancel button: it asks first, too.
    QVERIFY(w.FormShow());
    w.show();
    control<QLineEdit>(&w, "E_PORT")->setText(QStringLiteral("1"));
    rec.answers = {false};
    // The key goes to the window, and the Cancel path asks the same question. With the answer No,
    // the window stays open.
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(rec.questions.size(), 3);
    QVERIFY(w.isVisible());
    // The third question is dropped so that the count of 2 below shows the close box asked
    // nothing.
    rec.questions.removeLast();
    w.hide();

    // The close box closes without a question, even after an edit.
    QVERIFY(w.FormShow());
    w.show();
    control<QCheckBox>(&w, "CB_EN_GAT")->click();
    QVERIFY(w.Is_Change);
    // close() returns true, so the window really closed even though CB_EN_GAT was edited.
    QVERIFY(w.close());
    QCOMPARE(rec.questions.size(), 2);
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(!QFile::exists(p.path()));
}

void TstUParGen::damagedFileIsNeverEdited_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("not well-formed") << false;
    QTest::newRow("a folder in its place") << true;
}

void TstUParGen::damagedFileIsNeverEdited()
{
    QFETCH(bool, folder);
    RecordingDialogs rec;
    Project p;
    if (folder)
        QVERIFY(QDir().mkdir(p.path()));
    else
        p.install("malformed.xml");
    // Kept to prove below that the damaged entry is left exactly as it was.
    const QByteArray before = readAll(p.path());

    TFParGen w(p.g);
    // exec returns Rejected without leaving the window open after the single load error. The error
    // names the file and, for the malformed text, the line where parsing failed.
    QCOMPARE(w.exec(), int(QDialog::Rejected));
    QVERIFY(!w.isVisible());
    QCOMPARE(rec.errors.size(), 1);
    QVERIFY2(rec.errors.first().contains(QStringLiteral("ParGen.xml")), qPrintable(rec.errors.first()));
    if (!folder)
        QVERIFY2(rec.errors.first().contains(QStringLiteral("line 2")), qPrintable(rec.errors.first()));

    // Even a stray OK writes nothing over it.
    w.Btn_OKClick();
    QCOMPARE(readAll(p.path()), before);
    QCOMPARE(QFileInfo(p.path()).isDir(), folder);
}

// octets("E_IP") gives E_IP1, E_IP2, E_IP3 and E_IP4.
static QStringList octets(const char *prefix)
{
    QStringList names;
    for (int i = 1; i <= 4; ++i)
        names << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i);
    return names;
}

void TstUParGen::tabOrder_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("collapse");    // a group's collapse button pressed first; empty: none
    QTest::addColumn<QStringList>("chain");   // from the first control, Tab after Tab

    const QStringList type{"Btn_BACnet_Type_Collapse", "CB_BACnet_Type"};
    const QStringList address = QStringList{"Btn_BACnet_IP_Collapse"} + octets("E_IP") + octets("E_SM")
                              + QStringList{"CB_EN_GAT"} + octets("E_GAT");
    const QStringList dmx{"Btn_DMX_Collapse", "CB_DMX_DMX", "E_DMX_Num_Channel"};
    const QStringList buttons{"Btn_OK", "Btn_Cancel"};
    const QStringList serial{"Btn_BACnet_Ser_Collapse", "CB_BACnet_Ser_Baud", "CB_BACnet_Ser_Parity",
                             "E_BACnet_Ser_Name_Station", "E_BACnet_Ser_ID", "E_BACnet_Ser_MaxMaster",
                             "E_BACnet_Ser_MaxInfoFrames", "E_BACnetSer_Dev_Ide"};
    const QStringList ipRows{"E_PORT", "E_BACnet_Name_Station", "E_BACnet_Dev_Ide", "E_BACnet_TO_Poll"};

    // In the BACnet/IP order, the Ethernet address rows come before the port and the station rows,
    // then DMX and the two buttons.
    QTest::newRow("BACnet/IP") << 0 << "" << type + address + ipRows + dmx + buttons;
    // The polling row lies under the Ethernet box's lower edge: out of sight, out of the chain.
    QTest::newRow("MS/TP") << 1 << "" << type + serial + address + dmx + buttons;
    // A collapsed box leaves only its expand button in the chain, in place of its controls.
    QTest::newRow("MS/TP, DMX collapsed") << 1 << "Btn_DMX_Collapse"
                                          << type + serial + address + QStringList{"Btn_DMX_Expande"} + buttons;
    // Collapsing the address box also removes the BACnet/IP rows below it from the chain.
    QTest::newRow("BACnet/IP, address collapsed")
        << 0 << "Btn_BACnet_IP_Collapse" << type + QStringList{"Btn_BACnet_IP_Expande"} + dmx + buttons;
}

void TstUParGen::tabOrder()
{
    QFETCH(int, type);
    QFETCH(QString, collapse);
    QFETCH(QStringList, chain);
    Project p;
    TFParGen w(p.g);
    QVERIFY(w.FormShow());
    control<QComboBox>(&w, "CB_BACnet_Type")->setCurrentIndex(type);
    if (!collapse.isEmpty())
        control<QPushButton>(&w, collapse)->click();
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The focus starts on the chain's first control; the window is already active, so the focus
    // takes effect at once.
    control<QWidget>(&w, chain.first())->setFocus(Qt::TabFocusReason);
    QStringList walked{QApplication::focusWidget()->objectName()};
    // chain.size() presses of Tab visit every other control once and then return to the first.
    for (qsizetype i = 1; i <= chain.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walked, chain + QStringList{chain.first()});   // and round again
}

void TstUParGen::groupBoxesUseTheWindowFont_data()
{
    QTest::addColumn<int>("screenHeight");
    QTest::newRow("fits") << 1000;
    QTest::newRow("scrolls") << 600;
}

void TstUParGen::groupBoxesUseTheWindowFont()
{
    QFETCH(int, screenHeight);
    availableArea() = [screenHeight](const QWidget *) { return QRect(0, 0, 1600, screenHeight); };
    // QCOMPARE and QVERIFY return from the test on failure, so the guard puts the 1600 by 1000
    // screen back for the next tests even then.
    const auto restore = qScopeGuard([] { availableArea() = [](const QWidget *) { return QRect(0, 0, 1600, 1000); }; });
    Project p;
    TFParGen w(p.g);
    QVERIFY(w.FormShow());
    // MS/TP is 757 high, so the 600-pixel screen row forces the scroll area.
    control<QComboBox>(&w, "CB_BACnet_Type")->setCurrentIndex(1);
    w.show();
    const QFont windowFont = w.font();
    QCOMPARE(windowFont.pointSize(), 8);
    int checked = 0;
    for (QGroupBox *box : w.findChildren<QGroupBox *>()) {
        // QFontInfo gives the font actually used, not just the one requested.
        QCOMPARE(QFontInfo(box->font()).pointSize(), 8);
        for (QWidget *inside : box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (qobject_cast<QPushButton *>(inside))
                continue;   // the corner glyphs are drawn small on purpose
            QVERIFY2(inside->font().pointSize() == 8 && inside->font().family() == windowFont.family(),
                     qPrintable(inside->objectName() + QStringLiteral(": ") + inside->font().toString()));
            ++checked;
        }
    }
    // Guards against the loop checking nothing, for example if wrapping the window in a scroll
    // area hid the boxes from findChildren.
    QVERIFY(checked > 40);
    // The window is wrapped only when the 757-pixel MS/TP layout is taller than the screen.
    QCOMPARE(w.findChild<QScrollArea *>() != nullptr, screenHeight < 757);
    for (const char *button : {"Btn_OK", "Btn_Cancel"})
        QCOMPARE(control<QPushButton>(&w, button)->font(), windowFont);
}

void TstUParGen::scrollsWhenTallerThanTheScreen_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("scrolls");
    QTest::addColumn<QString>("collapse");    // pressed once shown; empty: none
    QTest::addColumn<bool>("scrollsAfter");

    // 683 < 757, so MS/TP has to scroll. The same 757 exceeds 728 in the collapsed-serial row, but
    // collapsing the 283-pixel box to 26 saves 257 pixels and leaves 500, which fits.
    QTest::newRow("MS/TP, 150 % of a 1024 screen") << 1 << QSize(1280, 683) << true << "" << true;
    QTest::newRow("MS/TP, large screen") << 1 << QSize(1600, 1000) << false << "" << false;
    QTest::newRow("BACnet/IP fits 768") << 0 << QSize(1024, 728) << false << "" << false;
    QTest::newRow("MS/TP fits once the serial box is collapsed")
        << 1 << QSize(1024, 728) << true << "Btn_BACnet_Ser_Collapse" << false;
    // 280 is narrower than the 312-wide window, so width alone forces scrolling.
    QTest::newRow("narrow screen") << 0 << QSize(280, 1000) << true << "" << true;
}

void TstUParGen::scrollsWhenTallerThanTheScreen()
{
    QFETCH(int, type);
    QFETCH(QSize, screen);
    QFETCH(bool, scrolls);
    QFETCH(QString, collapse);
    QFETCH(bool, scrollsAfter);
    availableArea() = [screen](const QWidget *) { return QRect(QPoint(0, 0), screen); };
    const auto restore = qScopeGuard([] { availableArea() = [](const QWidget *) { return QRect(0, 0, 1600, 1000); }; });

    Project p;
    TFParGen w(p.g);
    QVERIFY(w.FormShow());
    control<QComboBox>(&w, "CB_BACnet_Type")->setCurrentIndex(type);
    w.show();
    // A failing QCOMPARE inside the lambda returns only from the lambda, but the test is still
    // marked as failed.
    const auto check = [&](bool wrapped) {
        auto *scroll = w.findChild<QScrollArea *>(QStringLiteral("ScrollArea"));
        QCOMPARE(scroll != nullptr, wrapped);
        // Wrapped or not, the window never exceeds the screen area.
        QVERIFY(w.width() <= screen.width() && w.height() <= screen.height());
        auto *ok = control<QPushButton>(&w, "Btn_OK");
        const int clientHeight = ok->y() + 41;   // the buttons sit 41 above the client area's end
        if (!wrapped) {
            QCOMPARE(w.size(), QSize(312, clientHeight));
            // Unwrapped, OK is a direct child of the window, so no scroll area sits in between.
            QCOMPARE(ok->parentWidget(), &w);
            return;
        }
        // Nothing inside moves; OK and Cancel are reached by scrolling.
        QCOMPARE(scroll->widget()->size(), QSize(312, clientHeight));
        // Inside the scroll area, OK keeps the position it would have unwrapped.
        QCOMPARE(ok->geometry(), QRect(71, clientHeight - 41, 112, 28));
        // Scrolls until OK is inside the viewport; the check that follows maps OK's rectangle into
        // viewport coordinates.
        scroll->ensureWidgetVisible(ok);
        const QRect shown(ok->mapTo(scroll->viewport(), QPoint(0, 0)), ok->size());
        QVERIFY(scroll->viewport()->rect().contains(shown));
    };
    check(scrolls);
    if (!collapse.isEmpty()) {
        control<QPushButton>(&w, collapse)->click();
        check(scrollsAfter);
    }
    // Tab still reaches the controls, in the same order, through the scroll area.
    control<QWidget>(&w, "CB_BACnet_Type")->setFocus(Qt::TabFocusReason);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // After the type combo, Tab reaches the first box below it: the address collapse button for
    // BACnet/IP, or the serial one for MS/TP. When that box was collapsed, the expand button takes
    // its place, and its name is made by replacing "Collapse" with "Expande".
    const QString second = QString::fromLatin1(type == 0 ? "Btn_BACnet_IP_Collapse" : "Btn_BACnet_Ser_Collapse");
    QCOMPARE(QApplication::focusWidget()->objectName(),
             collapse.isEmpty() ? second : QString(collapse).replace(QStringLiteral("Collapse"), QStringLiteral("Expande")));
}

QTEST_MAIN(TstUParGen)
#include "tst_upargen.moc"
