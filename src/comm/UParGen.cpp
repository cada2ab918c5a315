/*
 * Builds and runs the modal communication settings window from four framed groups: BACnet type,
 * the IP group, the MS/TP serial group and DMX. Every control is placed at fixed coordinates.
 * Values are filled from the ParGen file through readParGen and written back with writeParGen once
 * Controllo_Dati accepts them. The constructor creates every control, builds m_groups and calls
 * FormCreate, and only then connects signals, so setup never marks the form changed. exec runs
 * FormShow before the window appears, and each change of type or collapse state reruns
 * Move_GroupBoxs, which stacks the groups, sizes the window and rebuilds the Tab order; Is_Change
 * and the four *_Visible flags are the state these steps share.
 */
#include "UParGen.h"

#include "common/LangEntries.h"
#include "common/Globals.h"
#include "common/Dialogs.h"
#include "common/WindowLook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QValidator>

namespace rv318 {

namespace {

// Every group is 296 wide at x 8, leaving 8 on each side of the 312-wide client area that
// Move_GroupBoxs sets.
constexpr int GroupWidth = 296;
// A collapsed group is resized to this height. The first row starts at y 21, so it must be hidden
// as well as clipped, or its top 5 pixels would show.
constexpr int CollapsedHeight = 26;
// Full height of GB_BACnet under BACnet/IP, reaching past the polling row: 310 + 21 + 15 = 346.
constexpr int BACnetIpHeight = 346;
// Height of GB_BACnet under MS/TP, ending below the gateway row (154 + 21 = 175), so the port,
// name, instance and polling rows fall outside the box.
constexpr int BACnetEthernetHeight = 190;
constexpr int FieldHeight = 21;

// Turns letters to lower case as they are typed or set.
class LowerCaseValidator final : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the whole input and never rejects it, so any text is accepted and only its case
    // changes.
    State validate(QString &input, int &) const override
    {
        input = input.toLower();
        return Acceptable;
    }
};

// The y just below w, used to stack groups and buttons with a fixed gap.
int bottom(const QWidget *w) { return w->y() + w->height(); }

QLineEdit *makeEdit(QWidget *parent, const char *name, int left, int top, int width)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(left, top, width, FieldHeight);
    return e;
}

QComboBox *makeCombo(QWidget *parent, const char *name, int left, int top, int width)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(left, top, width, FieldHeight);
    return c;
}

QLabel *makeNamedLabel(QWidget *parent, const char *name, int left, int top)
{
    QLabel *l = makeLabel(parent, left, top);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QGroupBox *makeGroup(QWidget *parent, const char *name, int height)
{
    auto *gb = new QGroupBox(parent);
    gb->setObjectName(QString::fromLatin1(name));
    gb->setGeometry(8, 70, GroupWidth, height);
    return gb;
}

// The caption sits on the frame line, so a collapsed box shows caption and frame only. Given to a
// box once its controls exist: a control created inside a box that already has a style sheet
// does not take the window's font.
void frameGroup(QGroupBox *gb)
{
    gb->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid #c8c6b8; border-radius: 2px; margin-top: 7px; }"
                                     "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0px; }"));
}

// Collapse and expand buttons share the same spot at 280,10 in the box's corner, and only one of
// them is shown at a time; auto-default is off so Enter in a field does not press them.
QPushButton *makeCornerButton(QGroupBox *box, const char *name, const QString &glyph)
{
    QPushButton *b = makeFlatButton(box, QRect(280, 10, 11, 11), glyph);
    b->setObjectName(QString::fromLatin1(name));
    b->setStyleSheet(b->styleSheet() + QStringLiteral("QPushButton { padding: 0px; font-size: 8px; }"));
    b->setAutoDefault(false);
    return b;
}

// Four octet fields at `top` with a "." label between each pair.
void makeOctetRow(QWidget *box, int top, const char *names[4], QLineEdit *fields[4])
{
    // Fields are 60 wide at a 66 step, with each dot label at left + 62 inside the 6-pixel gap:
    // field 16..76, dot at 78, next field at 82.
    const int lefts[4] = {16, 82, 148, 214};
    for (int i = 0; i < 4; ++i) {
        fields[i] = makeEdit(box, names[i], lefts[i], top, 60);
        if (i < 3)
            makeLabel(box, lefts[i] + 62, top + 4, QStringLiteral("."));
    }
}

