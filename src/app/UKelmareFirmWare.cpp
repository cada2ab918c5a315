/*
 * Implements the configurator's main window: a fixed-size panel of step buttons that open the
 * editors of the current configuration, info, options and close buttons, and two clickable link
 * labels. The constructor runs FormCreate, which lays out the widgets, prepares the working
 * folders, loads the saved settings into the shared Globals, starts the update timer and loads the
 * texts, in that order. Each sub-window and the compiler are created on first use by their
 * accessors and then kept. Settings are written back when the options are accepted and when the
 * window closes.
 */
#include "UKelmareFirmWare.h"

#include "SettingsFile.h"
#include "UAbout.h"
#include "UNew_Project.h"
#include "UOpenConf.h"
#include "USoftOptions.h"
#include "UpdateCheck.h"
#include "bacnet/UBACnetAccess.h"
#include "comm/UParGen.h"
#include "dmx/UDMXDefVal.h"
#include "update/UBootTCP.h"
#include "WebLinks.h"
#include "common/LangEntries.h"
#include "common/Dialogs.h"
#include "common/LangAdded.h"
#include "common/TextRules.h"
#include "common/WindowLook.h"
#include "compiler/Compiler.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace rv318 {

namespace {

// Buttons start 80 pixels from the left, the first row sits 112 pixels from the top and each
// further row 44 lower, so row 4 (Btn_CreateBin) is at 112 + 4 * 44 = 288.
constexpr int kStepLeft = 80;
constexpr int kFirstStepTop = 112;
constexpr int kStepPitch = 44;
constexpr int kIconSide = 32;

// The pictures of the three buttons at the top right: the style's built-in pictures, taken
// straight from the style's own resources. Asking the style for its standard icon instead would
// first search the desktop's icon themes, which costs a sixth of the start.
QIcon builtInIcon(const QWidget *window, QStyle::StandardPixmap which)
{
    const auto picture = [window](const char *name) {
        QIcon icon;
        const QString base = QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png");
        // The larger picture only where a screen draws the button with more pixels than that.
        for (int side : {kIconSide, 128}) {
            if (side != kIconSide && window->devicePixelRatio() <= 1)
                continue;
            // Read as what they are: a reader left to find out the format loads every image
            // plugin to ask it.
            QImageReader reader(base.arg(QLatin1String(name)).arg(side), "png");
            reader.setAutoDetectImageFormat(false);
            const QImage image = reader.read();
            // A missing resource gives a null image and is skipped, so the icon can end up empty
            // and the fallback at the end applies.
            if (!image.isNull())
                icon.addPixmap(QPixmap::fromImage(image));
        }
        return icon;
    };
    QIcon icon;
    switch (which) {
    case QStyle::SP_FileDialogDetailedView:
        icon = picture("viewdetailed");
        break;
    case QStyle::SP_DialogCloseButton:
        icon = picture("standardbutton-close");
        break;
    // The information picture is the only other kind requested in this window.
    default: {
        // This picture lives in the style's code, and the style looks in the icon themes before
        // it: for this one question, the themes are searched for in a folder that does not exist.
        const QStringList themeFolders = QIcon::themeSearchPaths();
        QIcon::setThemeSearchPaths({QStringLiteral(":/rv318/no-icon-themes")});
        icon = QIcon(window->style()->standardPixmap(which, nullptr, window));
        // The saved search paths are restored at once, so the rest of the program searches the
        // desktop's icon themes again.
        QIcon::setThemeSearchPaths(themeFolders);
        break;
    }
    }
    // A Qt that keeps its pictures elsewhere: the style finds them, the slow way.
    return icon.isNull() ? window->style()->standardIcon(which, nullptr, window) : icon;
}

} // namespace

TFKelmareFirmWare::TFKelmareFirmWare(Globals &g, const QString &exeDir, QWidget *parent)
    : QWidget(parent), m_g(g)
{
    setObjectName(QStringLiteral("TFKelmareFirmWare"));
    openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    m_updateCheck = new UpdateCheck(this);
    FormCreate(exeDir);
}

TFKelmareFirmWare::~TFKelmareFirmWare() = default;

