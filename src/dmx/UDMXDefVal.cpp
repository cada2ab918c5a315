/*
 * A dialog that lists one row per DMX channel with its editable default value and note. exec first
 * runs FormShow, which loads the row count and the stored rows and fills the table; if either file
 * is damaged, the dialog is rejected without showing. OK runs the range check, writes every row
 * back through writeDmxDefaults and closes only when that write succeeds. Cancel rejects without
 * writing. The layout is recomputed on every resize from the title and button panel heights.
 */
#include "UDMXDefVal.h"

#include "DmxDefaultsFile.h"
#include "common/Globals.h"
#include "common/Dialogs.h"
#include "common/WindowLook.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>

namespace rv318 {

namespace {
// The starting client size; layoutControls derives the table's height from it.
constexpr int ClientWidth = 475;
constexpr int ClientHeight = 337;
constexpr int TitleHeight = 69;
constexpr int ButtonPanelHeight = 40;
constexpr int RowHeight = 22;
// Column indexes used both to fill the table and to read the cells back.
enum Column { ColChannel = 0, ColValue = 1, ColMnemonic = 2 };
// Delphi colour 16710368 (BGR 0xFEFBE0).
const QColor ValueBackground(0xE0, 0xFB, 0xFE);
} // namespace

TFDMXDefVal::TFDMXDefVal(Globals &g, QWidget *parent) : QDialog(parent), m_g(g)
{
    setObjectName(QStringLiteral("TFDMXDefVal"));
    applyWindowLook(this);

    const TitlePanel t = makeTitlePanel(this, ClientWidth, TitleHeight);
    P_Title = t.P_Title;
    L_SW_Code = t.L_SW_Code;
    L_SW_Desc = t.L_SW_Desc;
    setLabelText(L_SW_Code, Product_Code);

    ACG_DMX_Def_Val = new QTableWidget(0, 3, this);
    ACG_DMX_Def_Val->setObjectName(QStringLiteral("ACG_DMX_Def_Val"));
    ACG_DMX_Def_Val->verticalHeader()->hide();
    ACG_DMX_Def_Val->verticalHeader()->setDefaultSectionSize(RowHeight);
    ACG_DMX_Def_Val->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ACG_DMX_Def_Val->setColumnWidth(ColChannel, 100);
    ACG_DMX_Def_Val->setColumnWidth(ColValue, 100);
    ACG_DMX_Def_Val->setColumnWidth(ColMnemonic, 250);
    ACG_DMX_Def_Val->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing any key starts editing the current cell, so values can be typed straight in.
    ACG_DMX_Def_Val->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                     | QAbstractItemView::AnyKeyPressed);

