// The update window: layout, address prefill and entry, the ping run with a scripted pinger and a
// real one on the loopback address, the way to page 2, and the road from bank files to the flasher.

#include "Controls.h"
#include "FakePinger.h"
#include "TestDialogs.h"
#include "TestFiles.h"
#include "common/Globals.h"
#include "common/XmlFile.h"
#include "compiler/Compiler.h"
#include "update/UBootTCP.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>

using namespace rv318;

namespace {

// These are scripted echo outcomes: a reply carrying 72 bytes, a reply carrying none, and no reply
// at all. pingRun combines them to see which sequences count as found.
EchoResult withData() { return ScriptedEcho::reply(EchoResult::Replied, 72); }
EchoResult empty() { return ScriptedEcho::reply(EchoResult::Replied, 0); }
EchoResult none() { return ScriptedEcho::reply(EchoResult::NoReply, 0); }

// Looks up an address field E_IP1 to E_IP4 by object name; n is 1-based.
QLineEdit *octet(const TFBootTCP &w, int n) { return control<QLineEdit>(&w, QStringLiteral("E_IP%1").arg(n)); }

// isVisible() is true only when the widget and all its ancestors are shown, which tells which
// page's controls are on screen.
bool shown(const TFBootTCP &w, const char *name) { return control<QWidget>(&w, name)->isVisible(); }

// QStringList::value returns an empty string past the end, so a shorter list blanks the remaining
// fields.
void setAddress(TFBootTCP &w, const QStringList &parts)
{
    octet(w, 1)->setText(parts.value(0));
    octet(w, 2)->setText(parts.value(1));
    octet(w, 3)->setText(parts.value(2));
    octet(w, 4)->setText(parts.value(3));
}

QStringList fields(const TFBootTCP &w)
{
    return {octet(w, 1)->text(), octet(w, 2)->text(), octet(w, 3)->text(), octet(w, 4)->text()};
}

// Page 2 shows the option boxes and the update button and hides the address fields, Next and
// Cancel. onPage1 checks the reverse.
bool onPage2(const TFBootTCP &w)
{
    return shown(w, "CB_Firmware") && shown(w, "Btn_Update") && !shown(w, "Btn_Next") && !shown(w, "E_IP1") &&
           !shown(w, "Btn_Cancel");
}

bool onPage1(const TFBootTCP &w)
{
    return shown(w, "E_IP1") && shown(w, "Btn_Next") && shown(w, "Btn_Ping") && !shown(w, "CB_Firmware") &&
           !shown(w, "Btn_Update");
}

// Returns -1 when the log cannot be opened, which never equals an expected count.
int operationLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    int n = 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("Operation "))
            ++n;
    return n;
}

} // namespace

class TstBootTCP : public QObject {
    Q_OBJECT
private slots:
    void init();
    void layout();
    void prefill_data();
    void prefill();
    void dotMovesToNextField();
    void pingRun_data();
    void pingRun();
    void noPermissionTellsHow();
    void unusableAddressSendsNothing_data();
    void unusableAddressSendsNothing();
    void busyDuringRun();
    void realPingLoopback();
    void nextRefusedBeforeFound();
    void nextAndReopen();
    void endToEnd_data();
    void endToEnd();
    void toldBeforeAndAfter_data();
    void toldBeforeAndAfter();

private:
    // A workspace with the firmware image (when `firmware`) and the example configuration,
    // compiled into its bank files; without `accessFile` its access tables are empty.
    void compiledWorkspace(bool firmware, bool accessFile, bool banks = true);
    std::unique_ptr<QTemporaryDir> m_dir;
    Globals m_g;
};

void TstBootTCP::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Globals is reset each test so that Last_IP_Address and paths do not leak between cases. The
    // job, log and flasher copies are later looked for in Exe_Dir.
    m_g = Globals{};
    m_g.setExeDir(QDir::toNativeSeparators(m_dir->path()));
}

