/*
 * Options dialog with three tabs. One offers the installed languages, six per page with flags. One
 * holds the internet, update and check-now settings. One holds two table settings. exec() first
 * runs FormShow, which copies the values from Globals into the controls and rebuilds the language
 * list. Only Btn_OKClick writes them back, so Cancel leaves those Globals fields untouched.
 * Picking a language loads its texts into Lang_Table at once and relabels the windows, but
 * Language_Name changes only on OK. The update check runs through UpdateCheck with a callback.
 * m_checkRunning and m_linkShown keep the result label and the check button consistent, even when
 * the language changes meanwhile.
 */
#include "USoftOptions.h"

#include "LanguageList.h"
#include "UpdateCheck.h"
#include "WebLinks.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/LangAdded.h"
#include "common/WindowLook.h"

#include <QBitmap>
#include <QCheckBox>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

namespace rv318 {

namespace {

constexpr int ClientWidth = 509;
constexpr int ClientHeight = 373;
constexpr int TitleHeight = 69;
constexpr int ButtonPanelHeight = 40;

// Flag and name of the six slots: left column 1-3, right column 4-6.
constexpr QPoint FlagPos[Language_Slots] = {{24, 40}, {26, 94}, {24, 148}, {254, 40}, {254, 94}, {254, 148}};
constexpr QPoint NamePos[Language_Slots] = {{80, 56}, {80, 110}, {80, 164}, {310, 56}, {310, 110}, {310, 164}};

// A flag as the language folder holds it; the colour of its bottom-left pixel is see-through,
// so a flag drawn on a background colour shows the window behind it.
QPixmap loadFlag(const QString &path)
{
    const QImage image(path);
    // A missing or unreadable file gives a null pixmap, and the slot then hides its flag.
    if (image.isNull())
        return QPixmap();
    QPixmap pixmap = QPixmap::fromImage(image);
    const QRgb corner = image.pixel(0, image.height() - 1);
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(corner, Qt::MaskInColor)));
    return pixmap;
}

QCheckBox *makeCheckBox(QWidget *page, const char *name, int left, int top)
{
    auto *box = new QCheckBox(page);
    box->setObjectName(QString::fromLatin1(name));
    box->move(left, top);
    return box;
}

void setCheckBoxText(QCheckBox *box, const QString &text)
{
    box->setText(text);
    // The box is resized to the new text, so longer translations are not cut off.
    box->adjustSize();
}

} // namespace

