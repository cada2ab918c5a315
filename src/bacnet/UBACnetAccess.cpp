/*
 * Runs the access-tables dialog: a read and a write sheet, each a QTableView over a TextGridModel
 * on one grid of m_tables, with widths, delegates and headers set up in FormCreate. exec calls
 * FormShow, which resets the grids, reads the master type and DMX settings from ParGen.xml, shows
 * only the table the direction uses and loads the access file. Only then is m_loaded set, and
 * import, channel map, paste and OK do nothing without it. Each grid change goes into m_history,
 * and model signals refresh the channel map.
 */
#include "UBACnetAccess.h"

#include "common/LangEntries.h"
#include "common/Globals.h"
#include "bacnet/AccessChecks.h"
#include "bacnet/ChannelUsage.h"
#include "bacnet/EdeImport.h"
#include "bacnet/UChannelMap.h"
#include "bacnet/UImportEDEFile.h"
#include "comm/ParGenFile.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/LangAdded.h"
#include "common/GridDelegates.h"
#include "common/GridOptions.h"
#include "common/SheetView.h"
#include "common/TabSeparated.h"
#include "common/TextGridModel.h"
#include "common/WindowLook.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace rv318 {

namespace {

// Client widths chosen by clientWidthFor from the screen width.
constexpr int WideClientWidth = 1305;
constexpr int NarrowClientWidth = 1000;
constexpr int WideScreenAbove = 1270;
constexpr int ClientHeight = 640;
// Heights of the title band and the button panel; layoutControls gives the tabs what is left
// between them, e.g. 640 - 69 - 40 = 531 pixels.
constexpr int TitleHeight = 69;
constexpr int ButtonPanelHeight = 40;
constexpr int RowHeight = 20;
// Width used to space the row buttons and to keep the import button at the right edge in
// layoutControls.
constexpr int ButtonWidth = 110;
// A DMX universe: the Position list never offers more channels than the device has.
constexpr int MaxChannels = 512;

// Column widths by real column; the last (Mnemonic) also takes what is left of the width.
constexpr int ReadWidths[ReadCol::Count] = {
    40,  // N
    52,  // Enable
    115, // IP Address / Slave ID
    160, // Object Type
    85,  // Instance
    150, // Property (hidden)
    50,  // NByte (hidden)
    58,  // En Dest
    58,  // D Net
    52,  // D Len
    150, // D Add
    72,  // Poll Time
    62,  // Max Err
    72,  // Position
    60,  // Start Bit (hidden)
    50,  // Swap (hidden)
    120, // Convertion (hidden)
    80,  // Float To Int (hidden)
    80,  // Molt. Factor (hidden)
    200, // Mnemonic
};
// Indexed like WriteCol, as ReadWidths is by ReadCol; buildSheet reads one entry for each real
// column of the grid.
constexpr int WriteWidths[WriteCol::Count] = {
    40,  // N
    52,  // Enable
    105, // IP Address / Slave ID
    145, // Object Type
    95,  // Data Type
    80,  // Instance
    150, // Property (hidden)
    56,  // Priority
    50,  // NByte (hidden)
    58,  // En Dest
    52,  // D Net
    50,  // D Len
    110, // D Add
    58,  // Change
    50,  // Timer
    68,  // Poll Time
    58,  // Max Err
    68,  // Position
    60,  // Start Bit (hidden)
    50,  // Swap (hidden)
    120, // Convertion (hidden)
    80,  // Int To Float (hidden)
    80,  // Molt. Factor (hidden)
    100, // Mnemonic
};

// The Position column sits at a different place in each table, so the pick list and the jump from
// the channel map look it up by section.
int positionColumn(AccessSection s)
{
    return s == AccessSection::Read ? int(ReadCol::Position) : int(WriteCol::Position);
}

// Uses the same entries (606, 607) as the tab texts, so messages name a table as its tab does.
QString sectionCaption(const Globals &g, AccessSection s)
{
    return g.lang(s == AccessSection::Read ? 606 : 607);
}

} // namespace

