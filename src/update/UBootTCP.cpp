/*
 * The device update dialog, which works as two pages drawn over the same area of one window. Page
 * one holds the four address fields and the ping, and page two holds the option check boxes and
 * the update button. FormShow resets the window to page one on each opening. The ping sets
 * Esegui_Ping, and LbButton2Click needs it set before it switches pages and stores the address in
 * Globals. LbButton4Click checks the images, writes the job file, starts the flasher and reports
 * what it did. While a ping runs, m_pinging stops a second ping, Cancel and closing the window.
 */
#include "UBootTCP.h"

#include "IpText.h"
#include "common/LangEntries.h"
#include "common/Globals.h"
#include "update/FlasherReport.h"
#include "update/StartProgram.h"
#include "compiler/BankFiles.h"
#include "common/Dialogs.h"
#include "common/LangAdded.h"
#include "common/TextRules.h"
#include "common/WindowLook.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rv318 {

namespace {

// Colour of the ping result text: the found colour for a device that answered, the other for every
// other outcome.
const QColor Found_Colour(0, 128, 0);
const QColor Not_Found_Colour(255, 0, 0);

// One address octet field, placed on the shared field row at x `left` and starting with the text
// "0".
QLineEdit *makeOctetField(QWidget *parent, const char *name, int left)
{
    auto *edit = new QLineEdit(QStringLiteral("0"), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(left, 97, 41, 21);
    return edit;
}

QLabel *makeDot(QWidget *parent, const char *name, int left)
{
    QLabel *label = makeLabel(parent, left, 105, QStringLiteral("."));
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Every option box starts checked, so a fresh window selects all operations, like the defaults of
// UpdateJob.
QCheckBox *makeCheckBox(QWidget *parent, const char *name, int left, int top)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->move(left, top);
    box->setChecked(true);
    return box;
}

} // namespace

// Both pages are built here: L_Options sits where L_IP_Address sits, and Btn_Update takes Cancel's
// place in P_Button, hidden until page two. The echo client can be swapped later through
// setEchoClient.
TFBootTCP::TFBootTCP(Globals &g, QWidget *parent) : QDialog(parent), m_g(g), m_echo(makeSystemEchoClient())
{
    setObjectName(QStringLiteral("TFBootTCP"));
    applyWindowLook(this);
    const TitlePanel title = makeTitlePanel(this, 350);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    setLabelText(L_SW_Code, Product_Code);

    L_IP_Address = makeLabel(this, 16, 75);
    L_IP_Address->setObjectName(QStringLiteral("L_IP_Address"));
    E_IP1 = makeOctetField(this, "E_IP1", 35);
    E_IP2 = makeOctetField(this, "E_IP2", 91);
    E_IP3 = makeOctetField(this, "E_IP3", 147);
    E_IP4 = makeOctetField(this, "E_IP4", 203);
    Label2 = makeDot(this, "Label2", 83);
    Label3 = makeDot(this, "Label3", 139);
    Label4 = makeDot(this, "Label4", 195);
    // The fourth field has no following field, so a dot typed there is left to the field itself.
    for (QLineEdit *edit : {E_IP1, E_IP2, E_IP3})
        edit->installEventFilter(this);
    L_Ping = makeLabel(this, 16, 136);
    L_Ping->setObjectName(QStringLiteral("L_Ping"));
    Btn_Ping = makeFlatButton(this, QRect(35, 155, 97, 25));
    Btn_Ping->setObjectName(QStringLiteral("Btn_Ping"));
    LPing = new QLabel(this);
    LPing->setObjectName(QStringLiteral("LPing"));
    LPing->setGeometry(151, 163, 190, 16);

    L_Options = makeLabel(this, 16, 75);
    L_Options->setObjectName(QStringLiteral("L_Options"));
    CB_Firmware = makeCheckBox(this, "CB_Firmware", 36, 96);
    CB_Read_Firm = makeCheckBox(this, "CB_Read_Firm", 56, 119);
    CB_Conf = makeCheckBox(this, "CB_Conf", 36, 142);
    CB_Read_Conf = makeCheckBox(this, "CB_Read_Conf", 56, 165);

    P_Button = new QWidget(this);
    P_Button->setObjectName(QStringLiteral("P_Button"));
    P_Button->setGeometry(0, 192, 350, 41);
    Btn_Cancel = makeFlatButton(P_Button, QRect(16, 8, 81, 25));
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Next = makeFlatButton(P_Button, QRect(253, 8, 81, 25));
    Btn_Next->setObjectName(QStringLiteral("Btn_Next"));
    Btn_Update = makeFlatButton(P_Button, QRect(16, 8, 170, 25));
    Btn_Update->setObjectName(QStringLiteral("Btn_Update"));
    Btn_Update->hide();

    connect(Btn_Ping, &QPushButton::clicked, this, &TFBootTCP::LbButton1Click);
    connect(Btn_Next, &QPushButton::clicked, this, &TFBootTCP::LbButton2Click);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBootTCP::LbButton4Click);
    // Cancel goes through reject, so a running ping can refuse it.
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFBootTCP::reject);

    setFixedClientSize(this, 350, 233);
    Set_Lang();
}