void TstBootTCP::layout()
{
    TFBootTCP w(m_g);
    w.show();
    // Geometry and texts are checked after show(), against the fixed window size.
    QCOMPARE(w.size(), QSize(350, 233));
    QCOMPARE(w.windowTitle(), QStringLiteral("Update Firmware from Etherner (UDP)"));
    QCOMPARE(control<QLabel>(&w, "L_SW_Code")->text(), QStringLiteral("RV318-K205"));
    QCOMPARE(control<QLabel>(&w, "L_IP_Address")->text(), QStringLiteral("Insert the IP Address of  NX318-K205"));
    // These are the expected positions of page 1 controls within their parents. Each control must
    // also be visible.
    const QList<QPair<const char *, QPoint>> page1 = {
        {"L_IP_Address", {16, 75}}, {"E_IP1", {35, 97}},    {"E_IP2", {91, 97}},   {"E_IP3", {147, 97}},
        {"E_IP4", {203, 97}},       {"Label2", {83, 105}},  {"Label3", {139, 105}}, {"Label4", {195, 105}},
        {"L_Ping", {16, 136}},      {"Btn_Ping", {35, 155}}, {"LPing", {151, 163}}};
    for (const auto &[name, pos] : page1) {
        QWidget *widget = control<QWidget>(&w, name);
        QVERIFY2(widget->isVisible(), qPrintable(widget->objectName()));
        QCOMPARE(widget->pos(), pos);
    }
    QCOMPARE(control<QLineEdit>(&w, "E_IP1")->width(), 41);
    QVERIFY(control<QLabel>(&w, "LPing")->text().isEmpty());
    QVERIFY(onPage1(w));
    // The page 2 boxes are hidden at this point, but their positions and their checked default are
    // still checked.
    const QList<QPair<const char *, QPoint>> boxes = {
        {"CB_Firmware", {36, 96}}, {"CB_Read_Firm", {56, 119}}, {"CB_Conf", {36, 142}}, {"CB_Read_Conf", {56, 165}}};
    for (const auto &[name, pos] : boxes) {
        QCheckBox *box = control<QCheckBox>(&w, name);
        QCOMPARE(box->pos(), pos);
        QVERIFY(box->isChecked());
    }
    QCOMPARE(control<QLabel>(&w, "L_Options")->pos(), QPoint(16, 75));
    QCOMPARE(control<QCheckBox>(&w, "CB_Read_Conf")->text(), QStringLiteral("Read Configuration when finish"));
    QCOMPARE(control<QPushButton>(&w, "Btn_Update")->text(), QStringLiteral("Execute update firmware"));
}

void TstBootTCP::prefill_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("expected");
    const QStringList kept{"7", "7", "7", "7"};
    QTest::newRow("valid") << "192.168.2.205" << QStringList{"192", "168", "2", "205"};
    QTest::newRow("blanks trimmed") << "10 . 0 . 0 . 1" << QStringList{"10", "0", "0", "1"};
    // Any last address that is not four numeric parts from 0 to 255 leaves the fields as they
    // were, which the preset 7s make visible.
    QTest::newRow("three parts") << "192.168.2" << kept;
    QTest::newRow("256") << "192.168.2.256" << kept;
    QTest::newRow("letters") << "a.b.c.d" << kept;
    QTest::newRow("empty") << "" << kept;
    QTest::newRow("five parts") << "1.2.3.4.5" << kept;
}

void TstBootTCP::prefill()
{
    QFETCH(QString, last);
    QFETCH(QStringList, expected);
    m_g.Last_IP_Address = last;
    TFBootTCP w(m_g);
    // The fields are set after construction and before show(). The valid rows still end with the
    // parsed parts, so the prefill must happen when the window is shown.
    setAddress(w, {"7", "7", "7", "7"});
    w.show();
    QCOMPARE(fields(w), expected);
}

void TstBootTCP::dotMovesToNextField()
{
    TFBootTCP w(m_g);
    w.show();
    // Key clicks go to QApplication::focusWidget(), which is only reliable once the window is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    control<QLineEdit>(&w, "E_IP1")->setFocus();
    control<QLineEdit>(&w, "E_IP1")->selectAll();
    // Each character goes to whichever field has focus. A dot typed in fields 1 to 3 moves focus
    // to the next field instead of being inserted.
    for (QChar c : QStringLiteral("192.168.2.5"))
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QCOMPARE(fields(w), (QStringList{"192", "168", "2", "5"}));
    // E_IP4 has no filter: a dot typed there stays.
    QTest::keyClick(control<QLineEdit>(&w, "E_IP4"), '.');
    QCOMPARE(control<QLineEdit>(&w, "E_IP4")->text(), QStringLiteral("5."));
}