TFBACnetAccess::TFBACnetAccess(Globals &g, QWidget *parent) : QDialog(parent), m_g(g)
{
    setObjectName(QStringLiteral("TFBACnetAccess"));
    FormCreate();
}

TFBACnetAccess::~TFBACnetAccess()
{
    // An edit still open commits while the tables it writes into are alive.
    hide();
}

// Screens wider than WideScreenAbove get the wide client, e.g. 1280 gives 1305 and 1024 gives
// 1000; exactly 1270 still gets 1000.
int TFBACnetAccess::clientWidthFor(int screenWidth)
{
    return screenWidth > WideScreenAbove ? WideClientWidth : NarrowClientWidth;
}

void TFBACnetAccess::FormCreate()
{
    applyWindowLook(this);
    // With no primary screen the width counts as 0, which picks the narrow client.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int width = clientWidthFor(screen ? screen->geometry().width() : 0);

    const TitlePanel t = makeTitlePanel(this, width, TitleHeight);
    P_Title = t.P_Title;
    L_SW_Code = t.L_SW_Code;
    L_SW_Desc = t.L_SW_Desc;
    setLabelText(L_SW_Code, Product_Code);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Both sheets must exist before buildEditActions, which adds its actions to each view, and
    // before the model connections below.
    buildSheet(m_read, "TS_BACnet_Read", "ACG1");
    buildSheet(m_write, "TS_BACnet_Write", "ACG2");
    buildEditActions();

    const ButtonPanel buttons = makeButtonPanel(this, 16, 134);
    P_Button = buttons.P_Button;
    Btn_OK = buttons.Btn_OK;
    Btn_Cancel = buttons.Btn_Cancel;
    Btn_InsRow = makePanelButton(P_Button, "Btn_InsRow");
    Btn_DelRow = makePanelButton(P_Button, "Btn_DelRow");
    Btn_Import_CSV = makePanelButton(P_Button, "Btn_Import_CSV");
    connect(Btn_Import_CSV, &QPushButton::clicked, this, &TFBACnetAccess::Btn_Import_CSVClick);
    connect(Btn_OK, &QPushButton::clicked, this, &TFBACnetAccess::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFBACnetAccess::Btn_CancelClick);
    connect(Btn_InsRow, &QPushButton::clicked, this, &TFBACnetAccess::Btn_InsRowClick);
    connect(Btn_DelRow, &QPushButton::clicked, this, &TFBACnetAccess::Btn_DelRowClick);
    Btn_Channel_Map = makePanelButton(P_Button, "Btn_Channel_Map");
    connect(Btn_Channel_Map, &QPushButton::clicked, this, &TFBACnetAccess::Btn_Channel_MapClick);
    // The channel map is created once and reused; rowActivated moves to the Position cell of the
    // row it names.
    FChannelMap = new TFChannelMap(m_g, this);
    connect(FChannelMap, &TFChannelMap::rowActivated, this,
            [this](AccessSection s, int row) { selectCell(s, row, positionColumn(s)); });
    // Every change of a table (typing, row operations, load, import) reaches the map.
    connect(this, &QDialog::finished, FChannelMap, &QWidget::hide);
    for (const Sheet *sheet : {&m_read, &m_write}) {
        connect(sheet->model, &QAbstractItemModel::dataChanged, FChannelMap, &TFChannelMap::refresh);
        connect(sheet->model, &QAbstractItemModel::modelReset, FChannelMap, &TFChannelMap::refresh);
    }

    // Lays the children out for the starting size at once; later sizes come through resizeEvent.
    resize(width, ClientHeight);
    setMinimumSize(640, 360);
    layoutControls(width, ClientHeight);

    // Texts; the Position columns are headed "Channels" until the language changes.
    Set_Lang();
    // Set after Set_Lang, which clears it, so the applyHeaders call below heads Position as
    // channels; the next Set_Lang turns it back.
    m_positionAsChannels = true;
    // The import window is created with this one and takes its texts once, now.
    FImportEDEFile = new TFImportEDEFile(m_g, this);
    applyHeaders();
    applyHiddenColumns();
}

