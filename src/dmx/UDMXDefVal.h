#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace rv318 {

struct Globals;

// The start-up value and note of each DMX channel in use. exec() loads ParGen.xml and
// DMX_Default_Values.xml first; when either is damaged it reports which file and where and
// returns Rejected without showing the table. Accepted after the file was written.
class TFDMXDefVal : public QDialog {
    Q_OBJECT
public:
    explicit TFDMXDefVal(Globals &g, QWidget *parent = nullptr);

    void Set_Lang();
    // Rebuilds the table from the two files; false (after telling the user) when one is damaged.
    bool FormShow();
    // Runs the check; on success writes the file and closes with OK.
    void Btn_OKClick();
    // The first failing row, or row 0; shows its message.
    bool Controllo_dati();

    int exec() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Places the panels, the table or list and the buttons for a client area of w x h.
    void layoutControls(int w, int h);
    Globals &m_g;

    QWidget *P_Title = nullptr;
    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QTableWidget *ACG_DMX_Def_Val = nullptr;
    QWidget *P_Button = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
};

} // namespace rv318