void TFKelmareFirmWare::FormCreate(const QString &exeDir)
{
    // 1. The string table already exists inside the globals; it is filled in step 9.
    // 2. Layout.
    layOut();

    // 3. Working folders, one level each; a failure shows up later where a file is needed.
    m_g.setExeDir(exeDir);
    // mkdir makes one level only; a missing parent makes it fail, and its result is ignored.
    for (const QString &dir : {m_g.Master_Dir, m_g.Projects_Dir, m_g.Language_Dir})
        if (!QFileInfo(dir).isDir())
            QDir().mkdir(dir);

    // 4. and 5. Settings.
    m_g.Conf_Name.clear();
    // Conf_Path is not in the settings file, so it is cleared here and worked out again in step
    // 10.
    m_g.Conf_Path.clear();
    applySettings(readSettings(settingsPath(m_g.Exe_Dir)), m_g);

    // 6. A blank EDE folder is empty.
    if (Trim(m_g.EDE_File_Path).isEmpty())
        m_g.EDE_File_Path.clear();

    // 7. Update timer.
    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    // 60000 ms puts the first check one minute after start; after each answer Timer_UpdateTimer
    // switches to two hours.
    Timer_Update->setInterval(60000);
    connect(Timer_Update, &QTimer::timeout, this, &TFKelmareFirmWare::Timer_UpdateTimer);
    // Both switches must be on; with either off the timer stays stopped.
    if (m_g.Enable_Internet && m_g.Enable_Update)
        Timer_Update->start();

    // 8. Captions.
    setWindowTitle(Main_Caption);
    setLabelText(L_SW_Code, Product_Code);
    setLabelText(L_SW_Desc, Product_Desc);

    // 9. Texts.
    m_g.Lang_Table.Lang_Load(m_g.Language_Dir, m_g.Language_Name);

    // 10. Active configuration.
    const QString confPath = joinPath(m_g.Projects_Dir, m_g.Conf_Name);
    // A name read from the settings file obeys the rules of a typed one: "../.." reaches nowhere.
    if (isSingleFolderName(m_g.Conf_Name) && QFileInfo(confPath).isDir()) {
        // A saved project that is a single folder name and exists becomes the open one, and an
        // unset EDE folder then defaults to it; otherwise the EDE folder defaults to the projects
        // folder.
        m_g.Conf_Path = confPath;
        if (m_g.EDE_File_Path.isEmpty())
            m_g.EDE_File_Path = m_g.Conf_Path;
    } else {
        m_g.Conf_Path.clear();
        if (m_g.EDE_File_Path.isEmpty())
            m_g.EDE_File_Path = m_g.Projects_Dir;
    }

    // 11.
    Set_Lang();
    // Set_Lang runs after step 10 because it enables the step buttons and fills the configuration
    // labels from the configuration settled there.
    Set_Files();
}