// Builds one tab for sheet.section, which must already be set because the grid, the widths and the
// pick lists are all chosen by it. Delegates come from each column's grid.editor: one shared check
// delegate, and combo delegates for free and picked values.
void TFBACnetAccess::buildSheet(Sheet &sheet, const char *pageName, const char *gridName)
{
    const AccessSection s = sheet.section;
    TextGrid &grid = m_tables.grid(s);

    sheet.page = new QWidget;
    sheet.page->setObjectName(QString::fromLatin1(pageName));
    auto *layout = new QVBoxLayout(sheet.page);
    layout->setContentsMargins(2, 2, 2, 2);

    auto *view = new QTableView(sheet.page);
    view->setObjectName(QString::fromLatin1(gridName));
    sheet.view = view;
    sheet.model = new TextGridModel(grid, this);
    view->setModel(sheet.model);
    layout->addWidget(view);

    // The vertical header is hidden because the N column carries the row numbers.
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(RowHeight);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setMinimumSectionSize(24);
    view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);

    auto *checks = new CheckBoxDelegate(view);
    // Each widths array has to hold realColumnCount entries.
    const int *widths = s == AccessSection::Read ? ReadWidths : WriteWidths;
    for (int c = 0; c < grid.realColumnCount(); ++c) {
        view->setColumnWidth(c, widths[c]);
        switch (grid.editor(c)) {
        case CellEditor::CheckBox:
            view->setItemDelegateForColumn(c, checks);
            break;
        case CellEditor::FreeCombo:
            // Lists are built here with a count of 0; FormShow later gives the Position list its
            // real items through sheet.position.
            view->setItemDelegateForColumn(c, new ComboDelegate(ComboDelegate::FreeText, accessPickList(s, c, 0), view));
            break;
        case CellEditor::PickList: {
            auto *d = new ComboDelegate(ComboDelegate::PickList, accessPickList(s, c, 0), view);
            view->setItemDelegateForColumn(c, d);
            // The Position delegate is kept, since its items depend on the channel count read in
            // FormShow.
            if (c == positionColumn(s))
                sheet.position = d;
            break;
        }
        default:
            break;
        }
    }
    installGridOptions(view, m_g.Opt_Enter_Next_Cell, m_g.Opt_Auto_Size_Cols);
    selectRowsByRowNumber(view);
    // Each typed edit is recorded with the section as the history grid id, so undo returns to the
    // right table.
    connect(sheet.model, &TextGridModel::cellEdited, this,
            [this, s](int row, int col, const QString &before, const QString &after) {
                m_history.recordCell(int(s), row, col, before, after);
                updateEditActions();
            });
    // The tab text stays empty until Set_Lang.
    PageControl1->addTab(sheet.page, QString());
}

// Puts every caption from Lang_Table, then clears m_positionAsChannels so that from now on the
// Position columns carry their own header.
void TFBACnetAccess::Set_Lang()
{
    setWindowTitle(m_g.lang(600));
    setLabelText(L_SW_Desc, m_g.lang(601));
    Btn_OK->setText(m_g.lang(602));
    Btn_Cancel->setText(m_g.lang(603));
    Btn_DelRow->setText(m_g.lang(604));
    Btn_InsRow->setText(m_g.lang(605));
    Btn_Import_CSV->setText(m_g.lang(659));
    Btn_Channel_Map->setText(m_g.lang(Msg_Channel_Map));
    FChannelMap->Set_Lang();
    PageControl1->setTabText(PageControl1->indexOf(m_read.page), m_g.lang(606));
    PageControl1->setTabText(PageControl1->indexOf(m_write.page), m_g.lang(607));
    m_copy->setText(m_g.lang(Menu_Copy));
    m_paste->setText(m_g.lang(Menu_Paste));
    m_undo->setText(m_g.lang(Menu_Undo));
    m_redo->setText(m_g.lang(Menu_Redo));
    m_positionAsChannels = false;
    applyHeaders();
}