void TstBootTCP::pingRun_data()
{
    QTest::addColumn<QList<EchoResult>>("script");
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");
    QTest::addColumn<int>("calls");   // -1: not checked
    // entry is the language index of the LPing text, compared through m_g.lang. minMs and maxMs
    // bound the time LbButton1Click takes: found rows end early, while not-found rows last about
    // the 1200 ms bound set below.
    QTest::newRow("answers every request") << QList<EchoResult>{withData()} << 2312 << true << 0 << 1000 << 2;
    QTest::newRow("no reply for the whole run") << QList<EchoResult>{none()} << 2313 << false << 1200 << 2500 << -1;
    // One reply with data followed by empty replies is not enough. The found rows end after the
    // second reply that carries data, whatever came between, as the call counts 2 and 3 show.
    QTest::newRow("data once, then empty replies")
        << QList<EchoResult>{withData(), empty()} << 2313 << false << 1200 << 2500 << -1;
    QTest::newRow("empty, then data twice")
        << QList<EchoResult>{empty(), withData(), withData()} << 2312 << true << 0 << 1500 << 3;
    QTest::newRow("data, silence, data") << QList<EchoResult>{withData(), none(), withData()} << 2312 << true << 0
                                         << 1500 << 3;
    // A failing pinger ends the run after one call, with its own message entry and no error
    // dialog.
    QTest::newRow("pinger fails") << QList<EchoResult>{ScriptedEcho::reply(EchoResult::Failed, 0)} << 2314 << false
                                  << 0 << 1000 << 1;
}

void TstBootTCP::pingRun()
{
    QFETCH(QList<EchoResult>, script);
    QFETCH(int, entry);
    QFETCH(bool, found);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);
    QFETCH(int, calls);
    RecordingDialogs rec;
    TFBootTCP w(m_g);
    QStringList hosts;
    // A delay of 0 makes each scripted echo return at once. Every host asked for is appended to
    // `hosts`.
    w.setEchoClient(std::make_unique<ScriptedEcho>(script, 0, &hosts));
    w.setPingRunBoundMs(1200);
    w.show();
    setAddress(w, {"192", "168", "2", "205"});
    QElapsedTimer t;
    t.start();
    // LbButton1Click returns only after the whole run, so `elapsed` measures the run.
    w.LbButton1Click();
    const qint64 elapsed = t.elapsed();
    QVERIFY2(elapsed >= minMs && elapsed <= maxMs, qPrintable(QString::number(elapsed)));
    QCOMPARE(control<QLabel>(&w, "LPing")->text(), m_g.lang(entry));
    QCOMPARE(w.Esegui_Ping, found);
    // The result text is green when the device is found and red otherwise.
    QCOMPARE(control<QLabel>(&w, "LPing")->palette().color(QPalette::WindowText), found ? QColor(0, 128, 0) : QColor(255, 0, 0));
    if (calls >= 0)
        QCOMPARE(hosts.size(), calls);
    for (const QString &host : hosts)
        QCOMPARE(host, QStringLiteral("192.168.2.205"));
    QVERIFY(rec.errors.isEmpty());
    // The ping button is enabled again once the run is over.
    QVERIFY(control<QPushButton>(&w, "Btn_Ping")->isEnabled());
}

void TstBootTCP::noPermissionTellsHow()
{
    RecordingDialogs rec;
    TFBootTCP w(m_g);
    w.setEchoClient(std::make_unique<ScriptedEcho>(QList<EchoResult>{ScriptedEcho::reply(EchoResult::NoPermission, 0)}));
    w.show();
    setAddress(w, {"127", "0", "0", "1"});
    w.LbButton1Click();
    QCOMPARE(control<QLabel>(&w, "LPing")->text(), QStringLiteral("Error!!! Check the Ip Address"));
    // Lacking permission gives exactly one error dialog. It names both the sysctl setting and the
    // capability, so the user can see how to allow pinging.
    QCOMPARE(rec.errors.size(), 1);
    QVERIFY(rec.errors.first().contains(QStringLiteral("net.ipv4.ping_group_range")));
    QVERIFY(rec.errors.first().contains(QStringLiteral("CAP_NET_RAW")));
}