TFBootTCP::~TFBootTCP() = default;

// Takes every text from m_g.lang. It can be called again to refresh the texts after the
// constructor's first call.
void TFBootTCP::Set_Lang()
{
    setWindowTitle(m_g.lang(2300));
    setLabelText(L_SW_Desc, m_g.lang(2300));
    setLabelText(L_Ping, m_g.lang(2302));
    Btn_Ping->setText(m_g.lang(2303));
    Btn_Cancel->setText(m_g.lang(2304));
    Btn_Next->setText(m_g.lang(2305));
    setLabelText(L_Options, m_g.lang(2306));
    CB_Firmware->setText(m_g.lang(2307));
    CB_Read_Firm->setText(m_g.lang(2308));
    CB_Conf->setText(m_g.lang(2309));
    CB_Read_Conf->setText(m_g.lang(2310));
    // Sizes each box to its new text, so the clickable width follows the text's length in the
    // chosen language.
    for (QCheckBox *box : {CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf})
        box->adjustSize();
    Btn_Update->setText(m_g.lang(2311));
}

void TFBootTCP::setEchoClient(std::unique_ptr<EchoClient> client) { m_echo = std::move(client); }

void TFBootTCP::showEvent(QShowEvent *event)
{
    // Spontaneous show events (the window restored from the task bar) are not an opening.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

// Each opening shows page one again and clears the last result. It refills the fields only when
// Last_IP_Address is present and passes Valid_IP, and otherwise the fields keep their text.
// Clearing Esegui_Ping means Next needs a fresh ping after every opening.
void TFBootTCP::FormShow()
{
    for (QWidget *w : std::initializer_list<QWidget *>{L_IP_Address, E_IP1, E_IP2, E_IP3, E_IP4, Label2, Label3,
                                                        Label4, L_Ping, Btn_Ping, LPing, Btn_Cancel, Btn_Next})
        w->show();
    LPing->clear();
    for (QWidget *w : std::initializer_list<QWidget *>{L_Options, CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf,
                                                        Btn_Update})
        w->hide();
    QString ip1, ip2, ip3, ip4;
    if (!m_g.Last_IP_Address.isEmpty() && Valid_IP(m_g.Last_IP_Address, ip1, ip2, ip3, ip4)) {
        E_IP1->setText(ip1);
        E_IP2->setText(ip2);
        E_IP3->setText(ip3);
        E_IP4->setText(ip4);
    }
    setLabelText(L_IP_Address, m_g.lang(lang_entry::Device_Address_Label) + QStringLiteral(" NX318-K205"));
    Esegui_Ping = false;
}

// A "." typed in fields 1 to 3 moves the focus to the next field and selects its text. The key is
// consumed even when that field is hidden or disabled, so a dot never enters an octet.
bool TFBootTCP::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == QStringLiteral(".")) {
        QLineEdit *next = watched == E_IP1 ? E_IP2 : watched == E_IP2 ? E_IP3 : watched == E_IP3 ? E_IP4 : nullptr;
        if (next) {
            if (next->isVisible() && next->isEnabled()) {
                next->setFocus(Qt::OtherFocusReason);
                next->selectAll();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The fields are joined as typed, without any check: "192", "168", "", "10" gives "192.168..10".
QString TFBootTCP::hostText() const
{
    return E_IP1->text() + QLatin1Char('.') + E_IP2->text() + QLatin1Char('.') + E_IP3->text() + QLatin1Char('.') +
           E_IP4->text();
}

// Records only whether the last reply carried data: 0 or fewer bytes counts as Failed. What the
// window shows comes from showPingOutcome instead.
void TFBootTCP::PingReply(int bytesReceived) { ping_ = bytesReceived > 0 ? PingState::Replied : PingState::Failed; }

// The colour goes through the palette's WindowText role, which is the role a QLabel draws its text
// with.
void TFBootTCP::showPingResult(int entry, const QColor &colour)
{
    QPalette pal = LPing->palette();
    pal.setColor(QPalette::WindowText, colour);
    LPing->setPalette(pal);
    LPing->setText(m_g.lang(entry));
}

// wait.exec() keeps handling events, including clicks, so m_pinging turns away a second click
// while a ping runs.
void TFBootTCP::LbButton1Click()
{
    if (m_pinging)
        return;
    m_pinging = true;
    Btn_Ping->setEnabled(false);
    LPing->clear();

    Esegui_Ping = false;
    ping_ = PingState::NoReply;
    // The handler returns once the outcome is on show; the window keeps painting meanwhile.
    PingRun run(m_echo.get());
    run.setRunBoundMs(m_pingRunBoundMs);
    QEventLoop wait;
    connect(&run, &PingRun::replied, this, &TFBootTCP::PingReply);
    connect(&run, &PingRun::finished, &wait, &QEventLoop::quit);
    // Connected after quit, but it runs in the same emission, before the loop returns.
    connect(&run, &PingRun::finished, this, &TFBootTCP::showPingOutcome);
    run.start(hostText());
    wait.exec();
}

// Of the three outcomes, only Found opens the way to page two. The button is enabled again before
// the permission error is shown, and that error follows any outcome whose failure reports
// NoPermission.
void TFBootTCP::showPingOutcome(PingRun::Outcome outcome, const EchoResult &failure)
{
    if (outcome == PingRun::Outcome::Failed) {
        Esegui_Ping = false;
        showPingResult(lang_entry::Address_Not_Valid, Not_Found_Colour);
    } else if (outcome == PingRun::Outcome::Found) {
        Esegui_Ping = true;
        showPingResult(lang_entry::Device_Found, Found_Colour);
    } else {
        Esegui_Ping = false;
        showPingResult(lang_entry::Device_Not_Found, Not_Found_Colour);
    }
    m_pinging = false;
    Btn_Ping->setEnabled(true);
    if (failure.status == EchoResult::NoPermission)
        dialogs().error(this, m_g.lang(Msg_Ping_Permission));
}

// Next swaps the pages only after a successful ping. It stores the address so the next opening of
// the window restores it.
void TFBootTCP::LbButton2Click()
{
    if (!Esegui_Ping) {
        dialogs().error(this, m_g.lang(lang_entry::Device_Must_Answer));
        return;
    }
    for (QWidget *w : std::initializer_list<QWidget *>{L_IP_Address, E_IP1, E_IP2, E_IP3, E_IP4, Label2, Label3,
                                                        Label4, L_Ping, Btn_Ping, LPing, Btn_Cancel, Btn_Next})
        w->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{L_Options, CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf,
                                                        Btn_Update})
        w->show();
    Btn_Update->move(16, Btn_Update->y());
    m_g.Last_IP_Address = hostText();
}

// A snapshot of the fields and boxes as they are now, plus the folders taken from Globals.
UpdateJob TFBootTCP::currentJob() const
{
    UpdateJob job;
    job.IP_Address_Dev = hostText();
    job.Firmware = CB_Firmware->isChecked();
    job.Read_Firm = CB_Read_Firm->isChecked();
    job.Conf = CB_Conf->isChecked();
    job.Read_Conf = CB_Read_Conf->isChecked();
    job.Master_Dir = m_g.Master_Dir;
    job.Conf_Path = m_g.Conf_Path;
    return job;
}

bool TFBootTCP::Compile_XML_Parameter(QString *error)
{
    return rv318::Compile_XML_Parameter(currentJob(), joinPath(m_g.Exe_Dir, Job_File_Name), error);
}

// The checks run in this order: the firmware image is there, the bank pair is consistent (only
// when Conf is checked), an empty access image is confirmed, and the job file is written. Any of
// them can stop the update before the flasher starts.
void TFBootTCP::LbButton4Click()
{
    const UpdateJob job = currentJob();
    // What would certainly fail is said before anything is started.
    const QString firmware = missingFirmwareImage(job);
    if (!firmware.isEmpty()) {
        dialogs().error(this, m_g.lang(Msg_Firmware_Missing).arg(QDir::toNativeSeparators(firmware), CB_Firmware->text()));
        return;
    }
    // Images of two different compiles must never reach the device together.
    if (job.Conf) {
        const QString binDir = joinPath(m_g.Conf_Path, QStringLiteral("bin"));
        const QString problem =
            bankPairProblem(joinPath(binDir, Bank1_File_Name), joinPath(binDir, Bank2_File_Name));
        if (!problem.isEmpty()) {
            dialogs().error(this, problem);
            return;
        }
    }
    if (accessImageEmpty(job) && !dialogs().question(this, m_g.lang(Msg_Access_Empty)))
        return;
    // A job that cannot be written must not start the flasher on an older job left behind.
    QString error;
    if (!Compile_XML_Parameter(&error)) {
        dialogs().error(this, joinPath(m_g.Exe_Dir, Job_File_Name) + QStringLiteral(": ") + error);
        return;
    }
    // A folder set through setFlasherDir replaces the application's own folder.
    const QString appDir = m_flasherDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_flasherDir;
    const FlasherLaunch launch = flasherLaunch(m_g.Exe_Dir, appDir);
    const QString logPath = joinPath(m_g.Exe_Dir, Flasher_Log_Name);
    // The log is marked before the start, so only the lines the flasher appends during this run
    // reach flasherOutcome.
    const LogMark logBefore = markLog(logPath);
    // This blocks behind the modal wait dialog for at most m_flasherWaitBoundMs.
    const ProgramRun run = Start_Program(launch.program, launch.arguments, ProgramWindow::Normal,
                                         m_flasherWaitBoundMs, this, &m_g.Lang_Table);
    const FlasherOutcome outcome = flasherOutcome(m_g.Lang_Table, run, launch.program, m_flasherWaitBoundMs, logPath,
                                                  newLogLines(logPath, logBefore));
    if (outcome.failure)
        dialogs().error(this, outcome.text);
    else
        dialogs().information(this, outcome.text);
}

// Also reached by the Escape key. It does nothing while a ping runs.
void TFBootTCP::reject()
{
    if (m_pinging)
        return;
    QDialog::reject();
}

// The window's close button is ignored while a ping runs, for the same reason as reject.
void TFBootTCP::closeEvent(QCloseEvent *event)
{
    if (m_pinging) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace rv318