// Headers depend on the master type (the address column's name) and on m_positionAsChannels, so
// this runs again after either changes.
void TFBACnetAccess::applyHeaders()
{
    for (Sheet *sheet : {&m_read, &m_write}) {
        QStringList headers;
        const int columns = m_tables.grid(sheet->section).realColumnCount();
        for (int c = 0; c < columns; ++c)
            headers << accessHeaderText(m_g.Lang_Table, sheet->section, c, m_masterType, m_positionAsChannels);
        sheet->model->setHeaders(headers);
    }
}

void TFBACnetAccess::applyHiddenColumns()
{
    for (Sheet *sheet : {&m_read, &m_write}) {
        const TextGrid &grid = m_tables.grid(sheet->section);
        for (int c = 0; c < grid.realColumnCount(); ++c)
            sheet->view->setColumnHidden(c, grid.isHidden(c));
    }
}

void TFBACnetAccess::resizeEvent(QResizeEvent *event)
{
    // The children are placed for the new size before the base class handles the event.
    layoutControls(event->size().width(), event->size().height());
    QDialog::resizeEvent(event);
}

// With w = 1305, Ins goes to x 290, Del to 408, Map to 526 and Import to max(644, 1305 - 16 - 110)
// = 1179. On a narrow window, Import stays at 644 beside the map button.
void TFBACnetAccess::layoutControls(int w, int h)
{
    P_Title->setGeometry(0, 0, w, TitleHeight);
    PageControl1->setGeometry(4, TitleHeight, qMax(0, w - 8), qMax(0, h - TitleHeight - ButtonPanelHeight));
    P_Button->setGeometry(0, h - ButtonPanelHeight, w, ButtonPanelHeight);
    // OK and Cancel on the left (the panel maker placed them); the row buttons beside them; the
    // import on the right.
    Btn_InsRow->move(290, 6);
    Btn_DelRow->move(290 + ButtonWidth + 8, 6);
    Btn_Channel_Map->move(290 + 2 * (ButtonWidth + 8), 6);
    Btn_Import_CSV->move(qMax(290 + 3 * (ButtonWidth + 8), w - 16 - ButtonWidth), 6);
}