void TstBootTCP::unusableAddressSendsNothing_data()
{
    QTest::addColumn<QStringList>("address");
    // Each bad text is tried in the first and in the last field: out of range, a letter, empty,
    // and a leading blank.
    for (const QString &bad : {QStringLiteral("999"), QStringLiteral("a"), QString(), QStringLiteral(" 1")}) {
        QTest::addRow("first field \"%s\"", qPrintable(bad)) << QStringList{bad, "0", "0", "1"};
        QTest::addRow("last field \"%s\"", qPrintable(bad)) << QStringList{"127", "0", "0", bad};
    }
    QTest::newRow("host name") << QStringList{"localhost", "", "", ""};
    QTest::newRow("dot inside a field") << QStringList{"127.0", "0", "1", ""};
    // All-zero and broadcast addresses are refused even though each part is a valid number.
    QTest::newRow("zero address") << QStringList{"0", "0", "0", "0"};
    QTest::newRow("broadcast") << QStringList{"255", "255", "255", "255"};
}

void TstBootTCP::unusableAddressSendsNothing()
{
    QFETCH(QStringList, address);
    RecordingDialogs rec;
    TFBootTCP w(m_g);
    QStringList hosts;
    w.setEchoClient(std::make_unique<ScriptedEcho>(QList<EchoResult>{withData()}, 0, &hosts));
    w.show();
    setAddress(w, address);
    w.LbButton1Click();
    QCOMPARE(control<QLabel>(&w, "LPing")->text(), QStringLiteral("Error!!! Check the Ip Address"));
    QVERIFY(!w.Esegui_Ping);
    // An empty `hosts` shows the address was refused before the echo client was called.
    QVERIFY(hosts.isEmpty());

    // The system pinger refuses the same texts on its own, before any socket is opened.
    const QString host = address.join(QLatin1Char('.'));
    const EchoResult r = makeSystemEchoClient()->echo(host, host.toUtf8(), 400);
    QCOMPARE(r.status, EchoResult::BadAddress);
}

void TstBootTCP::busyDuringRun()
{
    RecordingDialogs rec;
    TFBootTCP w(m_g);
    QStringList hosts;
    // Each echo takes 150 ms and never replies, under an 800 ms bound, so the run spans several
    // calls while the 300 ms timer fires in the middle of it.
    w.setEchoClient(std::make_unique<ScriptedEcho>(QList<EchoResult>{none()}, 150, &hosts));
    w.setPingRunBoundMs(800);
    w.show();
    setAddress(w, {"192", "168", "2", "205"});
    int ticks = 0;
    bool buttonDisabled = false;
    int callsBeforeSecondPress = -1, callsAfterSecondPress = -1;
    QTimer ticker;
    // The ticker counts timer events. At least 20 ticks at 20 ms need about 400 ms of a running
    // event loop, which shows the run does not block it.
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    // This fires mid-run. It records whether the button is disabled and the run is flagged, then
    // makes a second press and a reject, both of which must be ignored.
    QTimer::singleShot(300, [&] {
        buttonDisabled = !control<QPushButton>(&w, "Btn_Ping")->isEnabled() && w.pingRunning();
        callsBeforeSecondPress = hosts.size();
        w.LbButton1Click();   // a second press while the run is under way does nothing
        callsAfterSecondPress = hosts.size();
        w.reject();           // nor does closing
    });
    w.LbButton1Click();
    ticker.stop();
    QVERIFY(buttonDisabled);
    QCOMPARE(callsAfterSecondPress, callsBeforeSecondPress);
    QVERIFY(w.isVisible());
    QVERIFY2(ticks >= 20, qPrintable(QString::number(ticks)));   // the event loop ran throughout
    QCOMPARE(control<QLabel>(&w, "LPing")->text(), QStringLiteral("Device Not Found!"));
    QVERIFY(!w.pingRunning());
    QVERIFY(control<QPushButton>(&w, "Btn_Ping")->isEnabled());
}

