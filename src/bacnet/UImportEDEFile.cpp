/*
 * Builds and runs the EDE import dialog: a title panel holding the address field, a grid of the
 * loaded objects, and a button panel with OK, Cancel, select-all and unselect-all. exec() first
 * calls FormShow(), which loads EDE_File into m_vars and shows it through the EdeVarModel built
 * over m_vars; each change to m_vars is followed by m_model->reload(). The six flag columns are
 * drawn by a CheckBoxDelegate. The model's writeRefused signal comes back here as an error dialog,
 * and a header double click comes back as a whole-column toggle. OK closes the dialog only after
 * edeAddressError accepts the typed address for App_BACnet_Type, and layoutControls places every
 * widget by hand at each size.
 */
#include "UImportEDEFile.h"

#include "common/Globals.h"
#include "bacnet/EdeImport.h"
#include "bacnet/EdeVarModel.h"
#include "common/Dialogs.h"
#include "common/GridDelegates.h"
#include "common/LangEntries.h"
#include "common/WindowLook.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>

namespace rv318 {

namespace {

// The dialog's starting size, which FormCreate also sets as its minimum.
constexpr int ClientWidth = 880;
constexpr int ClientHeight = 337;
// Heights of the top and bottom bands; the grid gets the rest, 337 - 69 - 40 = 228 pixels at the
// starting size.
constexpr int TitleHeight = 69;
constexpr int ButtonPanelHeight = 40;
constexpr int RowHeight = 20;
// Width that layoutControls assumes for each select button when it places them and the object
// count label.
constexpr int ButtonWidth = 110;

// Column widths; Description takes what is left.
constexpr int Widths[EdeVarModel::ColumnCount] = {36, 50, 42, 42, 130, 80, 66, 200, 88, 70, 74};

} // namespace

TFImportEDEFile::TFImportEDEFile(Globals &g, QWidget *parent) : QDialog(parent), m_g(g)
{
    setObjectName(QStringLiteral("TFImportEDEFile"));
    FormCreate();
}

TFImportEDEFile::~TFImportEDEFile() = default;

void TFImportEDEFile::FormCreate()
{
    applyWindowLook(this);
    const TitlePanel t = makeTitlePanel(this, ClientWidth, TitleHeight);
    P_Title = t.P_Title;
    L_SW_Code = t.L_SW_Code;
    L_SW_Desc = t.L_SW_Desc;
    setLabelText(L_SW_Code, Product_Code);

    // The slave's address, on the right of the title panel.
    LID_IP = makeLabel(P_Title, 0, 14);
    LID_IP->setObjectName(QStringLiteral("LID_IP"));
    E_ID_IP = new QLineEdit(P_Title);
    E_ID_IP->setObjectName(QStringLiteral("E_ID_IP"));
    // A fixed width: layoutControls reads it to align the label and the field 16 pixels from the
    // right edge.
    E_ID_IP->resize(200, 22);
    CB_Modbus_Reg_Integrity = new QCheckBox(this);
    CB_Modbus_Reg_Integrity->setObjectName(QStringLiteral("CB_Modbus_Reg_Integrity"));
    CB_Modbus_Reg_Integrity->hide();

    ACG = new QTableView(this);
    ACG->setObjectName(QStringLiteral("ACG"));
    // The model is created over m_vars before any data exists; FormShow fills m_vars later and
    // reloads the model.
    m_model = new EdeVarModel(m_vars, this);
    ACG->setModel(m_model);
    ACG->verticalHeader()->hide();
    ACG->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ACG->verticalHeader()->setDefaultSectionSize(RowHeight);
    ACG->horizontalHeader()->setHighlightSections(false);
    ACG->horizontalHeader()->setMinimumSectionSize(24);
    ACG->setSelectionMode(QAbstractItemView::SingleSelection);
    ACG->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Text cells are never edited; the flag columns are handled by the CheckBoxDelegate set below.
    ACG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ACG->setWordWrap(false);
    ACG->setCornerButtonEnabled(false);
    // One delegate, parented to the grid, serves all six flag columns.
    auto *checks = new CheckBoxDelegate(ACG);
    for (int c = 0; c < EdeVarModel::ColumnCount; ++c) {
        ACG->setColumnWidth(c, Widths[c]);
        if (c == EdeVarModel::ColImport || c == EdeVarModel::ColRead || c == EdeVarModel::ColWrite
            || c == EdeVarModel::ColCommandable || c == EdeVarModel::ColReadSwap || c == EdeVarModel::ColWriteSwap)
            ACG->setItemDelegateForColumn(c, checks);
    }
    // Stretch overrides the Widths entry for Description, so that column takes any width the
    // dialog gains.
    ACG->horizontalHeader()->setSectionResizeMode(EdeVarModel::ColDescription, QHeaderView::Stretch);
    // A header double click reports only a column, so it is passed on as row 0, which
    // ACGDblClickCell treats as the header.
    connect(ACG->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int col) { ACGDblClickCell(0, col); });
    // The refused row number is shown between two language texts: Only_Read_Line, then the number,
    // then Only_Read_Detail.
    connect(m_model, &EdeVarModel::writeRefused, this, [this](int row) {
        dialogs().error(this, m_g.lang(lang_entry::Only_Read_Line) + QString::number(row)
                                  + m_g.lang(lang_entry::Only_Read_Detail));
    });