// Prepares one showing of the dialog; returning false keeps it closed. m_loaded is cleared first
// and set only at the end, so any early return leaves the buttons that write doing nothing.
bool TFBACnetAccess::FormShow()
{
    m_loaded = false;
    // History from an earlier showing would refer to rows that the reset below discards.
    m_history.clear();
    updateEditActions();

    // 1. Every row reset: its number, Enable "Y", the rest empty.
    m_tables.reset();
    m_read.model->gridChanged();
    m_write.model->gridChanged();

    // 2. The read table first.
    PageControl1->setCurrentWidget(m_read.page);

    // 3. The master type; a damaged ParGen.xml keeps the window closed, as in the other windows.
    const ParGenRead parGen = readParGen(m_g.files.ParGen_Path);
    // A missing file is accepted; only a damaged one stops here.
    if (parGen.load.status != XmlLoad::Ok && parGen.load.status != XmlLoad::Missing) {
        dialogs().error(this, damagedFileMessage(m_g.files.ParGen_Path, parGen.load, m_g.lang(Msg_Damaged_File)));
        return false;
    }
    // A missing key is reported, but the window still opens under master type 0.
    if (parGen.has(QStringLiteral("BACnet_Master_Type"))) {
        m_masterType = parGen.values.BACnet_Master_Type;
    } else {
        dialogs().error(this, m_g.lang(lang_entry::Master_Type_Missing));
        m_masterType = 0;
    }

    // 4. The slave address column by master type.
    m_tables.setMasterType(m_masterType);
    applyHiddenColumns();
    applyHeaders();

    // 5. Direction and channel count; the Position lists offer 0 .. count - 1.
    m_dmxDirection = parGen.values.DMX_DMX;
    m_channelCount = parGen.values.dmxChannelCount();
    // The list is capped at one universe, e.g. a count of 600 offers 0..511 and a count of 100
    // offers 0..99.
    const int offered = qMin(m_channelCount, MaxChannels);
    for (Sheet *sheet : {&m_read, &m_write})
        sheet->position->setItems(accessPickList(sheet->section, positionColumn(sheet->section), offered));

    // 6. One table: read for DMX out (1), write for anything else.
    const bool out = m_dmxDirection == 1;
    PageControl1->setTabVisible(PageControl1->indexOf(m_read.page), out);
    PageControl1->setTabVisible(PageControl1->indexOf(m_write.page), !out);
    PageControl1->setCurrentWidget(out ? m_read.page : m_write.page);

    // 7. The tables from the file.
    const QString &path = m_g.files.BACnet_Master_Access_Path;
    const AccessTablesLoad loaded = loadAccessTables(path, m_tables);
    // The models are refreshed whatever the load returned, before its status is judged.
    m_read.model->gridChanged();
    m_write.model->gridChanged();
    if (loaded.load.status != XmlLoad::Ok && loaded.load.status != XmlLoad::Missing) {
        dialogs().error(this, damagedFileMessage(path, loaded.load, m_g.lang(Msg_Damaged_File)));
        return false;
    }
    // Rows past what a table holds are counted per section, and a message in the singular or
    // plural names the file, the row limit, the table and the count.
    for (const AccessSection s : {AccessSection::Read, AccessSection::Write}) {
        const int notLoaded = loaded.fill.notLoaded(s);
        if (notLoaded > 0)
            dialogs().information(
                this, m_g.lang(notLoaded == 1 ? Msg_Access_Over_One_Row : Msg_Access_Over_Rows)
                          .arg(QDir::toNativeSeparators(path))
                          .arg(Access_Data_Rows)
                          .arg(sectionCaption(m_g, s))
                          .arg(notLoaded));
    }

    for (Sheet *sheet : {&m_read, &m_write}) {
        // Each sheet starts at row 1, column 1, scrolled to the top.
        sheet->view->setCurrentIndex(sheet->model->indexOf(1, 1));
        sheet->view->scrollToTop();
    }
    // The map is given the section that ended up visible.
    FChannelMap->setSource(&m_tables, visibleSheet().section, m_masterType, m_channelCount);
    m_loaded = true;
    return true;
}

int TFBACnetAccess::exec()
{
    if (!FormShow())
        return QDialog::Rejected;
    return QDialog::exec();
}

// The write sheet when it is the current tab, otherwise the read sheet.
TFBACnetAccess::Sheet &TFBACnetAccess::visibleSheet()
{
    return PageControl1->currentWidget() == m_write.page ? m_write : m_read;
}

int TFBACnetAccess::currentRow()
{
    const QModelIndex current = visibleSheet().view->currentIndex();
    // Falls back to row 1 when the view has no current cell.
    return current.isValid() ? TextGridModel::gridRow(current) : 1;
}

void TFBACnetAccess::selectCell(AccessSection s, int row, int col)
{
    Sheet &sheet = sheetOf(s);
    const int tab = PageControl1->indexOf(sheet.page);
    // A hidden tab is not brought forward, but the cell is still made current in its view.
    if (PageControl1->isTabVisible(tab))
        PageControl1->setCurrentIndex(tab);
    const QModelIndex index = sheet.model->indexOf(row, col);
    sheet.view->setCurrentIndex(index);
    sheet.view->scrollTo(index);
}

void TFBACnetAccess::Btn_InsRowClick()
{
    Sheet &sheet = visibleSheet();
    TextGrid &grid = m_tables.grid(sheet.section);
    const int row = currentRow();
    // Inserting at the current row pushes the last row out of the grid, so its texts are taken
    // first, for undo.
    const QStringList lost = rowTexts(grid, grid.rowCount() - 1);
    insertAccessRow(grid, row);
    m_history.recordInsert(int(sheet.section), grid, row, lost);
    updateEditActions();
    sheet.model->gridChanged();
}