void TstBootTCP::realPingLoopback()
{
    RecordingDialogs rec;
    TFBootTCP w(m_g);
    w.show();
    setAddress(w, {"127", "0", "0", "1"});
    QElapsedTimer t;
    t.start();
    w.LbButton1Click();
    // The only sign that ICMP is not permitted on this machine is an error dialog, so the test is
    // skipped rather than failed.
    if (!rec.errors.isEmpty())
        QSKIP(qPrintable(QStringLiteral("pinging is not permitted here: ") + rec.errors.first()));
    QCOMPARE(control<QLabel>(&w, "LPing")->text(), QStringLiteral("Device Found!"));
    QVERIFY(w.Esegui_Ping);
    // Loopback answers at once, so a found run ends well within a second.
    QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
}

void TstBootTCP::nextRefusedBeforeFound()
{
    RecordingDialogs rec;
    TFBootTCP w(m_g);
    w.setEchoClient(std::make_unique<ScriptedEcho>(QList<EchoResult>{none()}));
    w.setPingRunBoundMs(300);
    w.show();
    // Next before any successful ping is refused with an error, and the window stays on page 1.
    w.LbButton2Click();
    QCOMPARE(rec.errors, QStringList{"Device not found in network"});
    QVERIFY(onPage1(w));
    w.LbButton1Click();   // a ping that finds nothing does not open the way either
    w.LbButton2Click();
    QCOMPARE(rec.errors.size(), 2);
    QVERIFY(onPage1(w));
    // Last_IP_Address is only replaced on a successful Next, so it keeps its default.
    QCOMPARE(m_g.Last_IP_Address, Default_IP_Address);
}

void TstBootTCP::nextAndReopen()
{
    RecordingDialogs rec;
    m_g.Last_IP_Address = QStringLiteral("192.168.2.205");
    TFBootTCP w(m_g);
    w.setEchoClient(std::make_unique<ScriptedEcho>(QList<EchoResult>{withData()}));
    w.show();
    setAddress(w, {"10", "1", "2", "3"});
    w.LbButton1Click();
    QVERIFY(w.Esegui_Ping);
    w.LbButton2Click();
    QVERIFY(rec.errors.isEmpty());
    QVERIFY(onPage2(w));
    QCOMPARE(control<QPushButton>(&w, "Btn_Update")->x(), 16);
    QCOMPARE(m_g.Last_IP_Address, QStringLiteral("10.1.2.3"));

    control<QCheckBox>(&w, "CB_Firmware")->setChecked(false);
    control<QCheckBox>(&w, "CB_Read_Conf")->setChecked(false);
    // Rejecting hides the window. Showing it again returns to page 1 with the ping result cleared,
    // so Next is refused again, while the typed fields and the option boxes keep their values.
    w.reject();
    QVERIFY(!w.isVisible());
    w.show();
    QVERIFY(onPage1(w));
    QVERIFY(control<QLabel>(&w, "LPing")->text().isEmpty());
    QVERIFY(!w.Esegui_Ping);
    QCOMPARE(fields(w), (QStringList{"10", "1", "2", "3"}));
    w.LbButton2Click();
    QCOMPARE(rec.errors, QStringList{"Device not found in network"});
    // The check boxes keep the user's choice for the run.
    QVERIFY(!control<QCheckBox>(&w, "CB_Firmware")->isChecked());
    QVERIFY(control<QCheckBox>(&w, "CB_Read_Firm")->isChecked());
    QVERIFY(control<QCheckBox>(&w, "CB_Conf")->isChecked());
    QVERIFY(!control<QCheckBox>(&w, "CB_Read_Conf")->isChecked());
}