TFSoftOptions::TFSoftOptions(Globals &g, UpdateCheck &check, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_g(g), m_check(check)
{
    setObjectName(QStringLiteral("TFSoftOptions"));
    // The default opens pages in the system browser. The member is public so that it can be
    // replaced.
    openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    FormCreate();
}

TFSoftOptions::~TFSoftOptions() = default;

void TFSoftOptions::FormCreate()
{
    applyWindowLook(this);
    setFixedClientSize(this, ClientWidth, ClientHeight);

    const TitlePanel t = makeTitlePanel(this, ClientWidth, TitleHeight);
    L_SW_Code = t.L_SW_Code;
    L_SW_Desc = t.L_SW_Desc;
    setLabelText(L_SW_Code, Product_Code);

    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    // The tab area takes the rest between title and buttons: 373 - 69 - 40 = 264 pixels high.
    PC_Options->setGeometry(0, TitleHeight, ClientWidth, ClientHeight - TitleHeight - ButtonPanelHeight);
    buildLanguagePage();
    buildConnectionPage();
    buildSettingsPage();

    const ButtonPanel buttons = makeButtonPanel(this, 16, 134);
    buttons.P_Button->setGeometry(0, ClientHeight - ButtonPanelHeight, ClientWidth, ButtonPanelHeight);
    Btn_OK = buttons.Btn_OK;
    Btn_Cancel = buttons.Btn_Cancel;
    connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // FormShow switches to the language page on every exec, so this start page matters only before
    // the first exec.
    PC_Options->setCurrentWidget(TS_Con_Options);
    Set_Lang();
}

void TFSoftOptions::buildLanguagePage()
{
    TS_Language = new QWidget;
    TS_Language->setObjectName(QStringLiteral("TS_Language"));
    L_Sel_Lang = makeLabel(TS_Language, 12, 11);
    L_Sel_Lang->setObjectName(QStringLiteral("L_Sel_Lang"));
    for (int k = 0; k < Language_Slots; ++k) {
        I_L[k] = new QLabel(TS_Language);
        I_L[k]->setObjectName(QStringLiteral("I_L%1").arg(k + 1));
        I_L[k]->setGeometry(QRect(FlagPos[k], QSize(48, 48)));
        I_L[k]->setAlignment(Qt::AlignCenter);
        L_L[k] = makeLabel(TS_Language, NamePos[k].x(), NamePos[k].y());
        L_L[k]->setObjectName(QStringLiteral("L_L%1").arg(k + 1));
        for (QLabel *l : {I_L[k], L_L[k]}) {
            l->setCursor(Qt::PointingHandCursor);
            // Clicks on a flag or a name reach LangClick through eventFilter.
            l->installEventFilter(this);
        }
    }
    Btn_Prev = makeFlatButton(TS_Language, QRect(12, 204, 110, 28));
    Btn_Prev->setObjectName(QStringLiteral("Btn_Prev"));
    Btn_Next = makeFlatButton(TS_Language, QRect(379, 205, 110, 28));
    Btn_Next->setObjectName(QStringLiteral("Btn_Next"));
    for (QPushButton *b : {Btn_Prev, Btn_Next})
        b->setAutoDefault(false);
    connect(Btn_Prev, &QPushButton::clicked, this, &TFSoftOptions::Btn_PrevClick);
    connect(Btn_Next, &QPushButton::clicked, this, &TFSoftOptions::Btn_NextClick);
    L_Page_Lang = makeLabel(TS_Language, 220, 212);
    L_Page_Lang->setObjectName(QStringLiteral("L_Page_Lang"));
    PC_Options->addTab(TS_Language, QString());
}

void TFSoftOptions::buildConnectionPage()
{
    TS_Con_Options = new QWidget;
    TS_Con_Options->setObjectName(QStringLiteral("TS_Con_Options"));
    CB_En_Con = makeCheckBox(TS_Con_Options, "CB_En_Con", 12, 16);
    CB_Update = makeCheckBox(TS_Con_Options, "CB_Update", 36, 47);
    Btn_Check_Update = makeFlatButton(TS_Con_Options, QRect(36, 78, 204, 28));
    Btn_Check_Update->setObjectName(QStringLiteral("Btn_Check_Update"));
    Btn_Check_Update->setAutoDefault(false);
    LL_Check_Update = makeLabel(TS_Con_Options, 40, 120);
    LL_Check_Update->setObjectName(QStringLiteral("LL_Check_Update"));
    LL_Check_Update->installEventFilter(this);
    // The result label stays hidden until a check starts.
    LL_Check_Update->hide();
    for (QCheckBox *box : {CB_En_Con, CB_Update})
        connect(box, &QCheckBox::toggled, this, &TFSoftOptions::Update_CheckBox);
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    PC_Options->addTab(TS_Con_Options, QString());
}

void TFSoftOptions::buildSettingsPage()
{
    TS_Soft_Settings = new QWidget;
    TS_Soft_Settings->setObjectName(QStringLiteral("TS_Soft_Settings"));
    CB_Soft_Set_Jump_Table = makeCheckBox(TS_Soft_Settings, "CB_Soft_Set_Jump_Table", 12, 16);
    CB_DoubleClick_Auto_Size = makeCheckBox(TS_Soft_Settings, "CB_DoubleClick_Auto_Size", 12, 39);
    for (QCheckBox *box : {CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        connect(box, &QCheckBox::toggled, this, &TFSoftOptions::Update_CheckBox);
    PC_Options->addTab(TS_Soft_Settings, QString());
}

void TFSoftOptions::Set_Lang()
{
    setWindowTitle(m_g.lang(300));
    setLabelText(L_SW_Desc, m_g.lang(301));
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), m_g.lang(302));
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), m_g.lang(303));
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), m_g.lang(319));
    showSelectedLanguage();
    // Page 1 of 1 until a list was built; afterwards the page on view.
    if (m_showPage > 0)
        showPageLabel(m_showPage, languagePageCount(int(m_languages.size())));
    else
        showPageLabel(1, 1);
    Btn_Prev->setText(m_g.lang(307));
    Btn_Next->setText(m_g.lang(308));
    setCheckBoxText(CB_En_Con, m_g.lang(309));
    setCheckBoxText(CB_Update, m_g.lang(310));
    Btn_Check_Update->setText(m_g.lang(311));
    Btn_OK->setText(m_g.lang(312));
    Btn_Cancel->setText(m_g.lang(313));
    setCheckBoxText(CB_Soft_Set_Jump_Table, m_g.lang(320));
    setCheckBoxText(CB_DoubleClick_Auto_Size, m_g.lang(321));
    // A result on view follows the language too.
    if (LL_Check_Update->isVisibleTo(this) && !m_checkRunning)
        setLabelText(LL_Check_Update, m_g.lang(m_linkShown ? 314 : 315));
    else if (m_checkRunning)
        setLabelText(LL_Check_Update, m_g.lang(Msg_Checking_Update));
}