void TFBACnetAccess::Btn_DelRowClick()
{
    Sheet &sheet = visibleSheet();
    const int row = currentRow();
    // The row number is put after the question text; a refusal leaves the table as it is.
    if (!dialogs().question(this, m_g.lang(lang_entry::Delete_Row_Question) + QString::number(row)))
        return;
    TextGrid &grid = m_tables.grid(sheet.section);
    const QStringList deleted = rowTexts(grid, row);
    deleteAccessRow(grid, row);
    m_history.recordDelete(int(sheet.section), grid, row, deleted);
    updateEditActions();
    sheet.model->gridChanged();
    // Back to the table from the question box, where Ctrl+Z takes the delete back.
    activateWindow();
    sheet.view->setFocus();
}

void TFBACnetAccess::Btn_Import_CSVClick()
{
    if (!m_loaded)
        return;
    // The import window gets the master type, by which it checks the slave address.
    FImportEDEFile->App_BACnet_Type = m_masterType;
    const QString file = fileDialogs().openFile(this, m_g.lang(659), m_g.EDE_File_Path,
                                                QStringLiteral("BACnet EDE File (*.csv)"));
    if (file.isEmpty())
        return;
    // The folder of a confirmed file is where the next import starts, and is remembered.
    m_g.EDE_File_Path = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
    FImportEDEFile->EDE_File = file;
    if (FImportEDEFile->exec() != QDialog::Accepted)
        return;

    const QList<TBACnet_Var> &vars = FImportEDEFile->List_EDE_Var();
    // Both grids are copied whole before the append, since one import can add rows to either;
    // recordChanges gets them with the grids as they are afterwards.
    const QList<QPair<int, TextGrid>> before{{int(AccessSection::Read), m_tables.ACG1},
                                             {int(AccessSection::Write), m_tables.ACG2}};
    const EdeAppend added = appendEdeObjects(vars, FImportEDEFile->address(), m_tables, m_masterType);
    m_history.recordChanges(before, historyGrids());
    updateEditActions();
    for (Sheet *sheet : {&m_read, &m_write}) {
        sheet->model->gridChanged();
        const QList<EdeAddedRow> &rows = added.table(sheet->section).rows;
        // Each sheet scrolls to the last row the import added to it.
        if (!rows.isEmpty())
            sheet->view->scrollTo(sheet->model->indexOf(rows.last().row, 1));
    }
    const QString notAdded = edeNotAddedMessage(added, vars, m_g.lang(606), m_g.lang(607));
    if (!notAdded.isEmpty())
        dialogs().error(this, notAdded);

    // Added rows laid over other rows' channels or past the channel count are said (they still
    // save and compile: the map shows them).
    const AccessSection shown = visibleSheet().section;
    const ChannelUsage usage = channelUsage(m_tables.grid(shown), shown, m_masterType, m_channelCount);
    QList<int> addedRows;
    for (const EdeAddedRow &r : added.table(shown).rows)
        addedRows << r.row;
    QStringList lines;
    int more = 0;
    for (const ChannelFinding &f : usage.findings) {
        if (!addedRows.contains(usage.rows.at(f.rowIndex).row))
            continue;
        // At most ten findings are listed and the rest counted, e.g. 13 findings give ten lines
        // and one line saying 3 more.
        if (lines.size() < 10)
            lines << usage.message(f, m_g.Lang_Table);
        else
            ++more;
    }
    if (more > 0)
        lines << m_g.lang(Msg_Channel_More).arg(more);
    if (!lines.isEmpty())
        dialogs().information(this, m_g.lang(Msg_Channel_Import_Findings) + QStringLiteral("\n\n") + lines.join(u'\n'));
}

void TFBACnetAccess::Btn_Channel_MapClick()
{
    if (!m_loaded)
        return;
    FChannelMap->show();
    FChannelMap->raise();
    FChannelMap->activateWindow();
}

