/*
 * Asks for a name, creates a configuration folder of that name under Projects_Dir through
 * createConfiguration, and on success makes it the active configuration in Globals. Each showing
 * that the program itself starts clears and focuses the name field. Enter in that field is caught
 * by the event filter and takes the same path as the OK button. A failed creation shows the
 * message entry that the result names and leaves the dialog open with the typed name, so the user
 * can correct it.
 */
#include "UNew_Project.h"

#include "ConfigurationFolders.h"
#include "common/Globals.h"
#include "common/Dialogs.h"
#include "common/LangAdded.h"
#include "common/WindowLook.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rv318 {

TFNew_Project::TFNew_Project(Globals &g, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_g(g)
{
    setObjectName(QStringLiteral("TFNew_Project"));
    applyWindowLook(this);
    setFixedClientSize(this, 331, 162);

    const TitlePanel t = makeTitlePanel(this, 331);
    P_Title = t.P_Title;
    L_SW_Code = t.L_SW_Code;
    L_SW_Desc = t.L_SW_Desc;
    setLabelText(L_SW_Code, Product_Code);

    Label1 = makeLabel(this, 16, 70);
    Label1->setObjectName(QStringLiteral("Label1"));
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->setGeometry(16, 94, 297, E_New_Proj->sizeHint().height());
    E_New_Proj->installEventFilter(this);

    // Enter belongs to the name field alone; no button answers it on its own.
    const ButtonPanel buttons = makeButtonPanel(this, 85, 203);
    P_Button = buttons.P_Button;
    Btn_OK = buttons.Btn_OK;
    Btn_Cancel = buttons.Btn_Cancel;
    // The panel fills the bottom 40 pixels of the 162-pixel client area, starting at y = 122.
    P_Button->setGeometry(0, 162 - 40, 331, 40);
    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    setWindowTitle(m_g.lang(100));
    setLabelText(L_SW_Desc, m_g.lang(101));
    setLabelText(Label1, m_g.lang(102));
    Btn_OK->setText(m_g.lang(103));
    Btn_Cancel->setText(m_g.lang(104));
}

void TFNew_Project::FormShow()
{
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void TFNew_Project::showEvent(QShowEvent *event)
{
    // Shows sent by the window system, such as a restore after minimizing, keep the name being
    // typed.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

bool TFNew_Project::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == E_New_Proj && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Btn_OKClick();
            // Consuming the key keeps QDialog's own Enter handling from also seeing it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFNew_Project::Btn_OKClick()
{
    const QString name = E_New_Proj->text();
    const NewConfiguration made = createConfiguration(m_g.Projects_Dir, name);
    if (!made.created()) {
        dialogs().error(this, m_g.lang(made.messageEntry()));
        return;
    }
    // The folder exists at this point, so the configuration is still taken over and the bin
    // problem is only reported.
    if (!made.binCreated) {
        // Without bin the bank files of the next update could not be written.
        dialogs().error(this, m_g.lang(Msg_Bin_Not_Created).arg(QDir::toNativeSeparators(made.binPath)));
    }
    // Both fields are set before Set_Files and before accept(), so a caller that sees Accepted
    // finds the new configuration fully in place.
    m_g.Conf_Name = name;
    m_g.Conf_Path = made.path;
    m_g.Set_Files();
    accept();
}

} // namespace rv318