// Any position outside the items, such as a negative one or one past the end, leaves the combo
// with no selection (-1), and values() reads that back as -1.
void setPosition(QComboBox *c, int position) { c->setCurrentIndex(position >= 0 && position < c->count() ? position : -1); }

} // namespace

// The window flags give a title bar with only a close box, and a fixed size on Windows.
TFParGen::TFParGen(Globals &globals, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      g(globals)
{
    setObjectName(QStringLiteral("TFParGen"));
    applyWindowLook(this);
    const TitlePanel title = makeTitlePanel(this, 312);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;

    GB_BACnet_Type = makeGroup(this, "GB_BACnet_Type", 57);
    L_BACnet_Type = makeNamedLabel(GB_BACnet_Type, "L_BACnet_Type", 16, 24);
    CB_BACnet_Type = makeCombo(GB_BACnet_Type, "CB_BACnet_Type", 82, 21, 192);
    CB_BACnet_Type->addItems({QStringLiteral("BACnet/IP"), QStringLiteral("BACnet MS/TP")});
    Btn_BACnet_Type_Collapse = makeCornerButton(GB_BACnet_Type, "Btn_BACnet_Type_Collapse", QStringLiteral("-"));
    Btn_BACnet_Type_Expande = makeCornerButton(GB_BACnet_Type, "Btn_BACnet_Type_Expande", QStringLiteral("+"));

    GB_BACnet = makeGroup(this, "GB_BACnet", BACnetIpHeight);
    L_BACnet_IP = makeNamedLabel(GB_BACnet, "L_BACnet_IP", 16, 24);
    const char *ipNames[4] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
    const char *smNames[4] = {"E_SM1", "E_SM2", "E_SM3", "E_SM4"};
    const char *gatNames[4] = {"E_GAT1", "E_GAT2", "E_GAT3", "E_GAT4"};
    QLineEdit *ip[4], *sm[4], *gat[4];
    makeOctetRow(GB_BACnet, 43, ipNames, ip);
    L_BACnet_SM = makeNamedLabel(GB_BACnet, "L_BACnet_SM", 16, 79);
    makeOctetRow(GB_BACnet, 98, smNames, sm);
    CB_EN_GAT = new QCheckBox(GB_BACnet);
    CB_EN_GAT->setObjectName(QStringLiteral("CB_EN_GAT"));
    CB_EN_GAT->move(16, 134);
    makeOctetRow(GB_BACnet, 154, gatNames, gat);
    // The row helper fills local arrays, and the named members are assigned from them afterwards.
    E_IP1 = ip[0], E_IP2 = ip[1], E_IP3 = ip[2], E_IP4 = ip[3];
    E_SM1 = sm[0], E_SM2 = sm[1], E_SM3 = sm[2], E_SM4 = sm[3];
    E_GAT1 = gat[0], E_GAT2 = gat[1], E_GAT3 = gat[2], E_GAT4 = gat[3];
    // This order is the order a typed "." walks: IP, then subnet mask, then gateway, so a "." in
    // E_IP4 moves to E_SM1.
    m_octets = {E_IP1, E_IP2, E_IP3, E_IP4, E_SM1, E_SM2, E_SM3, E_SM4, E_GAT1, E_GAT2, E_GAT3, E_GAT4};
    L_BACnet_Port = makeNamedLabel(GB_BACnet, "L_BACnet_Port", 16, 191);
    E_PORT = makeEdit(GB_BACnet, "E_PORT", 82, 188, 192);
    L_BACnet_Dev_Name = makeNamedLabel(GB_BACnet, "L_BACnet_Dev_Name", 16, 223);
    E_BACnet_Name_Station = makeEdit(GB_BACnet, "E_BACnet_Name_Station", 16, 242, 258);
    L_BACnet_DevInst = makeNamedLabel(GB_BACnet, "L_BACnet_DevInst", 16, 279);
    E_BACnet_Dev_Ide = makeEdit(GB_BACnet, "E_BACnet_Dev_Ide", 148, 276, 126);
    L_BACnet_TO_Poll = makeNamedLabel(GB_BACnet, "L_BACnet_TO_Poll", 16, 313);
    E_BACnet_TO_Poll = makeEdit(GB_BACnet, "E_BACnet_TO_Poll", 148, 310, 126);
    Btn_BACnet_IP_Collapse = makeCornerButton(GB_BACnet, "Btn_BACnet_IP_Collapse", QStringLiteral("-"));
    Btn_BACnet_IP_Expande = makeCornerButton(GB_BACnet, "Btn_BACnet_IP_Expande", QStringLiteral("+"));

    GB_BACnet_Serial = makeGroup(this, "GB_BACnet_Serial", 283);
    L_BACnetSer_Baud = makeNamedLabel(GB_BACnet_Serial, "L_BACnetSer_Baud", 16, 24);
    CB_BACnet_Ser_Baud = makeCombo(GB_BACnet_Serial, "CB_BACnet_Ser_Baud", 82, 21, 192);
    L_BACnetSer_Par = makeNamedLabel(GB_BACnet_Serial, "L_BACnetSer_Par", 16, 58);
    CB_BACnet_Ser_Parity = makeCombo(GB_BACnet_Serial, "CB_BACnet_Ser_Parity", 82, 55, 192);
    CB_BACnet_Ser_Parity->addItems({QStringLiteral("NONE"), QStringLiteral("ODD"), QStringLiteral("EVEN")});
    L_BACnetSer_DevName = makeNamedLabel(GB_BACnet_Serial, "L_BACnetSer_DevName", 16, 92);
    E_BACnet_Ser_Name_Station = makeEdit(GB_BACnet_Serial, "E_BACnet_Ser_Name_Station", 16, 111, 258);
    L_BACnetSer_MACAdd = makeNamedLabel(GB_BACnet_Serial, "L_BACnetSer_MACAdd", 16, 148);
    E_BACnet_Ser_ID = makeEdit(GB_BACnet_Serial, "E_BACnet_Ser_ID", 148, 145, 126);
    L_BACnetSer_MaxMaster = makeNamedLabel(GB_BACnet_Serial, "L_BACnetSer_MaxMaster", 16, 182);
    E_BACnet_Ser_MaxMaster = makeEdit(GB_BACnet_Serial, "E_BACnet_Ser_MaxMaster", 148, 179, 126);
    L_BACnetSer_MaxInfoFrames = makeNamedLabel(GB_BACnet_Serial, "L_BACnetSer_MaxInfoFrames", 16, 216);
    E_BACnet_Ser_MaxInfoFrames = makeEdit(GB_BACnet_Serial, "E_BACnet_Ser_MaxInfoFrames", 148, 213, 126);
    L_BACnetSer_DevInst = makeNamedLabel(GB_BACnet_Serial, "L_BACnetSer_DevInst", 16, 250);
    E_BACnetSer_Dev_Ide = makeEdit(GB_BACnet_Serial, "E_BACnetSer_Dev_Ide", 148, 247, 126);
    Btn_BACnet_Ser_Collapse = makeCornerButton(GB_BACnet_Serial, "Btn_BACnet_Ser_Collapse", QStringLiteral("-"));
    Btn_BACnet_Ser_Expande = makeCornerButton(GB_BACnet_Serial, "Btn_BACnet_Ser_Expande", QStringLiteral("+"));

    GB_DMX = makeGroup(this, "GB_DMX", 91);
    L_DMX_DMX = makeNamedLabel(GB_DMX, "L_DMX_DMX", 16, 24);
    CB_DMX_DMX = makeCombo(GB_DMX, "CB_DMX_DMX", 82, 21, 192);
    L_DMX_Num_Channal = makeNamedLabel(GB_DMX, "L_DMX_Num_Channal", 16, 58);
    E_DMX_Num_Channel = makeEdit(GB_DMX, "E_DMX_Num_Channel", 148, 55, 126);
    Btn_DMX_Collapse = makeCornerButton(GB_DMX, "Btn_DMX_Collapse", QStringLiteral("-"));
    Btn_DMX_Expande = makeCornerButton(GB_DMX, "Btn_DMX_Expande", QStringLiteral("+"));

    for (QGroupBox *gb : {GB_BACnet_Type, GB_BACnet, GB_BACnet_Serial, GB_DMX})
        frameGroup(gb);

    Btn_OK = makeFlatButton(this, QRect(71, 583, 112, 28));
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel = makeFlatButton(this, QRect(192, 583, 112, 28));
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    // Enter in a field must not press a button, as in the other windows.
    Btn_OK->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);

    // fullHeight 0 for the IP and serial groups means their height depends on the BACnet type and
    // is set by Move_GroupBoxs; the type and DMX groups get back their fixed 57 and 91. expanded
    // points at the member flags that Move_GroupBoxs reads. The list is built before FormCreate,
    // which walks it.
    m_groups = {
        {GB_BACnet_Type, Btn_BACnet_Type_Collapse, Btn_BACnet_Type_Expande, &GB_BACnet_Type_Visible,
         {L_BACnet_Type, CB_BACnet_Type}, 57},
        {GB_BACnet, Btn_BACnet_IP_Collapse, Btn_BACnet_IP_Expande, &GB_BACnet_IP_Visible, {L_BACnet_IP}, 0},
        {GB_BACnet_Serial, Btn_BACnet_Ser_Collapse, Btn_BACnet_Ser_Expande, &GB_BACnet_Ser_Visible,
         {L_BACnetSer_Baud, CB_BACnet_Ser_Baud}, 0},
        {GB_DMX, Btn_DMX_Collapse, Btn_DMX_Expande, &GB_DMX_Visible, {L_DMX_DMX, CB_DMX_DMX}, 91},
    };

    // Runs before any signal is connected, so the indexes and texts it sets neither set Is_Change
    // nor trigger a relayout.
    FormCreate();

    // Every edit and combo marks the form changed, octets included, but only the type combo also
    // relays out (see On_Change).
    for (QLineEdit *e : findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textChanged, this, &TFParGen::On_Change);
    for (QComboBox *c : findChildren<QComboBox *>())
        connect(c, &QComboBox::currentIndexChanged, this, &TFParGen::On_Change);
    connect(CB_EN_GAT, &QCheckBox::toggled, this, &TFParGen::On_Click);
    for (const Group &gr : std::as_const(m_groups)) {
        connect(gr.collapse, &QPushButton::clicked, this, &TFParGen::Btn_GB_Collapse);
        connect(gr.expand, &QPushButton::clicked, this, &TFParGen::Btn_GB_Expande);
    }
    // The dialog filters the key presses of the twelve octet fields to catch a typed ".".
    for (QLineEdit *e : std::as_const(m_octets))
        e->installEventFilter(this);
    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFParGen::Btn_CancelClick);
}