void TstBootTCP::compiledWorkspace(bool firmware, bool accessFile, bool banks)
{
    // The firmware image is 4096 bytes of one value, placed in Master_Dir only when `firmware` is
    // set.
    QVERIFY(QDir().mkpath(m_g.Master_Dir));
    if (firmware) {
        QFile image(m_g.Master_Dir + QDir::separator() + "sim318-K205.sim");
        QVERIFY(image.open(QIODevice::WriteOnly));
        image.write(QByteArray(4096, '\x11'));
    }
    m_g.Conf_Name = QStringLiteral("demo-ip");
    m_g.Conf_Path = QDir::toNativeSeparators(m_g.Projects_Dir + "/demo-ip");
    QVERIFY(QDir().mkpath(m_g.Conf_Path + "/bin"));
    const QString example = QStringLiteral(RV318_EXAMPLES_DIR "/demo-ip/");
    // Copies the example configuration files, leaving out BACnet_Master_Access.xml when
    // `accessFile` is false.
    for (const char *name : {"ParGen.xml", "BACnet_Master_Access.xml", "DMX_Default_Values.xml"})
        if (accessFile || qstrcmp(name, "BACnet_Master_Access.xml") != 0)
            QVERIFY(QFile::copy(example + name, m_g.Conf_Path + QDir::separator() + name));
    // Set_Files is called before m_g.files is handed to Compile_Project.
    m_g.Set_Files();
    if (banks) {
        Compiler compiler;
        const CompileResult compiled = compiler.Compile_Project(m_g.files);
        QVERIFY(compiled.ok && compiled.bankTypeValid());
        QVERIFY(compiler.Write_Banks(m_g.Conf_Path).ok);
        QCOMPARE(QFileInfo(m_g.Conf_Path + "/bin/bank1.bin").size(), 2560);
        // bank2.bin is empty exactly when the access file was left out, while bank1.bin is always
        // 2560 bytes.
        QCOMPARE(QFileInfo(m_g.Conf_Path + "/bin/bank2.bin").size() == 0, !accessFile);
    }
}

void TstBootTCP::endToEnd_data()
{
    QTest::addColumn<bool>("banksPresent");
    QTest::addColumn<bool>("flasherInWorkspace");
    QTest::addColumn<bool>("failure");   // the flasher refuses the job
    QTest::addColumn<QStringList>("told");   // what the closing message holds
    // A sound run's information message must hold the exit status, the log tail with the bank 1
    // line, and the job summary for the loopback address.
    const QStringList sound{"finished successfully (exit status 0)", "Last lines of its log", "bank1.bin, 2560 bytes",
                            "Job sound: 3 operation(s) for device 127.0.0.1"};
    QTest::newRow("compiled configuration") << true << true << false << sound;
    QTest::newRow("flasher beside the executable only") << true << false << false << sound;
    QTest::newRow("bank files missing") << false << true << true
                                        << QStringList{"failed with exit status 1", "bank2.bin is missing"};
}

