#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace rv318 {

struct Globals;

// Lists the configuration folders under PROJECTS; exec() returns Accepted with the chosen
// folder name in Name_Conf (empty when PROJECTS holds none).
class TFOpenConf : public QDialog {
    Q_OBJECT
public:
    explicit TFOpenConf(Globals &g, QWidget *parent = nullptr);

    void Set_Lang();
    // Rebuilds the list and selects the active configuration, else the first; every showing.
    void FormShow();
    void Load_Existing_Configuration();
    int Search_Open_Conf(const QString &name) const;
    void ListBox1Click();

    QString Name_Conf;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Places the panels, the table or list and the buttons for a client area of w x h.
    void layoutControls(int w, int h);
    Globals &m_g;

    QWidget *P_Title = nullptr;
    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *ListBox1 = nullptr;
    QWidget *P_Button = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
};

} // namespace rv318
