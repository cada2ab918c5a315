#pragma once
// The update window: find the device by ping, then choose what to write and start the flasher.

#include "IcmpEcho.h"
#include "PingRun.h"
#include "UpdateJob.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rv318 {

struct Globals;

class TFBootTCP : public QDialog {
    Q_OBJECT
public:
    explicit TFBootTCP(Globals &g, QWidget *parent = nullptr);
    ~TFBootTCP() override;

    void Set_Lang();

    // Handlers, public so that the main window and tests can drive them.
    void LbButton1Click();   // Ping
    void LbButton2Click();   // Next
    void LbButton4Click();   // Execute update firmware
    // Writes the job of the current fields and check boxes to Exe_Dir/Ethernet_Update.xml.
    bool Compile_XML_Parameter(QString *error = nullptr);
    // The job the fields and check boxes describe.
    UpdateJob currentJob() const;

    // The last ping found the device; it alone opens the way to page 2.
    bool Esegui_Ping = false;
    // State of the running ping: no reply yet, the last reply carried data, or it carried none.
    enum class PingState { NoReply, Replied, Failed };
    PingState ping_ = PingState::NoReply;

    // Seams for tests: the echo service, the length of a ping run, the flasher's folder and wait.
    void setEchoClient(std::unique_ptr<EchoClient> client);
    void setPingRunBoundMs(int ms) { m_pingRunBoundMs = ms; }
    void setFlasherDir(const QString &dir) { m_flasherDir = dir; }
    void setFlasherWaitBoundMs(int ms) { m_flasherWaitBoundMs = ms; }
    bool pingRunning() const { return m_pinging; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void PingReply(int bytesReceived);
    QString hostText() const;
    void showPingOutcome(PingRun::Outcome outcome, const EchoResult &failure);
    void showPingResult(int entry, const QColor &colour);

    Globals &m_g;
    std::unique_ptr<EchoClient> m_echo;
    bool m_pinging = false;
    int m_pingRunBoundMs = PingRun::Run_Bound_Ms;
    QString m_flasherDir;
    int m_flasherWaitBoundMs = 150000;

    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QLabel *L_IP_Address = nullptr;
    QLineEdit *E_IP1 = nullptr;
    QLineEdit *E_IP2 = nullptr;
    QLineEdit *E_IP3 = nullptr;
    QLineEdit *E_IP4 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *L_Ping = nullptr;
    QPushButton *Btn_Ping = nullptr;
    QLabel *LPing = nullptr;
    QWidget *P_Button = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Next = nullptr;
    QLabel *L_Options = nullptr;
    QCheckBox *CB_Firmware = nullptr;
    QCheckBox *CB_Read_Firm = nullptr;
    QCheckBox *CB_Conf = nullptr;
    QCheckBox *CB_Read_Conf = nullptr;
    QPushButton *Btn_Update = nullptr;
};

} // namespace rv318
