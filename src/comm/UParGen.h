#pragma once
// TFParGen, "Set Communication": the BACnet type, the device's IP settings, the BACnet/IP or
// MS/TP parameters and the DMX direction and channel count, stored in ParGen.xml.

#include "comm/ParGenFile.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rv318 {

struct Globals;

class TFParGen : public QDialog {
    Q_OBJECT
public:
    explicit TFParGen(Globals &g, QWidget *parent = nullptr);

    // Loads ParGen.xml (or the new-configuration defaults), lays out and shows the window
    // modally. A damaged file is reported and the window does not open: Rejected.
    int exec() override;

    // Applies every caption, label and hint from the string table.
    void Set_Lang();
    // The loading part of a showing: fields from ParGen.xml, layout, change flag cleared.
    // False, after telling the user, when the file exists but cannot be read as XML.
    bool FormShow();
    // Places the groups, the buttons and the window height after the type and collapse states.
    void Move_GroupBoxs();

    // The fields as the file holds them, and back.
    ParGenValues values() const;
    void setValues(const ParGenValues &v);

    // Something was edited since the last showing.
    bool Is_Change = false;

public slots:
    void Btn_OKClick();
    void Btn_CancelClick();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Group {
        QGroupBox *box;
        QPushButton *collapse;
        QPushButton *expand;
        bool *expanded;
        QList<QWidget *> firstRow;  // hidden while collapsed
        int fullHeight;             // 0: Move_GroupBoxs sets it
    };

    void FormCreate();
    void Collapse_Expand_Creation();
    void On_Change();
    void On_Click();
    void Btn_GB_Collapse();
    void Btn_GB_Expande();
    Group *groupOf(QObject *button);
    // Tab goes through the controls in sight, top to bottom and left to right.
    void keyboardFollowsLayout();
    // A "." in an octet field moves to the next one; true when the key was consumed.
    bool KeyPress(QLineEdit *field, const QString &typed);

    Globals &g;
    QList<Group> m_groups;
    QList<QLineEdit *> m_octets;   // E_IP1 .. E_GAT4 in "." order
    bool m_fileDamaged = false;

    bool GB_BACnet_Type_Visible = true;
    bool GB_BACnet_IP_Visible = true;
    bool GB_BACnet_Ser_Visible = true;
    bool GB_DMX_Visible = true;

    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;

    QGroupBox *GB_BACnet_Type = nullptr;
    QLabel *L_BACnet_Type = nullptr;
    QComboBox *CB_BACnet_Type = nullptr;
    QPushButton *Btn_BACnet_Type_Collapse = nullptr;
    QPushButton *Btn_BACnet_Type_Expande = nullptr;

    QGroupBox *GB_BACnet = nullptr;
    QLabel *L_BACnet_IP = nullptr;
    QLineEdit *E_IP1 = nullptr, *E_IP2 = nullptr, *E_IP3 = nullptr, *E_IP4 = nullptr;
    QLabel *L_BACnet_SM = nullptr;
    QLineEdit *E_SM1 = nullptr, *E_SM2 = nullptr, *E_SM3 = nullptr, *E_SM4 = nullptr;
    QCheckBox *CB_EN_GAT = nullptr;
    QLineEdit *E_GAT1 = nullptr, *E_GAT2 = nullptr, *E_GAT3 = nullptr, *E_GAT4 = nullptr;
    QLabel *L_BACnet_Port = nullptr;
    QLineEdit *E_PORT = nullptr;
    QLabel *L_BACnet_Dev_Name = nullptr;
    QLineEdit *E_BACnet_Name_Station = nullptr;
    QLabel *L_BACnet_DevInst = nullptr;
    QLineEdit *E_BACnet_Dev_Ide = nullptr;
    QLabel *L_BACnet_TO_Poll = nullptr;
    QLineEdit *E_BACnet_TO_Poll = nullptr;
    QPushButton *Btn_BACnet_IP_Collapse = nullptr;
    QPushButton *Btn_BACnet_IP_Expande = nullptr;

    QGroupBox *GB_BACnet_Serial = nullptr;
    QLabel *L_BACnetSer_Baud = nullptr;
    QComboBox *CB_BACnet_Ser_Baud = nullptr;
    QLabel *L_BACnetSer_Par = nullptr;
    QComboBox *CB_BACnet_Ser_Parity = nullptr;
    QLabel *L_BACnetSer_DevName = nullptr;
    QLineEdit *E_BACnet_Ser_Name_Station = nullptr;
    QLabel *L_BACnetSer_MACAdd = nullptr;
    QLineEdit *E_BACnet_Ser_ID = nullptr;
    QLabel *L_BACnetSer_MaxMaster = nullptr;
    QLineEdit *E_BACnet_Ser_MaxMaster = nullptr;
    QLabel *L_BACnetSer_MaxInfoFrames = nullptr;
    QLineEdit *E_BACnet_Ser_MaxInfoFrames = nullptr;
    QLabel *L_BACnetSer_DevInst = nullptr;
    QLineEdit *E_BACnetSer_Dev_Ide = nullptr;
    QPushButton *Btn_BACnet_Ser_Collapse = nullptr;
    QPushButton *Btn_BACnet_Ser_Expande = nullptr;

    QGroupBox *GB_DMX = nullptr;
    QLabel *L_DMX_DMX = nullptr;
    QComboBox *CB_DMX_DMX = nullptr;
    QLabel *L_DMX_Num_Channal = nullptr;
    QLineEdit *E_DMX_Num_Channel = nullptr;
    QPushButton *Btn_DMX_Collapse = nullptr;
    QPushButton *Btn_DMX_Expande = nullptr;

    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
};

} // namespace rv318
