#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace rv318 {

struct Globals;

// Creates a new, empty configuration folder and makes it the active configuration.
// exec() returns Accepted after Conf_Name, Conf_Path and the project file paths were set.
class TFNew_Project : public QDialog {
    Q_OBJECT
public:
    explicit TFNew_Project(Globals &g, QWidget *parent = nullptr);

    void Set_Lang();
    // Empties the name field and gives it the focus; runs on every showing.
    void FormShow();
    void Btn_OKClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Globals &m_g;

    QWidget *P_Title = nullptr;
    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *E_New_Proj = nullptr;
    QWidget *P_Button = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;

};

} // namespace rv318