    const ButtonPanel buttons = makeButtonPanel(this, 16, 134);
    P_Button = buttons.P_Button;
    Btn_OK = buttons.Btn_OK;
    Btn_Cancel = buttons.Btn_Cancel;
    Btn_Select_All = makePanelButton(P_Button, "Btn_Select_All");
    Btn_Unselect_All = makePanelButton(P_Button, "Btn_Unselect_All");
    L_Objects = new QLabel(P_Button);
    L_Objects->setObjectName(QStringLiteral("L_Objects"));
    L_Objects->setWordWrap(true);
    connect(Btn_OK, &QPushButton::clicked, this, &TFImportEDEFile::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Select_All, &QPushButton::clicked, this, &TFImportEDEFile::Btn_Select_AllClick);
    connect(Btn_Unselect_All, &QPushButton::clicked, this, &TFImportEDEFile::Btn_Unselect_AllClick);

    // Texts come after every widget exists, because Set_Lang writes into the buttons and the model
    // headers.
    Set_Lang();
    resize(ClientWidth, ClientHeight);
    setMinimumSize(ClientWidth, ClientHeight);
    // Lays the children out at the starting size; resizeEvent repeats this for every later size.
    layoutControls(ClientWidth, ClientHeight);
}

void TFImportEDEFile::Set_Lang()
{
    setWindowTitle(m_g.lang(700));
    setLabelText(L_SW_Desc, m_g.lang(701));
    Btn_OK->setText(m_g.lang(702));
    Btn_Cancel->setText(m_g.lang(703));
    QStringList headers;
    // Nine language entries, 704 to 712, name the first nine columns; the two swap columns get
    // fixed English headers, making 11, one per Widths entry.
    for (int entry = 704; entry <= 712; ++entry)
        headers << m_g.lang(entry);
    headers << QStringLiteral("Read Swap") << QStringLiteral("Write Swap");
    m_model->setHeaders(headers);
    setLabelText(LID_IP, m_g.lang(715));
    Btn_Select_All->setText(m_g.lang(718));
    Btn_Unselect_All->setText(m_g.lang(719));
    CB_Modbus_Reg_Integrity->setText(m_g.lang(720));
}

void TFImportEDEFile::resizeEvent(QResizeEvent *event)
{
    layoutControls(event->size().width(), event->size().height());
    QDialog::resizeEvent(event);
}

void TFImportEDEFile::layoutControls(int w, int h)
{
    P_Title->setGeometry(0, 0, w, TitleHeight);
    // At width 880 the address column starts at 880 - 16 - 200 = 664; the label sits at y 14 and
    // the field 20 pixels below it.
    const int addressLeft = w - 16 - E_ID_IP->width();
    LID_IP->move(addressLeft, 14);
    E_ID_IP->move(addressLeft, 34);
    // qMax keeps the grid height non-negative when h is below 109.
    ACG->setGeometry(0, TitleHeight, w, qMax(0, h - TitleHeight - ButtonPanelHeight));
    P_Button->setGeometry(0, h - ButtonPanelHeight, w, ButtonPanelHeight);
    // Both select buttons hang from the right edge with an 8 pixel gap between them: at width 880,
    // Unselect All is at x 754 and Select All at 636.
    Btn_Unselect_All->move(w - 16 - ButtonWidth, 6);
    Btn_Select_All->move(w - 16 - 2 * ButtonWidth - 8, 6);
    // The count label starts at 134 + 110 + 16 = 260 and ends 16 pixels before Select All; at
    // width 880 its width is 880 - 16 - 220 - 8 - 16 - 260 = 360.
    const int labelLeft = 134 + ButtonWidth + 16;
    L_Objects->setGeometry(labelLeft, 2, qMax(0, w - 16 - 2 * ButtonWidth - 8 - 16 - labelLeft), ButtonPanelHeight - 4);
}