// One-time setup: device-name rules, the baud list, all groups hidden and expanded, then the first
// layout and the texts.
void TFParGen::FormCreate()
{
    setLabelText(L_SW_Code, Product_Code);
    CB_BACnet_Type->setCurrentIndex(0);
    for (QLineEdit *name : {E_BACnet_Name_Station, E_BACnet_Ser_Name_Station}) {
        // Device names are limited to 15 characters and lowered as they are typed.
        name->setMaxLength(15);
        name->setValidator(new LowerCaseValidator(name));
    }
    L_BACnet_TO_Poll->show();
    E_BACnet_TO_Poll->show();
    GB_BACnet->resize(GroupWidth, BACnetIpHeight);
    CB_BACnet_Ser_Baud->clear();
    CB_BACnet_Ser_Baud->addItems(parGenBaudRates());
    // Starts at 115200 if the rate list holds that text; otherwise findText gives -1 and no rate
    // is selected.
    CB_BACnet_Ser_Baud->setCurrentIndex(CB_BACnet_Ser_Baud->findText(QStringLiteral("115200")));
    // Hidden here and shown again by Move_GroupBoxs, which shows only the groups the current type
    // uses.
    for (const Group &gr : std::as_const(m_groups))
        gr.box->hide();
    Collapse_Expand_Creation();
    Move_GroupBoxs();
    Set_Lang();
}

