#pragma once
// TFImportEDEFile, "Import BACnet EDE File": the objects of a slave's EDE file, of which the user
// picks those to read and to write, and the slave's address. The access window sets EDE_File and
// App_BACnet_Type, runs exec() and, on OK, appends the chosen objects to its tables.

#include "bacnet/EdeFile.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace rv318 {

struct Globals;
class EdeVarModel;

class TFImportEDEFile : public QDialog {
    Q_OBJECT
public:
    // Takes its texts once, here: a later language change does not reach this window.
    explicit TFImportEDEFile(Globals &g, QWidget *parent = nullptr);
    ~TFImportEDEFile() override;

    QString EDE_File;        // the file to show
    int App_BACnet_Type = 0; // the master type the address is checked against

    // Empties the list and loads EDE_File into it. False, after telling the user, when the file
    // cannot be read: the window then does not open.
    bool FormShow();
    int exec() override;

    // The objects and the user's choices; the address as typed.
    const QList<TBACnet_Var> &List_EDE_Var() const { return m_vars; }
    QString address() const;
    // The file's load: encoding, lines, objects dropped.
    const EdeLoad &lastLoad() const { return m_load; }

    void Btn_OKClick();
    void Btn_Select_AllClick();
    void Btn_Unselect_AllClick();
    // A double click on the header (row 0) of Read Swap or Write Swap sets that flag of every
    // object to the opposite of what row 1 shows; anything else does nothing.
    void ACGDblClickCell(int row, int col);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate();
    void Set_Lang();
    void Show_Data_in_Grid();
    void layoutControls(int w, int h);

    Globals &m_g;
    QList<TBACnet_Var> m_vars;
    EdeLoad m_load;
    EdeVarModel *m_model = nullptr;

    QWidget *P_Title = nullptr;
    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QLabel *LID_IP = nullptr;
    QLineEdit *E_ID_IP = nullptr;
    QCheckBox *CB_Modbus_Reg_Integrity = nullptr;
    QTableView *ACG = nullptr;
    QWidget *P_Button = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Select_All = nullptr;
    QPushButton *Btn_Unselect_All = nullptr;
    QLabel *L_Objects = nullptr;
};

} // namespace rv318