// Returns true when the table has no gap or the user lets it be closed. On a refusal, the key cell
// of the first empty row is selected and false stops the save.
bool TFBACnetAccess::closeGap(AccessSection s)
{
    TextGrid &grid = m_tables.grid(s);
    const AccessGap gap = findAccessGap(grid, m_masterType);
    if (!gap.any())
        return true;
    // The key column and its header follow the master type, as edeRowTaken's address or Object
    // Type key does.
    const int keyColumn = accessKeyColumn(m_masterType);
    const QString key = accessHeaderText(m_g.Lang_Table, s, keyColumn, m_masterType, false);
    // The dropped-row text is chosen in the singular or plural by gap.rowsDropped.
    const QString dropped = gap.rowsDropped == 1 ? m_g.lang(Msg_Access_Gap_One_Row)
                                                 : m_g.lang(Msg_Access_Gap_Rows).arg(gap.rowsDropped);
    const QString text = m_g.lang(Msg_Access_Gap).arg(sectionCaption(m_g, s)).arg(gap.firstEmptyRow).arg(key, dropped)
                         + QStringLiteral("\n\n") + m_g.lang(Msg_Access_Gap_Yes).arg(key) + u'\n' + m_g.lang(Msg_Access_Gap_No);
    if (!dialogs().question(this, text)) {
        selectCell(s, gap.firstEmptyRow, keyColumn);
        return false;
    }
    // A copy from before closing, so the whole change can be undone.
    const TextGrid before = grid;
    closeAccessGap(grid, m_masterType);
    m_history.recordChange(int(s), before, grid);
    updateEditActions();
    sheetOf(s).model->gridChanged();
    return true;
}

bool TFBACnetAccess::Controllo_dati()
{
    // On failure, the first bad cell is selected and its message shown.
    const AccessCheck check = rv318::Controllo_dati(m_tables, m_masterType);
    if (check.ok())
        return true;
    selectCell(check.section, check.row, check.column);
    dialogs().error(this, check.message(m_g.Lang_Table));
    return false;
}

void TFBACnetAccess::Btn_OKClick()
{
    // Nothing is ever written over a file that could not be loaded.
    if (!m_loaded)
        return;
    // Both tables are checked for gaps, including the hidden one, and the first refusal stops the
    // save.
    for (const AccessSection s : {AccessSection::Read, AccessSection::Write})
        if (!closeGap(s))
            return;
    if (!Controllo_dati())
        return;
    const QString &path = m_g.files.BACnet_Master_Access_Path;
    QString error;
    // On a failed save, the dialog stays open and shows the file path with the error text.
    if (!saveAccessTables(path, m_tables, m_masterType, &error)) {
        dialogs().error(this, m_g.lang(Msg_Access_Not_Written)
                                  .arg(QDir::toNativeSeparators(path), error));
        return;
    }
    accept();
}

void TFBACnetAccess::Btn_CancelClick() { reject(); }

// Each action goes to both views with a window-wide shortcut. The key lists are stripped of empty
// and repeated sequences, since the platform bindings may already hold Ctrl+Z or Ctrl+Y.
// ActionsContextMenu then offers the same actions on a right-click.
void TFBACnetAccess::buildEditActions()
{
    const auto make = [this](const char *name, QList<QKeySequence> keys, void (TFBACnetAccess::*slot)()) {
        auto *action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        QList<QKeySequence> unique;
        for (const QKeySequence &k : keys)
            if (!k.isEmpty() && !unique.contains(k))
                unique << k;
        action->setShortcuts(unique);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        for (Sheet *sheet : {&m_read, &m_write})
            sheet->view->addAction(action);
        return action;
    };
    m_copy = make("Act_Copy", QKeySequence::keyBindings(QKeySequence::Copy), &TFBACnetAccess::copyCells);
    m_paste = make("Act_Paste", QKeySequence::keyBindings(QKeySequence::Paste), &TFBACnetAccess::pasteCells);
    m_undo = make("Act_Undo", QKeySequence::keyBindings(QKeySequence::Undo) << QKeySequence(Qt::CTRL | Qt::Key_Z),
                  &TFBACnetAccess::undo);
    m_redo = make("Act_Redo",
                  QKeySequence::keyBindings(QKeySequence::Redo)
                      << QKeySequence(Qt::CTRL | Qt::Key_Y) << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                  &TFBACnetAccess::redo);
    for (Sheet *sheet : {&m_read, &m_write})
        sheet->view->setContextMenuPolicy(Qt::ActionsContextMenu);
    updateEditActions();
}