void TFSoftOptions::FormShow()
{
    // The chosen language is held here until OK, so a cancelled dialog leaves the saved name
    // unchanged.
    m_languageInUse = m_g.Language_Name;
    Create_Lang_List();
    // This runs again after the boxes are loaded. toggled fires only on a real change, so that
    // second call fixes the enabled states even when the loaded values match the old ones.
    Update_CheckBox();
    // A check still running keeps its label on view; otherwise the last result is hidden.
    if (!m_checkRunning)
        LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);
    CB_En_Con->setChecked(m_g.Enable_Internet);
    CB_Update->setChecked(m_g.Enable_Update);
    CB_Soft_Set_Jump_Table->setChecked(m_g.Opt_Enter_Next_Cell);
    CB_DoubleClick_Auto_Size->setChecked(m_g.Opt_Auto_Size_Cols);
    Update_CheckBox();
}

int TFSoftOptions::exec()
{
    // FormShow runs only on this path, so opening the dialog with show() would not load the
    // current settings.
    FormShow();
    return QDialog::exec();
}

void TFSoftOptions::showSelectedLanguage() { setLabelText(L_Sel_Lang, m_g.lang(304) + m_languageInUse); }

void TFSoftOptions::showPageLabel(int page, int pages)
{
    // For example, page 2 of 3 shows lang(305) + "2" + lang(306) + "3".
    setLabelText(L_Page_Lang, m_g.lang(305) + QString::number(page) + m_g.lang(306) + QString::number(pages));
}

void TFSoftOptions::Create_Lang_List()
{
    m_languages = offeredLanguages(m_g.Language_Dir);
    m_showPage = 1;
    Update_Lang_Page(m_showPage);
}

void TFSoftOptions::Update_Lang_Page(int Num_Page)
{
    const int pages = languagePageCount(int(m_languages.size()));
    showSelectedLanguage();
    showPageLabel(Num_Page, pages);
    // On the first page Prev is hidden and on the last page Next is hidden, so with a single page
    // both are hidden.
    Btn_Prev->setVisible(Num_Page != 1);
    Btn_Next->setVisible(Num_Page != pages);

    const QStringList names = languagesOnPage(m_languages, Num_Page);
    for (int k = 0; k < Language_Slots; ++k) {
        // Slot 1 stays, as the first slot of a page always has a language behind it.
        const bool used = k < names.size() || k == 0;
        L_L[k]->setVisible(used);
        I_L[k]->setVisible(used);
        // Slots past the end of this page are cleared, so no name or flag from the previous page
        // stays behind.
        if (k >= names.size()) {
            setLabelText(L_L[k], QString());
            I_L[k]->clear();
            continue;
        }
        setLabelText(L_L[k], names.at(k));
        const QString flag = flagPicture(m_g.Language_Dir, names.at(k));
        const QPixmap pixmap = flag.isEmpty() ? QPixmap() : loadFlag(flag);
        I_L[k]->setPixmap(pixmap);
        // A slot without a usable flag keeps its name but hides the picture.
        I_L[k]->setVisible(!pixmap.isNull());
    }
}

