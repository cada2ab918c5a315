#pragma once
// The main window: start-up, the five steps, settings on close.

#include "common/Globals.h"

#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class QUrl;

namespace rv318 {

class Compiler;
class TFAbout;
class TFNew_Project;
class TFOpenConf;
class TFSoftOptions;
class UpdateCheck;
class TFParGen;
class TFBACnetAccess;
class TFDMXDefVal;
class TFBootTCP;

class TFKelmareFirmWare : public QWidget {
    Q_OBJECT
public:
    // Runs the start-up sequence on `g` with `exeDir` as the workspace. The other windows come
    // later, each when it is first needed.
    TFKelmareFirmWare(Globals &g, const QString &exeDir, QWidget *parent = nullptr);
    ~TFKelmareFirmWare() override;

    void Set_Lang();
    void Set_Files() { m_g.Set_Files(); }
    // Writes Kelmar.xml; tells the user once per run when it cannot.
    bool Save_Setting();
    void Btn_Click(QPushButton *button);
    void Create_New_Project();
    void Open_Project();
    void Update_Device();
    void Change_Language();
    void Timer_UpdateTimer();
    void L_TarvikClick();
    void LL_UpdateLinkClick();

    // How web pages are opened (the system browser); tests replace it.
    std::function<void(const QUrl &)> openUrl;
    // The version check behind the update timer and the options window's check button.
    UpdateCheck &updateCheck() { return *m_updateCheck; }

    Globals &globals() { return m_g; }
    // The compiler and its images, made at the first compile.
    Compiler &compiler();

    // The other windows: each is created on its first use, takes the texts of the language of
    // that moment, and lives to the end of the run.
    TFNew_Project &newProjectWindow();
    TFOpenConf &openConfWindow();
    TFAbout &aboutWindow();
    TFSoftOptions &softOptionsWindow();
    TFParGen &parGenWindow();
    TFBootTCP &bootTCPWindow();
    TFBACnetAccess &bacnetAccessWindow();
    TFDMXDefVal &dmxDefValWindow();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate(const QString &exeDir);
    void layOut();
    void showConfigurationLabels();
    void changeLanguageOfWindows();
    void showUpdateLink(bool newer);

    Globals &m_g;
    std::unique_ptr<Compiler> m_compiler;
    bool m_settingsErrorShown = false;
    UpdateCheck *m_updateCheck = nullptr;
    bool m_updateFound = false;

    int Bank_Type = 0;
    QTimer *Timer_Update = nullptr;

    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QLabel *LL_Update = nullptr;
    QPushButton *Btn_Info = nullptr;
    QPushButton *Btn_Opz = nullptr;
    QPushButton *Btn_Close = nullptr;
    QFrame *Shape2 = nullptr;
    QLabel *L_Begin = nullptr;
    QLabel *L_Name_Conf = nullptr;
    QLabel *L_Name_Conf_L2 = nullptr;
    QLabel *L_Step[8] = {};
    QPushButton *Btn_New = nullptr;
    QPushButton *Btn_Open = nullptr;
    QPushButton *Btn_Prm_Gen = nullptr;
    QPushButton *Btn_Set_BACnet_Access = nullptr;
    QPushButton *Btn_DMX_Default = nullptr;
    QPushButton *Btn_CreateBin = nullptr;
    QLabel *L_Tarvik = nullptr;
    QFrame *Shape1 = nullptr;

    TFAbout *FAbout = nullptr;
    TFNew_Project *FNew_Project = nullptr;
    TFOpenConf *FOpenConf = nullptr;
    TFSoftOptions *FSoftOptions = nullptr;
    TFParGen *FParGen = nullptr;
    TFBootTCP *FBootTCP = nullptr;
    TFBACnetAccess *FBACnetAccess = nullptr;
    TFDMXDefVal *FDMXDefVal = nullptr;
};

} // namespace rv318