void TFBACnetAccess::updateEditActions()
{
    m_undo->setEnabled(m_history.canUndo());
    m_redo->setEnabled(m_history.canRedo());
}

// Maps a history grid id back to its table; ids are int(AccessSection), as recorded everywhere in
// this dialog.
GridHistory::Grids TFBACnetAccess::historyGrids()
{
    return [this](int id) -> TextGrid & { return m_tables.grid(AccessSection(id)); };
}

void TFBACnetAccess::copyCells()
{
    const Sheet &sheet = visibleSheet();
    const SheetBlock block = selectedBlock(sheet.view);
    if (block.empty())
        return;
    // Column headers are copied only when whole rows are selected.
    const QStringList header = block.wholeRows ? shownHeaders(sheet.view, block.columns) : QStringList();
    QGuiApplication::clipboard()->setText(gridToTsv(m_tables.grid(sheet.section), block.rows, block.columns, header));
}

void TFBACnetAccess::pasteCells()
{
    if (!m_loaded)
        return;
    Sheet &sheet = visibleSheet();
    TextGrid &grid = m_tables.grid(sheet.section);
    const SheetBlock at = selectedBlock(sheet.view);
    const QList<int> columns = shownColumns(sheet.view);
    const QStringList headers = shownHeaders(sheet.view, columns);
    if (at.empty() || columns.isEmpty())
        return;
    const TsvPaste paste =
        planTsvPaste(grid, at.rows.first(), at.columns.first(), QGuiApplication::clipboard()->text(), columns, headers);
    // A refused paste names the line, the text and the header of the column it was meant for.
    if (!paste.ok()) {
        dialogs().error(this, m_g.lang(Msg_Paste_Not_Check_Box)
                                  .arg(paste.badLine)
                                  .arg(paste.badText, headers.value(columns.indexOf(paste.badColumn))));
        return;
    }
    if (paste.empty()) {
        dialogs().information(this, m_g.lang(Msg_Paste_Nothing));
        return;
    }
    // The question of the one-row paste, asked once for all the rows in use.
    if (!paste.rowsInUse.isEmpty() && !dialogs().question(this, m_g.lang(Msg_Paste_Overwrite)))
        return;
    const TextGrid before = grid;
    applyTsvPaste(grid, paste);
    m_history.recordChange(int(sheet.section), before, grid);
    updateEditActions();
    sheet.model->gridChanged();
    // The distinct columns written, so the selection afterwards covers just the pasted block.
    QList<int> written;
    for (const TsvPaste::Cell &c : paste.cells)
        if (!written.contains(c.col))
            written << c.col;
    selectBlock(sheet.view, paste.firstRow, paste.lastRow, written);

    QStringList cut;
    // grid.rowCount() - 1 is given as the last row the pasted lines could reach.
    if (paste.linesCut == 1)
        cut << m_g.lang(Msg_Paste_Line_Cut).arg(grid.rowCount() - 1);
    else if (paste.linesCut > 1)
        cut << m_g.lang(Msg_Paste_Lines_Cut).arg(paste.linesCut).arg(grid.rowCount() - 1);
    if (paste.cellsCut > 0)
        cut << m_g.lang(Msg_Paste_Cells_Cut).arg(paste.cellsCut).arg(headers.last());
    if (!cut.isEmpty())
        dialogs().information(this, cut.join(u'\n'));
}

// Both models are refreshed, since an undo or redo may change either table; the cell it names is
// then selected.
void TFBACnetAccess::showHistoryPlace(const GridHistory::Place &place)
{
    updateEditActions();
    m_read.model->gridChanged();
    m_write.model->gridChanged();
    if (place.valid())
        selectCell(AccessSection(place.grid), place.cell.row, place.cell.col);
}

void TFBACnetAccess::undo()
{
    showHistoryPlace(m_history.undo(historyGrids()));
}

void TFBACnetAccess::redo()
{
    showHistoryPlace(m_history.redo(historyGrids()));
}

} // namespace rv318