    const ButtonPanel buttons = makeButtonPanel(this, 16, 134);
    P_Button = buttons.P_Button;
    Btn_OK = buttons.Btn_OK;
    Btn_Cancel = buttons.Btn_Cancel;
    connect(Btn_OK, &QPushButton::clicked, this, &TFDMXDefVal::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(ClientWidth, ClientHeight);
    layoutControls(ClientWidth, ClientHeight);
    Set_Lang();
}

void TFDMXDefVal::Set_Lang()
{
    setWindowTitle(m_g.lang(2600));
    setLabelText(L_SW_Desc, m_g.lang(2601));
    Btn_OK->setText(m_g.lang(2602));
    Btn_Cancel->setText(m_g.lang(2603));
    ACG_DMX_Def_Val->setHorizontalHeaderLabels({m_g.lang(2604), m_g.lang(2605), m_g.lang(2606)});
}

void TFDMXDefVal::resizeEvent(QResizeEvent *event)
{
    // Controls are placed before the base handler runs, so they already match the new size.
    layoutControls(event->size().width(), event->size().height());
    QDialog::resizeEvent(event);
}

void TFDMXDefVal::layoutControls(int w, int h)
{
    P_Title->setGeometry(0, 0, w, TitleHeight);
    // qMax keeps the height from going negative when the window is shorter than the two panels. At
    // 337 pixels high the table gets 337 - 69 - 40 = 228, about ten rows of 22.
    ACG_DMX_Def_Val->setGeometry(0, TitleHeight, w, qMax(0, h - TitleHeight - ButtonPanelHeight));
    P_Button->setGeometry(0, h - ButtonPanelHeight, w, ButtonPanelHeight);
}

bool TFDMXDefVal::FormShow()
{
    const DmxChannelCount count = readDmxChannelCount(m_g.files.ParGen_Path);
    // A missing settings file is accepted and gives 512 rows; only a damaged one stops the dialog.
    if (count.load.status != XmlLoad::Ok && count.load.status != XmlLoad::Missing) {
        dialogs().error(this, count.load.describe(m_g.files.ParGen_Path));
        return false;
    }
    const DmxDefaultsRead read = readDmxDefaults(m_g.files.DMX_Default_Values_Path, count.rows);
    // A missing defaults file gives rows of "0" with empty notes, while a damaged one stops the
    // dialog.
    if (read.load.status != XmlLoad::Ok && read.load.status != XmlLoad::Missing) {
        dialogs().error(this, read.load.describe(m_g.files.DMX_Default_Values_Path));
        return false;
    }

    QTableWidget *t = ACG_DMX_Def_Val;
    // clearContents followed by setRowCount replaces any rows left from an earlier opening.
    t->clearContents();
    t->setRowCount(int(read.rows.size()));
    for (int r = 0; r < read.rows.size(); ++r) {
        auto *channel = new QTableWidgetItem(QString::number(r + 1));
        // Only the enabled flag is set, so the channel number can be neither edited nor selected.
        channel->setFlags(Qt::ItemIsEnabled);
        t->setItem(r, ColChannel, channel);
        auto *value = new QTableWidgetItem(read.rows.at(r).Default_Value);
        value->setBackground(ValueBackground);
        t->setItem(r, ColValue, value);
        t->setItem(r, ColMnemonic, new QTableWidgetItem(read.rows.at(r).Mnemonic));
    }
    // Starts on the first value cell so that editing begins there.
    if (t->rowCount() > 0)
        t->setCurrentCell(0, ColValue);
    return true;
}

int TFDMXDefVal::exec()
{
    // A false FormShow has already shown its error, so the dialog returns Rejected without
    // appearing.
    if (!FormShow())
        return QDialog::Rejected;
    return QDialog::exec();
}

namespace {
// A cell that was never given an item reads as empty text.
QString cellText(const QTableWidget *t, int row, int column)
{
    const QTableWidgetItem *item = t->item(row, column);
    return item ? item->text() : QString();
}
} // namespace

bool TFDMXDefVal::Controllo_dati()
{
    QStringList values;
    for (int r = 0; r < ACG_DMX_Def_Val->rowCount(); ++r)
        values << cellText(ACG_DMX_Def_Val, r, ColValue);
    // The qualified name is needed because the member of the same name hides the free function.
    const DmxCheck check = rv318::Controllo_dati(values);
    if (check.ok())
        return true;
    dialogs().error(this, check.message(m_g.Lang_Table));
    return false;
}

void TFDMXDefVal::Btn_OKClick()
{
    // On a failed check or write, the dialog stays open with the edits kept.
    if (!Controllo_dati())
        return;
    QList<DmxDefaultRow> rows;
    for (int r = 0; r < ACG_DMX_Def_Val->rowCount(); ++r)
        rows.append({cellText(ACG_DMX_Def_Val, r, ColValue), cellText(ACG_DMX_Def_Val, r, ColMnemonic)});
    QString error;
    if (!writeDmxDefaults(m_g.files.DMX_Default_Values_Path, rows, &error)) {
        dialogs().error(this, QStringLiteral("%1: %2").arg(m_g.files.DMX_Default_Values_Path, error));
        return;
    }
    accept();
}

} // namespace rv318