void TFParGen::Collapse_Expand_Creation()
{
    // Every group starts expanded, with its collapse button shown and its expand button hidden in
    // the same place.
    for (const Group &gr : std::as_const(m_groups)) {
        *gr.expanded = true;
        gr.collapse->move(280, 10);
        gr.expand->move(280, 10);
        gr.collapse->show();
        gr.expand->hide();
    }
}

void TFParGen::Set_Lang()
{
    setWindowTitle(g.lang(400));
    L_SW_Desc->setText(g.lang(401));
    Btn_OK->setText(g.lang(402));
    Btn_Cancel->setText(g.lang(403));
    GB_BACnet_Type->setTitle(g.lang(404));
    // The title follows the type combo; the next Move_GroupBoxs replaces it with its own caption
    // for the type.
    GB_BACnet->setTitle(g.lang(CB_BACnet_Type->currentIndex() == 0 ? 406 : 444));
    CB_EN_GAT->setText(g.lang(409));
    GB_BACnet_Serial->setTitle(g.lang(413));
    GB_DMX->setTitle(g.lang(579));
    const std::pair<QLabel *, int> labels[] = {
        {L_SW_Desc, 401},         {L_BACnet_Type, 405},         {L_BACnet_IP, 407},
        {L_BACnet_SM, 408},       {L_BACnet_Port, 410},         {L_BACnet_Dev_Name, 411},
        {L_BACnet_DevInst, 412},  {L_BACnet_TO_Poll, 575},      {L_BACnetSer_Baud, 414},
        {L_BACnetSer_Par, 415},   {L_BACnetSer_DevName, 416},   {L_BACnetSer_MACAdd, 417},
        {L_BACnetSer_MaxMaster, 418}, {L_BACnetSer_MaxInfoFrames, 424}, {L_BACnetSer_DevInst, 556},
        {L_DMX_DMX, 580},         {L_DMX_Num_Channal, 583},
    };
    for (const auto &[label, index] : labels) {
        setLabelText(label, g.lang(index));
    }
    // The check box was only moved and never sized, so it is resized to fit the caption in the
    // current language.
    CB_EN_GAT->adjustSize();
    for (const Group &gr : std::as_const(m_groups)) {
        gr.collapse->setToolTip(g.lang(445));
        gr.expand->setToolTip(g.lang(446));
    }
    // Refilling the DMX combo resets it to its second entry, so a DMX choice made earlier by
    // setValues is lost if Set_Lang runs afterwards.
    CB_DMX_DMX->clear();
    CB_DMX_DMX->addItems({g.lang(581), g.lang(582)});
    CB_DMX_DMX->setCurrentIndex(1);
}