void TFKelmareFirmWare::layOut()
{
    applyWindowLook(this);
    // A fixed-size window whose title bar offers only a close button.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint
                   | Qt::WindowTitleHint);

    const TitlePanel title = makeTitlePanel(this, 694, 69);
    // Lowered so that the update link and the three buttons placed over the title panel stay in
    // front of it.
    title.P_Title->lower();
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;

    LL_Update = new QLabel(this);
    LL_Update->setObjectName(QStringLiteral("LL_Update"));
    LL_Update->setGeometry(208, 19, 294, 17);
    LL_Update->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    LL_Update->setCursor(Qt::PointingHandCursor);
    LL_Update->installEventFilter(this);
    // Stays hidden until showUpdateLink is told of a newer version.
    LL_Update->hide();

    auto iconButton = [this](const char *name, int left, QStyle::StandardPixmap icon) {
        QPushButton *b = makeFlatButton(this, QRect(left, 8, 50, 50));
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(builtInIcon(this, icon));
        b->setIconSize(QSize(kIconSide, kIconSide));
        // Each button hands itself to Btn_Click, which picks the action by comparing pointers.
        connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
        return b;
    };
    Btn_Info = iconButton("Btn_Info", 516, QStyle::SP_MessageBoxInformation);
    Btn_Opz = iconButton("Btn_Opz", 574, QStyle::SP_FileDialogDetailedView);
    Btn_Close = iconButton("Btn_Close", 632, QStyle::SP_DialogCloseButton);
    // Closing asks nothing, so no key reaches it by accident: the mouse or Ctrl+Q only.
    Btn_Close->setFocusPolicy(Qt::NoFocus);
    Btn_Close->setAutoDefault(false);
    Btn_Close->setDefault(false);

    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(80, 70, 348, 36);
    Shape2->setStyleSheet(QStringLiteral("QFrame { border: 1px solid silver; background: transparent; }"));

    L_Begin = makeLabel(this, 16, 84, QString(), true, true);
    L_Name_Conf = makeLabel(this, 87, 75, QString(), false, true);
    L_Name_Conf_L2 = makeLabel(this, 87, 88, QString(), false, true);
    L_Begin->setObjectName(QStringLiteral("L_Begin"));
    L_Name_Conf->setObjectName(QStringLiteral("L_Name_Conf"));
    L_Name_Conf_L2->setObjectName(QStringLiteral("L_Name_Conf_L2"));

    // Eight step rows 44 pixels apart; rows 6 to 8 belong to editors this device does not have.
    for (int i = 0; i < 8; ++i) {
        // Labels sit 16 pixels lower than the buttons of their row, e.g. 128 against 112 for row
        // 0.
        L_Step[i] = makeLabel(this, 16, kFirstStepTop + 16 + i * kStepPitch, QString(), true, true);
        L_Step[i]->setObjectName(QStringLiteral("L_Step_%1").arg(i + 1));
        L_Step[i]->setVisible(i < 5);
    }
    auto stepButton = [this](const char *name, int left, int row) {
        QPushButton *b = makeFlatButton(this, QRect(left, kFirstStepTop + row * kStepPitch, 170, 36));
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
        return b;
    };
    Btn_New = stepButton("Btn_New", kStepLeft, 0);
    // Open shares row 0 with New, to its right.
    Btn_Open = stepButton("Btn_Open", 258, 0);
    Btn_Prm_Gen = stepButton("Btn_Prm_Gen", kStepLeft, 1);
    Btn_Set_BACnet_Access = stepButton("Btn_Set_BACnet_Access", kStepLeft, 2);
    Btn_DMX_Default = stepButton("Btn_DMX_Default", kStepLeft, 3);
    Btn_CreateBin = stepButton("Btn_CreateBin", kStepLeft, 4);

    // Placed level with the fifth step label, near the right edge.
    L_Tarvik = makeLabel(this, 565, L_Step[4]->y(), Maker_Web_Host, true, true);
    L_Tarvik->setObjectName(QStringLiteral("L_Tarvik"));
    L_Tarvik->setCursor(Qt::PointingHandCursor);
    L_Tarvik->installEventFilter(this);

    const int updateTop = Btn_CreateBin->y();
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::NoFrame);
    // The dividing line lies 51 pixels below the last step button (288 + 51 = 339), and the window
    // ends 152 below it (288 + 152 = 440 high).
    Shape1->setGeometry(10, updateTop + 51, 674, 1);
    Shape1->setStyleSheet(QStringLiteral("QFrame { background: silver; border: none; }"));

    setFixedClientSize(this, 694, updateTop + 152);

    const auto shortcut = [this](const char *name, const QKeySequence &keys, auto handler) {
        auto *action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        // The keys act while this window is active, whichever of its children has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    shortcut("Act_New", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { Btn_Click(Btn_New); });
    shortcut("Act_Open", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { Btn_Click(Btn_Open); });
    // Ctrl+Q goes through Btn_Click like the button, so it reaches closeEvent and the settings are
    // saved.
    shortcut("Act_Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { Btn_Click(Btn_Close); });
    shortcut("Act_About", QKeySequence(Qt::Key_F1), [this] { Btn_Click(Btn_Info); });
}

void TFKelmareFirmWare::showConfigurationLabels()
{
    // Steps 2 to 5 work on the open configuration.
    for (QPushButton *step : {Btn_Prm_Gen, Btn_Set_BACnet_Access, Btn_DMX_Default, Btn_CreateBin})
        step->setEnabled(m_g.configurationOpen());
    if (m_g.configurationOpen()) {
        setLabelText(L_Name_Conf, m_g.lang(lang_entry::Opened_Configuration));
        setLabelText(L_Name_Conf_L2, m_g.Conf_Name);
    } else {
        setLabelText(L_Name_Conf, m_g.lang(lang_entry::No_Configuration_Opened));
        setLabelText(L_Name_Conf_L2, m_g.lang(lang_entry::Use_Step_1));
    }
}

void TFKelmareFirmWare::Set_Lang()
{
    setLabelText(L_Begin, m_g.lang(0));
    // The eight step labels take consecutive entries 1 to 8, hidden rows included.
    for (int i = 0; i < 8; ++i)
        setLabelText(L_Step[i], m_g.lang(1 + i));
    Btn_Info->setToolTip(m_g.lang(12));
    Btn_Opz->setToolTip(m_g.lang(13));
    Btn_Close->setToolTip(m_g.lang(14));
    Btn_New->setText(m_g.lang(15));
    Btn_Open->setText(m_g.lang(16));
    Btn_CreateBin->setText(m_g.lang(17));
    Btn_Prm_Gen->setText(m_g.lang(20));
    Btn_Set_BACnet_Access->setText(m_g.lang(21));
    Btn_DMX_Default->setText(m_g.lang(45));
    showConfigurationLabels();
    // A link already shown is set again so its text follows the new language.
    if (m_updateFound)
        showUpdateLink(true);
}

bool TFKelmareFirmWare::Save_Setting()
{
    const QString path = settingsPath(m_g.Exe_Dir);
    QString error;
    if (writeSettings(path, settingsFrom(m_g), &error))
        return true;
    // Only the first failed save of a run shows a message; later failures return false quietly, so
    // a failed save followed by closing does not report twice.
    if (!m_settingsErrorShown) {
        m_settingsErrorShown = true;
        dialogs().error(this, m_g.lang(Msg_Settings_Not_Saved)
                                  .arg(QDir::toNativeSeparators(path), error));
    }
    return false;
}

void TFKelmareFirmWare::Btn_Click(QPushButton *button)
{
    if (button == Btn_New) {
        Create_New_Project();
        return;
    }
    if (button == Btn_Open) {
        Open_Project();
        return;
    }
    if (button == Btn_Close) {
        close();
        return;
    }
    if (button == Btn_Info) {
        aboutWindow().exec();
        return;
    }
    if (button == Btn_Opz) {
        // Settings are saved and the timer follows the new switches only when the options are
        // accepted; a cancelled dialog changes neither.
        if (softOptionsWindow().exec() == QDialog::Accepted) {
            Save_Setting();
            if (m_g.Enable_Internet && m_g.Enable_Update)
                Timer_Update->start();
            else
                Timer_Update->stop();
        }
        return;
    }
    // Everything below is one of the four steps and needs an open configuration; without one an
    // error is shown and nothing opens.
    if (!m_g.configurationOpen()) {
        dialogs().error(this, m_g.lang(lang_entry::Project_Not_Valid));
        return;
    }
    if (button == Btn_Prm_Gen) {
        parGenWindow().exec();
    } else if (button == Btn_Set_BACnet_Access) {
        bacnetAccessWindow().exec();
    } else if (button == Btn_DMX_Default) {
        dmxDefValWindow().exec();
    } else if (button == Btn_CreateBin) {
        Update_Device();
    }
}

void TFKelmareFirmWare::Create_New_Project()
{
    // Only an accepted dialog refreshes the labels and step buttons.
    if (newProjectWindow().exec() == QDialog::Accepted)
        showConfigurationLabels();
}

void TFKelmareFirmWare::Open_Project()
{
    TFOpenConf &open = openConfWindow();
    if (open.exec() != QDialog::Accepted)
        return;
    m_g.Conf_Name = open.Name_Conf;
    // An empty name from the dialog means no configuration, so Conf_Path becomes empty rather than
    // the projects folder itself.
    m_g.Conf_Path = m_g.Conf_Name.isEmpty() ? QString() : joinPath(m_g.Projects_Dir, m_g.Conf_Name);
    showConfigurationLabels();
    Set_Files();
}

void TFKelmareFirmWare::Update_Device()
{
    // The steps run in order and stop at the first failure: compile, write the banks into the
    // configuration folder, check the bank type, then open the loader window.
    const CompileResult result = compiler().Compile_Project(m_g.files);
    if (!result.ok) {
        dialogs().error(this, damagedFileMessage(result.malformedFile, result.load, m_g.lang(Msg_Damaged_File)));
        return;
    }
    Bank_Type = result.bankType;
    const WriteResult written = compiler().Write_Banks(m_g.Conf_Path);
    if (!written.ok) {
        dialogs().error(this, m_g.lang(Msg_Banks_Not_Written)
                                  .arg(QDir::toNativeSeparators(written.failedFile), written.reason));
        return;
    }
    // The bank type is checked only after the banks are written; any value outside 0 to 2 stops
    // before the loader window opens.
    if (Bank_Type < 0 || Bank_Type > 2) {
        dialogs().error(this, m_g.lang(lang_entry::Banks_Error));
        return;
    }
    bootTCPWindow().exec();
}

void TFKelmareFirmWare::Change_Language()
{
    Set_Lang();
    changeLanguageOfWindows();
}

void TFKelmareFirmWare::Timer_UpdateTimer()
{
    // The timer rests while the server is asked, so two checks never overlap; the answer comes
    // back later and the window goes on meanwhile.
    Timer_Update->stop();
    // The callback runs when the server answers; from then on checks come every two hours (7200000
    // ms) instead of every minute.
    m_updateCheck->Check_Version(this, [this](bool newer) {
        showUpdateLink(newer);
        Timer_Update->setInterval(7200000);
        // The options may have turned the check off while the server was asked.
        if (m_g.Enable_Internet && m_g.Enable_Update)
            Timer_Update->start();
    });
}

void TFKelmareFirmWare::showUpdateLink(bool newer)
{
    m_updateFound = newer;
    if (newer) {
        setLabelText(LL_Update, m_g.lang(lang_entry::New_Version_Available));
        LL_Update->resize(294, 17);
        LL_Update->show();
    } else {
        LL_Update->hide();
    }
}

void TFKelmareFirmWare::L_TarvikClick() { openUrl(makerHomeUrl()); }

// The download link is built from the update check's server, the same one asked for the version.
void TFKelmareFirmWare::LL_UpdateLinkClick() { openUrl(makerDownloadUrl(m_updateCheck->server())); }

Compiler &TFKelmareFirmWare::compiler()
{
    // Built on first use only, so a run that never updates a device never creates a compiler.
    if (!m_compiler)
        m_compiler = std::make_unique<Compiler>();
    return *m_compiler;
}

TFNew_Project &TFKelmareFirmWare::newProjectWindow()
{
    if (!FNew_Project)
        FNew_Project = new TFNew_Project(m_g, this);
    return *FNew_Project;
}

TFOpenConf &TFKelmareFirmWare::openConfWindow()
{
    if (!FOpenConf)
        FOpenConf = new TFOpenConf(m_g, this);
    return *FOpenConf;
}

TFAbout &TFKelmareFirmWare::aboutWindow()
{
    if (!FAbout) {
        // Created once with this window as parent, so it is kept between openings; the workspace
        // it shows is Exe_Dir.
        FAbout = new TFAbout([this](const QUrl &url) { openUrl(url); }, this);
        FAbout->setWorkspace(m_g.Exe_Dir);
    }
    return *FAbout;
}

TFSoftOptions &TFKelmareFirmWare::softOptionsWindow()
{
    if (!FSoftOptions) {
        FSoftOptions = new TFSoftOptions(m_g, *m_updateCheck, this);
        // The options window calls back into Change_Language, which updates this window and every
        // sub-window that already exists.
        FSoftOptions->Change_Language = [this] { Change_Language(); };
        FSoftOptions->openUrl = [this](const QUrl &url) { openUrl(url); };
    }
    return *FSoftOptions;
}

TFParGen &TFKelmareFirmWare::parGenWindow()
{
    if (!FParGen)
        FParGen = new TFParGen(m_g, this);
    return *FParGen;
}

TFBootTCP &TFKelmareFirmWare::bootTCPWindow()
{
    if (!FBootTCP)
        FBootTCP = new TFBootTCP(m_g, this);
    return *FBootTCP;
}

TFBACnetAccess &TFKelmareFirmWare::bacnetAccessWindow()
{
    if (!FBACnetAccess)
        FBACnetAccess = new TFBACnetAccess(m_g, this);
    return *FBACnetAccess;
}

TFDMXDefVal &TFKelmareFirmWare::dmxDefValWindow()
{
    if (!FDMXDefVal)
        FDMXDefVal = new TFDMXDefVal(m_g, this);
    return *FDMXDefVal;
}

// The windows that exist, in their fixed order; a window created later takes the texts then.
void TFKelmareFirmWare::changeLanguageOfWindows()
{
    if (FNew_Project)
        FNew_Project->Set_Lang();
    if (FOpenConf)
        FOpenConf->Set_Lang();
    if (FSoftOptions)
        FSoftOptions->Set_Lang();
    if (FBootTCP)
        FBootTCP->Set_Lang();
    if (FParGen)
        FParGen->Set_Lang();
    if (FBACnetAccess)
        FBACnetAccess->Set_Lang();
    if (FDMXDefVal)
        FDMXDefVal->Set_Lang();
}

void TFKelmareFirmWare::closeEvent(QCloseEvent *event)
{
    // Closing always goes ahead: a failed save shows its message (the first time only) but does
    // not keep the window open.
    Save_Setting();
    event->accept();
}

bool TFKelmareFirmWare::eventFilter(QObject *watched, QEvent *event)
{
    // Only the release counts as a click, as in the About window, and it is consumed so the label
    // does nothing further with it.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == L_Tarvik) {
            L_TarvikClick();
            return true;
        }
        if (watched == LL_Update) {
            LL_UpdateLinkClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace rv318
