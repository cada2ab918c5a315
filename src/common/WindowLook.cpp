#include "WindowLook.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace rv318 {

void applyWindowLook(QWidget *window)
{
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, windowBackground());
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(8);
    window->setFont(font);
}

TitlePanel makeTitlePanel(QWidget *window, int width, int height)
{
    TitlePanel t;
    t.P_Title = new QWidget(window);
    t.P_Title->setObjectName(QStringLiteral("P_Title"));
    t.P_Title->setGeometry(0, 0, width, height);
    t.L_SW_Code = new QLabel(QStringLiteral("RV318-K205"), t.P_Title);
    t.L_SW_Code->setObjectName(QStringLiteral("L_SW_Code"));
    QFont codeFont = t.L_SW_Code->font();
    codeFont.setPixelSize(32);
    t.L_SW_Code->setFont(codeFont);
    t.L_SW_Code->setStyleSheet(QStringLiteral("color: grey;"));
    t.L_SW_Code->move(16, 8);
    t.L_SW_Code->adjustSize();
    t.L_SW_Desc = new QLabel(t.P_Title);
    t.L_SW_Desc->setObjectName(QStringLiteral("L_SW_Desc"));
    t.L_SW_Desc->setStyleSheet(QStringLiteral("color: grey; font-weight: bold;"));
    t.L_SW_Desc->move(16, 42);
    return t;
}

QPushButton *makeFlatButton(QWidget *parent, const QRect &geometry, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setGeometry(geometry);
    b->setFlat(true);
    b->setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid #b0b0a0; background: #f0efe4; }"
        "QPushButton:hover { background: #fff2e0; }"
        "QPushButton:pressed { background: rgb(255, 128, 0); }"
        "QPushButton:disabled { color: #a0a0a0; }"));
    return b;
}

ButtonPanel makeButtonPanel(QWidget *window, int okLeft, int cancelLeft)
{
    ButtonPanel p;
    p.P_Button = new QWidget(window);
    p.P_Button->setObjectName(QStringLiteral("P_Button"));
    p.Btn_OK = makeFlatButton(p.P_Button, QRect(okLeft, 6, 110, 28));
    p.Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    p.Btn_Cancel = makeFlatButton(p.P_Button, QRect(cancelLeft, 6, 110, 28));
    p.Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    p.Btn_OK->setAutoDefault(false);
    p.Btn_Cancel->setAutoDefault(false);
    return p;
}

QLabel *makeLabel(QWidget *parent, int left, int top, const QString &text, bool bold, bool grey)
{
    auto *l = new QLabel(text, parent);
    QString style;
    if (grey)
        style += QStringLiteral("color: grey;");
    if (bold)
        style += QStringLiteral("font-weight: bold;");
    if (!style.isEmpty())
        l->setStyleSheet(style);
    l->move(left, top);
    l->adjustSize();
    return l;
}

void setLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

void setFixedClientSize(QWidget *window, int width, int height) { window->setFixedSize(width, height); }

} // namespace rv318