int TFParGen::exec()
{
    // A damaged file stops the showing: the window never appears, and result() is set to Rejected
    // to match the return value.
    if (!FormShow()) {
        setResult(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

bool TFParGen::FormShow()
{
    const QString &path = g.files.ParGen_Path;
    const ParGenRead read = readParGen(path);
    // Only a malformed or unreadable file counts as damaged; any other load status goes on with
    // the values readParGen returned. The flag is kept so Btn_OKClick refuses to write.
    m_fileDamaged = read.load.status == XmlLoad::Malformed || read.load.status == XmlLoad::Unreadable;
    if (m_fileDamaged) {
        // Editing would end in writing defaults over whatever the damaged file still holds.
        dialogs().error(parentWidget(), read.load.describe(path));
        return false;
    }
    // setValues fires textChanged and currentIndexChanged, which set Is_Change and may relay out,
    // hence the explicit layout and the reset of Is_Change after it.
    setValues(read.values);
    Move_GroupBoxs();
    Is_Change = false;
    return true;
}

void TFParGen::setValues(const ParGenValues &v)
{
    setPosition(CB_BACnet_Type, v.BACnet_Master_Type);
    E_IP1->setText(v.BACnet_Master_IP1);
    E_IP2->setText(v.BACnet_Master_IP2);
    E_IP3->setText(v.BACnet_Master_IP3);
    E_IP4->setText(v.BACnet_Master_IP4);
    E_SM1->setText(v.BACnet_Master_SM1);
    E_SM2->setText(v.BACnet_Master_SM2);
    E_SM3->setText(v.BACnet_Master_SM3);
    E_SM4->setText(v.BACnet_Master_SM4);
    CB_EN_GAT->setChecked(v.BACnet_Master_EN_GAT);
    E_GAT1->setText(v.BACnet_Master_GAT1);
    E_GAT2->setText(v.BACnet_Master_GAT2);
    E_GAT3->setText(v.BACnet_Master_GAT3);
    E_GAT4->setText(v.BACnet_Master_GAT4);
    E_PORT->setText(v.BACnet_Master_Port);
    // Names are shown in lower case whatever case the file holds, matching what typing allows.
    E_BACnet_Name_Station->setText(v.BACnet_Master_IP_Device_Name.toLower());
    E_BACnet_Dev_Ide->setText(v.BACnet_Master_Dev_Instance);
    E_BACnet_TO_Poll->setText(v.BACnet_Master_TimeOut_Polling);
    setPosition(CB_BACnet_Ser_Baud, v.BACnet_Master_Ser_Baud);
    setPosition(CB_BACnet_Ser_Parity, v.BACnet_Master_Ser_Par);
    E_BACnet_Ser_Name_Station->setText(v.BACnet_Master_Ser_Device_Name.toLower());
    E_BACnet_Ser_ID->setText(v.BACnet_Master_Ser_MAC_Address);
    E_BACnet_Ser_MaxMaster->setText(v.BACnet_Master_Ser_Max_Master);
    E_BACnet_Ser_MaxInfoFrames->setText(v.BACnet_Master_Ser_Max_Info_Frames);
    E_BACnetSer_Dev_Ide->setText(v.BACnet_Master_Ser_Dev_Instance);
    setPosition(CB_DMX_DMX, v.DMX_DMX);
    E_DMX_Num_Channel->setText(v.DMX_Num_Channels);
}

// Reads the controls as they stand, hidden or collapsed ones included; the combos give their
// index, or -1 when nothing is selected.
ParGenValues TFParGen::values() const
{
    ParGenValues v;
    v.BACnet_Master_Type = CB_BACnet_Type->currentIndex();
    v.BACnet_Master_IP1 = E_IP1->text();
    v.BACnet_Master_IP2 = E_IP2->text();
    v.BACnet_Master_IP3 = E_IP3->text();
    v.BACnet_Master_IP4 = E_IP4->text();
    v.BACnet_Master_SM1 = E_SM1->text();
    v.BACnet_Master_SM2 = E_SM2->text();
    v.BACnet_Master_SM3 = E_SM3->text();
    v.BACnet_Master_SM4 = E_SM4->text();
    v.BACnet_Master_EN_GAT = CB_EN_GAT->isChecked();
    v.BACnet_Master_GAT1 = E_GAT1->text();
    v.BACnet_Master_GAT2 = E_GAT2->text();
    v.BACnet_Master_GAT3 = E_GAT3->text();
    v.BACnet_Master_GAT4 = E_GAT4->text();
    v.BACnet_Master_Port = E_PORT->text();
    v.BACnet_Master_IP_Device_Name = E_BACnet_Name_Station->text();
    v.BACnet_Master_Dev_Instance = E_BACnet_Dev_Ide->text();
    v.BACnet_Master_TimeOut_Polling = E_BACnet_TO_Poll->text();
    v.BACnet_Master_Ser_Baud = CB_BACnet_Ser_Baud->currentIndex();
    v.BACnet_Master_Ser_Par = CB_BACnet_Ser_Parity->currentIndex();
    v.BACnet_Master_Ser_Device_Name = E_BACnet_Ser_Name_Station->text();
    v.BACnet_Master_Ser_MAC_Address = E_BACnet_Ser_ID->text();
    v.BACnet_Master_Ser_Max_Master = E_BACnet_Ser_MaxMaster->text();
    v.BACnet_Master_Ser_Max_Info_Frames = E_BACnet_Ser_MaxInfoFrames->text();
    v.BACnet_Master_Ser_Dev_Instance = E_BACnetSer_Dev_Ide->text();
    v.DMX_DMX = CB_DMX_DMX->currentIndex();
    v.DMX_Num_Channels = E_DMX_Num_Channel->text();
    return v;
}

// Groups are stacked down from y 70 with a 6-pixel gap. Under BACnet/IP with all groups expanded:
// type 70..127, GB_BACnet 133..479, DMX 485..576, buttons at 583, client height 576 + 48 = 624.
void TFParGen::Move_GroupBoxs()
{
    GB_BACnet_Type->move(8, 70);
    GB_BACnet_Type->show();
    // These rows are used only under BACnet/IP. Under MS/TP they are hidden, and the box is
    // shortened so the polling row falls outside it too.
    const QList<QWidget *> ipOnlyRows = {L_BACnet_Port,    E_PORT,          L_BACnet_Dev_Name, E_BACnet_Name_Station,
                                         L_BACnet_DevInst, E_BACnet_Dev_Ide};
    if (CB_BACnet_Type->currentIndex() == 0) {
        GB_BACnet_Serial->hide();
        GB_BACnet->move(8, bottom(GB_BACnet_Type) + 6);
        GB_BACnet->setTitle(g.lang(lang_entry::BACnet_Caption));
        GB_BACnet->show();
        // A collapsed group keeps its collapsed height and hidden rows; only an expanded one gets
        // its rows and full height back.
        if (GB_BACnet_IP_Visible) {
            for (QWidget *w : ipOnlyRows)
                w->show();
            GB_BACnet->resize(GroupWidth, BACnetIpHeight);
        }
    } else {
        if (GB_BACnet_Ser_Visible) {
            const QList<QWidget *> serialRows = {L_BACnetSer_MACAdd,    E_BACnet_Ser_ID,
                                                 L_BACnetSer_MaxMaster, E_BACnet_Ser_MaxMaster,
                                                 L_BACnetSer_MaxInfoFrames, E_BACnet_Ser_MaxInfoFrames,
                                                 L_BACnetSer_DevInst,   E_BACnetSer_Dev_Ide};
            for (QWidget *w : serialRows)
                w->show();
            // The height follows the last row: 247 + 21 + 15 = 283, the same height the group was
            // created with.
            GB_BACnet_Serial->resize(GroupWidth, bottom(E_BACnetSer_Dev_Ide) + 15);
        }
        GB_BACnet_Serial->move(8, bottom(GB_BACnet_Type) + 6);
        GB_BACnet_Serial->show();
        // Under MS/TP the serial group comes first, directly under the type group, and GB_BACnet
        // follows it.
        GB_BACnet->move(8, bottom(GB_BACnet_Serial) + 6);
        GB_BACnet->setTitle(g.lang(lang_entry::Ethernet_Update_Caption));
        GB_BACnet->show();
        if (GB_BACnet_IP_Visible) {
            for (QWidget *w : ipOnlyRows)
                w->hide();
            GB_BACnet->resize(GroupWidth, BACnetEthernetHeight);
        }
    }
    GB_DMX->move(8, bottom(GB_BACnet) + 6);
    GB_DMX->show();
    Btn_OK->move(71, bottom(GB_DMX) + 7);
    Btn_Cancel->move(192, bottom(GB_DMX) + 7);
    setFixedClientSize(this, 312, bottom(GB_DMX) + 48);
    // Runs last because which controls are in sight depends on the sizes just set.
    keyboardFollowsLayout();
}

void TFParGen::keyboardFollowsLayout()
{
    // A control cut off by its box's lower edge (a collapsed box, the polling row under MS/TP)
    // is out of sight, so Tab passes it by.
    for (const Group &gr : std::as_const(m_groups)) {
        for (QWidget *w : gr.box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // The first time a control is seen with tab focus, its own policy is saved in the
            // "tabFocus" property, and later runs restore from it, since an earlier run may have
            // set the live policy to NoFocus. Controls that never had tab focus, such as labels,
            // are skipped.
            if (!(w->focusPolicy() & Qt::TabFocus) && !w->property("tabFocus").isValid())
                continue;
            if (!w->property("tabFocus").isValid())
                w->setProperty("tabFocus", int(w->focusPolicy()));
            // A control is in sight only when its whole rectangle lies inside the box; one cut by
            // the edge at all loses focus.
            const bool inSight = gr.box->rect().contains(w->geometry());
            w->setFocusPolicy(inSight ? Qt::FocusPolicy(w->property("tabFocus").toInt()) : Qt::NoFocus);
        }
    }
    setTabOrderByPosition(this);
}

// Returns the group owning the given corner button, or null for any other object, including a null
// sender when a slot is called directly.
TFParGen::Group *TFParGen::groupOf(QObject *button)
{
    for (Group &gr : m_groups)
        if (gr.collapse == button || gr.expand == button)
            return &gr;
    return nullptr;
}

void TFParGen::Btn_GB_Collapse()
{
    Group *gr = groupOf(sender());
    if (!gr)
        return;
    // The height is set first, and Move_GroupBoxs then leaves it alone because the flag is now
    // false.
    gr->box->resize(GroupWidth, CollapsedHeight);
    for (QWidget *w : std::as_const(gr->firstRow))
        w->hide();
    gr->collapse->hide();
    gr->expand->show();
    *gr->expanded = false;
    Move_GroupBoxs();
}

void TFParGen::Btn_GB_Expande()
{
    Group *gr = groupOf(sender());
    if (!gr)
        return;
    for (QWidget *w : std::as_const(gr->firstRow))
        w->show();
    gr->collapse->show();
    gr->expand->hide();
    *gr->expanded = true;
    // The type and DMX groups get their fixed height back here; the IP and serial groups, with
    // fullHeight 0, are resized by Move_GroupBoxs now that the flag is true.
    if (gr->fullHeight > 0)
        gr->box->resize(GroupWidth, gr->fullHeight);
    Move_GroupBoxs();
}

void TFParGen::On_Change()
{
    Is_Change = true;
    // Only the type combo changes the layout; every other edit only marks the form changed.
    if (sender() == CB_BACnet_Type)
        Move_GroupBoxs();
}

// The gateway check box only marks the form changed; it does not enable or disable the gateway
// fields.
void TFParGen::On_Click() { Is_Change = true; }

bool TFParGen::KeyPress(QLineEdit *field, const QString &typed)
{
    // Any key other than a lone "." passes through to the field.
    if (typed != QStringLiteral("."))
        return false;
    const qsizetype i = m_octets.indexOf(field);
    // E_GAT4, the last field, has no next field, so the "." is swallowed there with no move.
    if (i >= 0 && i + 1 < m_octets.size()) {
        QLineEdit *next = m_octets.at(i + 1);
        // A next field that is hidden, disabled or out of the Tab order, for example in a
        // collapsed group, is not focused, but the "." is still swallowed.
        if (next->isEnabled() && next->isVisible() && next->focusPolicy() != Qt::NoFocus) {
            next->setFocus(Qt::OtherFocusReason);
            next->selectAll();
        }
    }
    // True for every ".", so a dot can never be typed into an octet field.
    return true;
}

bool TFParGen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *field = qobject_cast<QLineEdit *>(watched);
        // Only key presses on line edits are examined; every other event goes to the default
        // filter.
        if (field && KeyPress(field, static_cast<QKeyEvent *>(event)->text()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFParGen::Btn_OKClick()
{
    // Writing is refused while the loaded file was damaged.
    if (m_fileDamaged)
        return;
    const ParGenValues v = values();
    // A failed check keeps the window open and shows the message chosen by the check's string
    // index.
    const ParGenCheck check = Controllo_Dati(v);
    if (!check.ok()) {
        dialogs().error(this, g.lang(check.langIndex));
        return;
    }
    QString error;
    // On a write failure the window stays open and shows the native path with the error text.
    if (!writeParGen(g.files.ParGen_Path, v, &error)) {
        // Closing as if saved would lose the user's settings without a word.
        dialogs().error(this, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(g.files.ParGen_Path), error));
        return;
    }
    accept();
}

void TFParGen::Btn_CancelClick()
{
    // The question is asked only after an edit, and declining it keeps the window open.
    if (Is_Change && !dialogs().question(this, g.lang(lang_entry::Discard_Changes)))
        return;
    reject();
}

void TFParGen::keyPressEvent(QKeyEvent *event)
{
    // Escape is the Cancel button, question included; the close box alone skips the question.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Btn_CancelClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFParGen::showEvent(QShowEvent *event)
{
    // Centres the frame, not just the client area, on its screen's available area at every
    // showing: an available area of 0,0 1920x1040 and a 330x660 frame give 795,190.
    QDialog::showEvent(event);
    if (const QScreen *s = screen()) {
        const QRect avail = s->availableGeometry();
        move(avail.x() + (avail.width() - frameGeometry().width()) / 2,
             avail.y() + (avail.height() - frameGeometry().height()) / 2);
    }
    // A window taller than the available area gets a negative y, so it is pulled down to 0 to keep
    // the title bar on screen.
    if (y() < 0)
        move(x(), 0);
}

void TFParGen::changeEvent(QEvent *event)
{
    // Applies the same clamp each time the window becomes active, in case it was moved above the
    // top edge.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && y() < 0)
        move(x(), 0);
    QDialog::changeEvent(event);
}

} // namespace rv318