bool TFImportEDEFile::FormShow()
{
    E_ID_IP->setFocus();
    // Emptied before loading, so a failed load leaves the grid with no rows rather than an earlier
    // file's objects.
    m_vars.clear();
    m_load = Load_EDE_File(EDE_File);
    if (!m_load.ok()) {
        // A missing file gets a fixed wording; any other failure uses the reason the loader
        // reports.
        const QString why = m_load.file.status == ReadStatus::Missing ? QStringLiteral("it does not exist")
                                                                       : m_load.file.reason;
        // The model is reloaded so that it reflects the emptied m_vars before the error dialog
        // blocks.
        m_model->reload();
        dialogs().error(this, QStringLiteral("The EDE file %1 cannot be read: %2.")
                                  .arg(QDir::toNativeSeparators(EDE_File), why));
        // exec() then returns Rejected without showing the dialog.
        return false;
    }
    // The list moves into m_vars, and the moved-from list is reset to a defined empty state, so
    // lastLoad() never exposes it.
    m_vars = std::move(m_load.List_EDE_Var);
    m_load.List_EDE_Var = {};
    Show_Data_in_Grid();
    return true;
}

void TFImportEDEFile::Show_Data_in_Grid()
{
    // The model is reloaded first, so the current index set below refers to the new rows.
    m_model->reload();
    ACG->scrollToTop();
    ACG->setCurrentIndex(m_model->index(0, EdeVarModel::ColImport));
    QString text;
    if (m_vars.isEmpty()) {
        // A negative dataStart means the loader found no "#mandatory" line; otherwise objects were
        // read, but none had a type that is kept.
        text = m_load.dataStart < 0
                   ? QStringLiteral("No object found: the file has no \"#mandatory\" line before its objects.")
                   : QStringLiteral("No object of a type the gateway reads or writes was found in this file.");
        L_Objects->setStyleSheet(QStringLiteral("color: rgb(176, 0, 0); font-weight: bold;"));
    } else {
        // For example, 12 kept objects and 3 dropped lines read "12 objects; 3 of other types not
        // listed".
        text = m_vars.size() == 1 ? QStringLiteral("1 object") : QStringLiteral("%1 objects").arg(m_vars.size());
        if (m_load.droppedLines > 0)
            text += QStringLiteral("; %1 of other types not listed").arg(m_load.droppedLines);
        // The empty style sheet removes the red bold that an earlier empty load may have set.
        L_Objects->setStyleSheet(QString());
    }
    L_Objects->setText(text);
    Btn_Select_All->setEnabled(!m_vars.isEmpty());
    Btn_Unselect_All->setEnabled(!m_vars.isEmpty());
}

int TFImportEDEFile::exec()
{
    // Loading happens on each exec(), so a dialog reused with a new EDE_File shows that file.
    if (!FormShow())
        return QDialog::Rejected;
    return QDialog::exec();
}

QString TFImportEDEFile::address() const { return E_ID_IP->text(); }

void TFImportEDEFile::Btn_OKClick()
{
    // A non-zero result is a language entry index, shown as the error text; the dialog stays open
    // with the focus back on the address.
    const int error = edeAddressError(E_ID_IP->text(), App_BACnet_Type);
    if (error != 0) {
        dialogs().error(this, m_g.lang(error));
        E_ID_IP->setFocus();
        return;
    }
    accept();
}

// Only the Import column changes; the read, write and swap flags keep their values.
void TFImportEDEFile::Btn_Select_AllClick() { m_model->setAll(EdeVarModel::ColImport, true); }

void TFImportEDEFile::Btn_Unselect_AllClick() { m_model->setAll(EdeVarModel::ColImport, false); }

void TFImportEDEFile::ACGDblClickCell(int row, int col)
{
    if (row != 0 || (col != EdeVarModel::ColReadSwap && col != EdeVarModel::ColWriteSwap))
        return;
    // The new value is the opposite of the first object's flag: if that object has Read Swap set,
    // every object loses it, even those that had it clear.
    m_model->setAll(col, !m_model->flag(0, col));
}

} // namespace rv318
