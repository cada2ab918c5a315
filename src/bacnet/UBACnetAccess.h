#pragma once
// TFBACnetAccess, "Set BACnet Access": the read table (BACnet objects read into DMX channels)
// and the write table (DMX channels written into BACnet objects) of the open configuration,
// stored in BACnet_Master_Access.xml. What it shows follows ParGen.xml: the slave address
// column by master type, one of the two tables by DMX direction, the Position list by channel
// count.

#include "bacnet/AccessTables.h"
#include "common/GridHistory.h"

#include <QDialog>
#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

namespace rv318 {

struct Globals;
class ComboDelegate;
class TextGridModel;
class TFChannelMap;
class TFImportEDEFile;

class TFBACnetAccess : public QDialog {
    Q_OBJECT
public:
    explicit TFBACnetAccess(Globals &g, QWidget *parent = nullptr);
    ~TFBACnetAccess() override;

    // Client width of the window on a screen `screenWidth` pixels wide: 1305, or 1000 on
    // screens of 1270 pixels and less.
    static int clientWidthFor(int screenWidth);

    // Caption, buttons, tab captions and column headers from the string table. After the first
    // call (at creation) the Position columns are headed "Position" again, not "Channels".
    void Set_Lang();
    // Loads ParGen.xml and BACnet_Master_Access.xml into the window. False, after telling the
    // user, when either file exists but is damaged: the window then does not open and OK
    // never writes over the file.
    bool FormShow();
    int exec() override;

    // Closes the gap of empty-key rows (after asking), checks, writes the file and closes with
    // OK; stays open, with the input as typed, when any of it fails or the user goes back.
    void Btn_OKClick();
    void Btn_CancelClick();
    // Row operations on the current row of the visible table; delete asks first.
    void Btn_InsRowClick();
    void Btn_DelRowClick();
    // The EDE import: the open dialog over EDE_File_Path, the import window, and the chosen
    // objects appended to both tables; objects that find no free row are named in a message.
    void Btn_Import_CSVClick();
    // The channel map of the table on view; it follows the edits while it is open.
    void Btn_Channel_MapClick();
    // Both tables: true when every enabled row passes; else shows the first failure, selects
    // its cell and returns false.
    bool Controllo_dati();

    // Spreadsheet copy and paste on the visible table through the system clipboard (Ctrl+C,
    // Ctrl+V and the tables' context menu): the selected cells as tab-separated text, with the
    // header line when whole rows are selected; a pasted text fills the shown cells from the
    // current one, asking once before it overwrites rows in use.
    void copyCells();
    void pasteCells();
    // Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z): every edit, insert, delete, paste and import since the
    // window was shown, one user action at a time; the changed cell becomes current.
    void undo();
    void redo();

    // What the last showing read from ParGen.xml.
    int App_BACnet_Type() const { return m_masterType; }
    int dmxDirection() const { return m_dmxDirection; }
    int channelCount() const { return m_channelCount; }
    // The tables as the window holds them.
    const AccessTables &tables() const { return m_tables; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Sheet {
        AccessSection section;
        QWidget *page = nullptr;
        QTableView *view = nullptr;
        TextGridModel *model = nullptr;
        ComboDelegate *position = nullptr;
    };

    void FormCreate();
    void buildSheet(Sheet &sheet, const char *pageName, const char *gridName);
    void layoutControls(int w, int h);
    void applyHeaders();
    void applyHiddenColumns();
    Sheet &sheetOf(AccessSection s) { return s == AccessSection::Read ? m_read : m_write; }
    // The sheet on the active (visible) tab page.
    Sheet &visibleSheet();
    // The visible table's current row as a grid row (1 when none is current).
    int currentRow();
    // Makes the cell current on its sheet, showing the sheet when it is on view.
    void selectCell(AccessSection s, int row, int col);
    // The gap question for one table; false when the user goes back to the table.
    bool closeGap(AccessSection s);
    void buildEditActions();
    void showHistoryPlace(const GridHistory::Place &place);
    void updateEditActions();
    GridHistory::Grids historyGrids();

    Globals &m_g;
    AccessTables m_tables;
    int m_masterType = 0;
    int m_dmxDirection = 1;
    int m_channelCount = 512;
    bool m_positionAsChannels = true;
    bool m_loaded = false;
    GridHistory m_history;
    QAction *m_copy = nullptr;
    QAction *m_paste = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;

    QWidget *P_Title = nullptr;
    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QTabWidget *PageControl1 = nullptr;
    Sheet m_read{AccessSection::Read};
    Sheet m_write{AccessSection::Write};
    QWidget *P_Button = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_InsRow = nullptr;
    QPushButton *Btn_DelRow = nullptr;
    QPushButton *Btn_Import_CSV = nullptr;
    QPushButton *Btn_Channel_Map = nullptr;
    TFImportEDEFile *FImportEDEFile = nullptr;
    TFChannelMap *FChannelMap = nullptr;
};

} // namespace rv318