void TFSoftOptions::Btn_PrevClick()
{
    // No-op on page 1.
    if (m_showPage - 1 > 0)
        Update_Lang_Page(--m_showPage);
}

void TFSoftOptions::Btn_NextClick()
{
    // Moves on only while another page exists; on the last page nothing happens.
    if (languagePageCount(int(m_languages.size())) >= m_showPage + 1)
        Update_Lang_Page(++m_showPage);
}

void TFSoftOptions::LangClick(int slot)
{
    // Page and slot give the index into m_languages. For example, page 2 and slot 3 give (2 - 1) *
    // 6 + 2 = 8.
    const qsizetype index = qsizetype(m_showPage - 1) * Language_Slots + (slot - 1);
    // Clicks on empty slots or outside the list are ignored.
    if (slot < 1 || slot > Language_Slots || index < 0 || index >= m_languages.size())
        return;
    const QString name = languageNameOf(m_languages.at(index));
    // Declining the question leaves the language in use and the loaded texts as they were.
    if (!dialogs().question(this, m_g.lang(316) + m_languageInUse + m_g.lang(317) + name + m_g.lang(318)))
        return;
    m_languageInUse = name;
    // The texts of the new language at once; the name the settings keep changes only on OK.
    QString loading = name;
    m_g.Lang_Table.Lang_Load(m_g.Language_Dir, loading);
    // The callback lets the owner relabel the other windows. Without it, only this dialog takes
    // the new texts.
    if (Change_Language)
        Change_Language();
    else
        Set_Lang();
    // The chosen name is shown again after either path.
    showSelectedLanguage();
}

void TFSoftOptions::Update_CheckBox()
{
    CB_Update->setEnabled(CB_En_Con->isChecked());
    // A check can start only with internet enabled, updates enabled and no check in progress.
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked() && !m_checkRunning);
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    // The guard keeps a second click from starting another check while one is waiting for its
    // result.
    if (m_checkRunning)
        return;
    m_checkRunning = true;
    m_linkShown = false;
    Update_CheckBox();
    LL_Check_Update->setStyleSheet(QString());
    LL_Check_Update->setCursor(Qt::ArrowCursor);
    setLabelText(LL_Check_Update, m_g.lang(Msg_Checking_Update));
    LL_Check_Update->show();
    // The result arrives later through this callback. Until then the label reads as checking and
    // the button stays disabled.
    m_check.Check_Version(this, [this](bool newer) { showCheckResult(newer); });
}

void TFSoftOptions::showCheckResult(bool newer)
{
    m_checkRunning = false;
    m_linkShown = newer;
    if (newer) {
        // A newer version turns the label into a clickable link to the download page.
        LL_Check_Update->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
        LL_Check_Update->setCursor(Qt::PointingHandCursor);
        setLabelText(LL_Check_Update, m_g.lang(314));
    } else {
        setLabelText(LL_Check_Update, m_g.lang(315));
    }
    LL_Check_Update->show();
    Update_CheckBox();
}

void TFSoftOptions::LL_Check_UpdateLinkClick()
{
    // This acts only while the label shows the newer-version text and an opener is set.
    if (m_linkShown && openUrl)
        openUrl(makerDownloadUrl(m_check.server()));
}

void TFSoftOptions::Btn_OKClick()
{
    // All five settings are stored together, only on OK.
    m_g.Language_Name = m_languageInUse;
    m_g.Enable_Internet = CB_En_Con->isChecked();
    m_g.Enable_Update = CB_Update->isChecked();
    m_g.Opt_Enter_Next_Cell = CB_Soft_Set_Jump_Table->isChecked();
    m_g.Opt_Auto_Size_Cols = CB_DoubleClick_Auto_Size->isChecked();
    accept();
}

bool TFSoftOptions::eventFilter(QObject *watched, QEvent *event)
{
    // The release of the left button counts as the click, for both the language slots and the
    // update link.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (int k = 0; k < Language_Slots; ++k) {
            if (watched == I_L[k] || watched == L_L[k]) {
                LangClick(k + 1);
                // The event is consumed, so the label does no further handling of the click.
                return true;
            }
        }
        if (watched == LL_Check_Update) {
            LL_Check_UpdateLinkClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace rv318