void TstBootTCP::endToEnd()
{
    QFETCH(bool, banksPresent);
    QFETCH(bool, flasherInWorkspace);
    QFETCH(bool, failure);
    QFETCH(QStringList, told);
    RecordingDialogs rec;
    const QString flasher = QStringLiteral(RV318_BIN_DIR "/") + Flasher_File_Name;
    QVERIFY(QFileInfo::exists(flasher));

    compiledWorkspace(true, true, banksPresent);
    // A QVERIFY failing inside compiledWorkspace returns only from that helper, so the failure is
    // checked here before going on.
    if (QTest::currentTestFailed())
        return;
    // Without this copy the flasher is only in RV318_BIN_DIR, given through setFlasherDir. Both
    // rows succeed, so either location is searched.
    if (flasherInWorkspace)
        QVERIFY(QFile::copy(flasher, m_g.Exe_Dir + QDir::separator() + Flasher_File_Name));

    TFBootTCP w(m_g);
    w.setFlasherDir(QStringLiteral(RV318_BIN_DIR));
    w.setFlasherWaitBoundMs(30000);
    w.show();
    setAddress(w, {"127", "0", "0", "1"});
    // A real ping to loopback is needed to unlock page 2. The test is skipped when the environment
    // forbids it.
    w.LbButton1Click();
    if (!rec.errors.isEmpty())
        QSKIP("pinging is not permitted here");
    QCOMPARE(control<QLabel>(&w, "LPing")->text(), QStringLiteral("Device Found!"));
    w.LbButton2Click();
    QVERIFY(onPage2(w));
    QElapsedTimer t;
    t.start();
    // LbButton4Click writes the job, starts the flasher, and waits up to the 30 s bound.
    w.LbButton4Click();
    QVERIFY(t.elapsed() < 20000);   // the flasher ended; the wait did not run to its bound
    // Its exit status is told: an error when it refused the job, information when it was sound.
    QCOMPARE(rec.errors.size(), failure ? 1 : 0);
    QCOMPARE(rec.infos.size(), failure ? 0 : 1);
    const QString message = failure ? rec.errors.value(0) : rec.infos.value(0);
    for (const QString &part : told)
        QVERIFY2(message.contains(part), qPrintable(message));
    QVERIFY(onPage2(w));            // the window stays on page 2, usable

    pugi::xml_document job;
    // The job lists 3 operations even when the bank files are missing. The refusal comes from the
    // flasher, not from the window.
    QVERIFY(loadXmlFile(m_g.Exe_Dir + "/Ethernet_Update.xml", job).ok());
    const pugi::xml_node root = documentRoot(job);
    QCOMPARE(nodeText(root.child("IP_Address_Dev")), QStringLiteral("127.0.0.1"));
    int operations = 0;
    for (pugi::xml_node op = root.child("Operations").child("Operation"); op; op = op.next_sibling("Operation"))
        ++operations;
    QCOMPARE(operations, 3);

    const QString log = m_g.Exe_Dir + "/Ethernet_Update.log";
    QFile logFile(log);
    QVERIFY(logFile.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(logFile.readAll());
    if (banksPresent) {
        QCOMPARE(operationLines(log), 3);
        QVERIFY2(logged.contains(QStringLiteral("bank1.bin, 2560 bytes")), qPrintable(logged));
        QVERIFY(logged.contains(QStringLiteral("Job sound")));
    } else {
        // With the bank files missing, the log holds no operation lines and names the missing bank
        // 2.
        QCOMPARE(operationLines(log), 0);
        QVERIFY2(logged.contains(QStringLiteral("bank2.bin is missing")), qPrintable(logged));
    }
}

void TstBootTCP::toldBeforeAndAfter_data()
{
    QTest::addColumn<bool>("firmware");     // the firmware image is in MASTER
    QTest::addColumn<bool>("accessFile");   // the configuration has access tables
    QTest::addColumn<QString>("flasher");   // in the workspace: "stand-in", "failing", "slow" or "none"
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("asked");        // the empty access tables were asked about
    QTest::addColumn<bool>("ran");          // the job was written and the flasher started
    QTest::addColumn<QStringList>("error");   // what the error holds; empty: no error
    QTest::addColumn<QStringList>("info");    // what the information holds; empty: none
    const QStringList none;
    // "@master" and "@flasher" are placeholders that `holds` replaces with real paths before
    // searching.
    const QString image = QDir::toNativeSeparators("@master/sim318-K205.sim");
    // With the image missing, the error comes before any job is written (ran is false). It names
    // the image path and the "Firmware" option.
    QTest::newRow("firmware image missing")
        << false << true << "stand-in" << QList<bool>{} << false << false
        << QStringList{"firmware image is missing", image, "\"Firmware\""} << none;
    // The job is written but the flasher cannot start. The error names the path in noFlasherHere,
    // since the workspace has no copy.
    QTest::newRow("flasher missing") << true << true << "none" << QList<bool>{} << false << true
                                     << QStringList{"could not be started: the file does not exist", "@flasher"} << none;
    // The script exits with 3 after twelve steps. Only the last ten lines are shown, steps 03 to
    // 12, so step 02 must be absent.
    QTest::newRow("flasher fails") << true << true << "failing" << QList<bool>{} << false << true
                                   << QStringList{"failed with exit status 3", "step 03", "step 12"} << none;
    // With a 2 s bound, a flasher still running is reported as information that includes its
    // latest log line.
    QTest::newRow("flasher still running") << true << true << "slow" << QList<bool>{} << false << true << none
                                           << QStringList{"still running after 2 seconds", "transfer under way"};
    // Empty access tables prompt one question. Answering Yes runs the job, while answering No
    // writes no job and reports nothing.
    QTest::newRow("empty access tables, Yes") << true << false << "stand-in" << QList<bool>{true} << true << true
                                              << none << QStringList{"finished successfully", "Job sound"};
    QTest::newRow("empty access tables, No") << true << false << "stand-in" << QList<bool>{false} << true << false
                                             << none << none;
}

void TstBootTCP::toldBeforeAndAfter()
{
    QFETCH(bool, firmware);
    QFETCH(bool, accessFile);
    QFETCH(QString, flasher);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, asked);
    QFETCH(bool, ran);
    QFETCH(QStringList, error);
    QFETCH(QStringList, info);
    RecordingDialogs rec;
    rec.answers = answers;
    compiledWorkspace(firmware, accessFile);
    if (QTest::currentTestFailed())
        return;
    const QString workspaceFlasher = m_g.Exe_Dir + QDir::separator() + Flasher_File_Name;
    if (flasher == QStringLiteral("stand-in")) {
        QVERIFY(QFile::copy(QStringLiteral(RV318_BIN_DIR "/") + Flasher_File_Name, workspaceFlasher));
    } else if (flasher == QStringLiteral("failing")) {
        // A flasher that logs twelve steps after an earlier run's line, then gives up.
        writeFile(m_g.Exe_Dir + "/Ethernet_Update.log", "an earlier run\n");
        writeFile(workspaceFlasher, "#!/bin/sh\nfor i in 01 02 03 04 05 06 07 08 09 10 11 12; do\n"
                                    "  echo \"step $i\" >> Ethernet_Update.log\ndone\nexit 3\n");
    } else if (flasher == QStringLiteral("slow")) {
        // The script records its own pid and then execs sleep, so that pid is the sleeping process
        // the test ends below.
        writeFile(workspaceFlasher, "#!/bin/sh\necho \"transfer under way\" >> Ethernet_Update.log\n"
                                    "echo $$ > flasher.pid\nexec sleep 30\n");
    }
    if (flasher == QStringLiteral("failing") || flasher == QStringLiteral("slow"))
        QVERIFY(QFile::setPermissions(workspaceFlasher, QFile::permissions(workspaceFlasher) | QFile::ExeOwner));
    // Pointing setFlasherDir at an empty folder ensures only the workspace copy can be found.
    QTemporaryDir noFlasherHere;   // the folder of the running executable, without a flasher

    TFBootTCP w(m_g);
    w.setFlasherDir(noFlasherHere.path());
    w.setFlasherWaitBoundMs(flasher == QStringLiteral("slow") ? 2000 : 30000);
    w.show();
    setAddress(w, {"127", "0", "0", "1"});
    w.LbButton4Click();
    if (flasher == QStringLiteral("slow")) {   // it was left running: end it here
        const QString pidFile = m_g.Exe_Dir + "/flasher.pid";
        QTRY_VERIFY(QFileInfo(pidFile).size() > 0);
        const qint64 pid = readAll(pidFile).trimmed().toLongLong();
        QVERIFY(pid > 0);
        // Signal 0 only checks existence. Success shows the flasher was left running after
        // LbButton4Click returned, and SIGTERM then ends it.
        QCOMPARE(::kill(pid_t(pid), 0), 0);
        ::kill(pid_t(pid), SIGTERM);
    }

    QCOMPARE(rec.questions.size(), asked ? 1 : 0);
    if (asked)
        QVERIFY2(rec.questions.first().contains(QStringLiteral("no BACnet object")), qPrintable(rec.questions.first()));
    QCOMPARE(QFileInfo::exists(m_g.Exe_Dir + "/Ethernet_Update.xml"), ran);
    QCOMPARE(rec.errors.size(), error.isEmpty() ? 0 : 1);
    QCOMPARE(rec.infos.size(), info.isEmpty() ? 0 : 1);
    // Replaces the placeholders in each expected part, then requires the message to contain it.
    const auto holds = [&](const QString &message, const QStringList &parts) {
        for (QString part : parts) {
            part.replace(QStringLiteral("@master"), m_g.Master_Dir);
            part.replace(QStringLiteral("@flasher"),
                         QDir::toNativeSeparators(noFlasherHere.path() + "/" + Flasher_File_Name));
            QVERIFY2(message.contains(part), qPrintable(part + QStringLiteral(" not in: ") + message));
        }
    };
    if (!error.isEmpty())
        holds(rec.errors.first(), error);
    if (!info.isEmpty())
        holds(rec.infos.first(), info);
    if (flasher == QStringLiteral("failing")) {
        // Only the last ten lines of what this run wrote.
        QVERIFY(!rec.errors.first().contains(QStringLiteral("step 02")));
        QVERIFY(!rec.errors.first().contains(QStringLiteral("an earlier run")));
    }
    // LbButton4Click was called directly from page 1, and none of the rows changes the page.
    QVERIFY(onPage1(w));   // nothing moved the window on
}

QTEST_MAIN(TstBootTCP)
#include "tst_boottcp.moc"
