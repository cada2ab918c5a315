/*
 * Builds the About dialog with fixed pixel geometry: a logo label, caption labels with value
 * labels beside them, a link label, a small workspace line and an OK button. The value labels are
 * filled in showEvent each time the dialog is shown, and the workspace text comes from
 * setWorkspace. Clicks on the logo or the link are caught by the dialog's own event filter and
 * handed to the openUrl callback given at construction.
 */
#include "UAbout.h"

#include "common/Globals.h"
#include "common/Version.h"
#include "WebLinks.h"
#include "common/WindowLook.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace rv318 {

TFAbout::TFAbout(std::function<void(const QUrl &)> openUrl, QWidget *parent)
    : QDialog(parent), m_openUrl(std::move(openUrl))
{
    setObjectName(QStringLiteral("TFAbout"));
    setWindowTitle(QStringLiteral("About..."));
    applyWindowLook(this);
    setFixedClientSize(this, 406, 148);

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image2"));
    m_image->setGeometry(32, 24, 81, 81);
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setTextFormat(Qt::PlainText);
    m_image->setText(QStringLiteral("TARVIK"));
    m_image->setStyleSheet(QStringLiteral("border: 1px solid silver; color: rgb(255, 128, 0);"));
    // The largest bold letters up to 20 pixels that leave a margin inside the frame.
    QFont logoFont = font();
    logoFont.setBold(true);
    // The usable width is the 81-pixel label minus a 1-pixel border and a 4-pixel margin on each
    // side: 81 - 2 - 8 = 71 pixels.
    const int room = m_image->width() - 2 * 1 - 2 * 4;
    // Tries 20 down to 7 pixels and stops at the first size that fits; if none fits, the loop ends
    // with 7, the smallest size tried, still set.
    for (int px = 20; px > 6; --px) {
        logoFont.setPixelSize(px);
        if (QFontMetrics(logoFont).horizontalAdvance(m_image->text()) <= room)
            break;
    }
    m_image->setFont(logoFont);
    m_image->setCursor(Qt::PointingHandCursor);
    // The filter makes the logo a click target, handled in eventFilter together with Label4.
    m_image->installEventFilter(this);

    const auto namedLabel = [this](const char *name, int left, int top) {
        QLabel *l = makeLabel(this, left, top);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    makeLabel(this, 128, 24, QStringLiteral("Configurator for"), true);
    Label2 = namedLabel("Label2", 128, 39);
    makeLabel(this, 128, 62, QStringLiteral("Product code:"));
    Label9 = namedLabel("Label9", 240, 62);
    makeLabel(this, 128, 77, QStringLiteral("Version:"));
    Label10 = namedLabel("Label10", 240, 77);
    makeLabel(this, 128, 93, QStringLiteral("Document:"));
    Label12 = namedLabel("Label12", 240, 93);
    Label4 = makeLabel(this, 297, 131, Maker_Web_Host);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->installEventFilter(this);

    // Room left between the document line and the web address; the controls above keep their places.
    L_Workspace = new QLabel(this);
    L_Workspace->setObjectName(QStringLiteral("L_Workspace"));
    L_Workspace->setGeometry(128, 112, 270, 14);
    L_Workspace->setStyleSheet(QStringLiteral("color: grey; font-size: 7pt;"));

    auto *ok = makeFlatButton(this, QRect(32, 115, 81, 22), QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("LbButton1"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TFAbout::setWorkspace(const QString &dir)
{
    const QString text = QStringLiteral("Workspace: ") + dir;
    L_Workspace->ensurePolished(); // the style sheet's smaller font, before measuring
    // The middle of a long path gives way to an ellipsis, so both its start and its last folder
    // stay visible within the label's 270 pixels, while the tool tip keeps the whole text.
    L_Workspace->setText(L_Workspace->fontMetrics().elidedText(text, Qt::ElideMiddle, L_Workspace->width()));
    L_Workspace->setToolTip(text);
}

void TFAbout::showEvent(QShowEvent *event)
{
    // The value texts are set again on every show rather than once in the constructor; the
    // document code is a fixed literal.
    const auto set = setLabelText;
    set(Label2, Product_Desc);
    set(Label9, Product_Code);
    set(Label10, Software_Version);
    set(Label12, QStringLiteral("PQ318-K205"));
    QDialog::showEvent(event);
}

bool TFAbout::eventFilter(QObject *watched, QEvent *event)
{
    // Only the mouse release counts as a click, and it is consumed even when no callback was
    // given.
    if ((watched == m_image || watched == Label4) && event->type() == QEvent::MouseButtonRelease) {
        if (m_openUrl)
            m_openUrl(makerHomeUrl());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace rv318
