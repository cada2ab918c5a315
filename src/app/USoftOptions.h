#pragma once
// TFSoftOptions, "Software Options": the interface language, the internet connection and the
// update check, and the two table options. exec() returns Accepted after OK stored the choices
// in the process-wide values; the caller saves the settings and re-arms its update timer.

#include <QDialog>
#include <QStringList>
#include <QUrl>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace rv318 {

struct Globals;
class UpdateCheck;

class TFSoftOptions : public QDialog {
    Q_OBJECT
public:
    // `check` is the configurator's one update check, shared with the main window's timer.
    TFSoftOptions(Globals &g, UpdateCheck &check, QWidget *parent = nullptr);
    ~TFSoftOptions() override;

    void Set_Lang();
    // Runs on every showing: the language in use, page 1 of the list, the check boxes from the
    // process-wide values, the language page in front.
    void FormShow();
    int exec() override;

    // The language page.
    void Create_Lang_List();
    void Update_Lang_Page(int Num_Page);
    void Btn_PrevClick();
    void Btn_NextClick();
    // A click on the flag or the name of slot `slot` (1..6): asks, then loads the language's
    // texts at once; Language_Name itself changes only on OK.
    void LangClick(int slot);

    // CB_Update only with the internet connection allowed; the check button only with both
    // ticked (and no check running).
    void Update_CheckBox();
    // Asks the server in the background; the button waits, the result shows below it.
    void Btn_Check_UpdateClick();
    void LL_Check_UpdateLinkClick();

    // Stores the choices and closes with OK.
    void Btn_OKClick();

    // The choices as the window holds them.
    const QString &Language_In_Use() const { return m_languageInUse; }
    const QStringList &SL_Languages() const { return m_languages; }
    int Show_Page() const { return m_showPage; }
    bool checkRunning() const { return m_checkRunning; }

    // Re-applies the texts of every window after a language was loaded; the main window sets
    // its Change_Language here. Without it only this window's texts follow.
    std::function<void()> Change_Language;
    // How web pages are opened (the system browser); tests replace it.
    std::function<void(const QUrl &)> openUrl;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void buildLanguagePage();
    void buildConnectionPage();
    void buildSettingsPage();
    void showSelectedLanguage();
    void showPageLabel(int page, int pages);
    void showCheckResult(bool newer);

    Globals &m_g;
    UpdateCheck &m_check;
    QStringList m_languages;
    int m_showPage = 0;
    QString m_languageInUse;
    bool m_checkRunning = false;
    bool m_linkShown = false;

    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QTabWidget *PC_Options = nullptr;
    QWidget *TS_Language = nullptr;
    QWidget *TS_Con_Options = nullptr;
    QWidget *TS_Soft_Settings = nullptr;
    QLabel *L_Sel_Lang = nullptr;
    QLabel *I_L[6] = {};
    QLabel *L_L[6] = {};
    QPushButton *Btn_Prev = nullptr;
    QPushButton *Btn_Next = nullptr;
    QLabel *L_Page_Lang = nullptr;
    QCheckBox *CB_En_Con = nullptr;
    QCheckBox *CB_Update = nullptr;
    QPushButton *Btn_Check_Update = nullptr;
    QLabel *LL_Check_Update = nullptr;
    QCheckBox *CB_Soft_Set_Jump_Table = nullptr;
    QCheckBox *CB_DoubleClick_Auto_Size = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
};

} // namespace rv318
