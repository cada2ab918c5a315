/*
 * Gives every window the shared look: palette and font, a title panel, flat buttons and auto-sized
 * labels, each built as a child of the widget passed in. setFixedClientSize attaches one ScreenFit
 * per window, found again by its object name. It fixes the window to the client size, or, when
 * that size exceeds the available area less the frame, moves every child into a scroll area and
 * sizes the window to what fits, refitting on each Show event. The Tab-order helpers collect
 * controls from the focus chain or by position and relink them with QWidget::setTabOrder.
 * availableArea holds the screen lookup in a static that can be replaced.
 */
#include "WindowLook.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace rv318 {

void applyWindowLook(QWidget *window)
{
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, windowBackground());
    window->setPalette(pal);
    // Without auto-fill the Window colour set in the palette is not painted behind the widget.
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
    // A pixel size, not a point size, keeps the code text 32 pixels high whatever the screen's
    // resolution.
    codeFont.setPixelSize(32);
    t.L_SW_Code->setFont(codeFont);
    t.L_SW_Code->setStyleSheet(QStringLiteral("color: grey;"));
    t.L_SW_Code->move(16, 8);
    t.L_SW_Code->adjustSize();
    // The description label starts empty and unsized; setting its text through setLabelText fits
    // it to the text.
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
    // The pressed colour is the one pressedOrange() returns, and the appended focus rule draws a
    // 2-pixel blue border while the button has focus.
    b->setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid #b0b0a0; background: #f0efe4; }"
        "QPushButton:hover { background: #fff2e0; }"
        "QPushButton:pressed { background: rgb(255, 128, 0); }"
        "QPushButton:disabled { color: #a0a0a0; }")
        + focusFrameStyle(QStringLiteral("QPushButton")));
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
    // A QPushButton with autoDefault set becomes the default button of a dialog when focused, so
    // Enter would press it.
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

QString focusFrameStyle(const QString &selector)
{
    // For example, "QPushButton" gives "QPushButton:focus { border: 2px solid rgb(30, 110, 220);
    // }".
    return QStringLiteral("%1:focus { border: 2px solid rgb(30, 110, 220); }").arg(selector);
}

namespace {

// The Tab chain of `window` from its first control, as Qt links it.
QList<QWidget *> focusChain(QWidget *window)
{
    QList<QWidget *> chain;
    // The walk stops on returning to the window or on meeting a widget twice, so a ring that never
    // leads back cannot loop forever; widgets of other windows are left out.
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (chain.contains(w))
            break;
        if (w->window() == window)
            chain << w;
    }
    return chain;
}

void relinkChain(const QList<QWidget *> &chain)
{
    // setTabOrder(a, b) puts b right after a, so linking each neighbouring pair rebuilds the whole
    // order; a chain of zero or one widget changes nothing.
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i), chain.at(i + 1));
}

// Moves the child widgets of `from` into `to`, keeping their places, their shown or hidden
// state, their stacking and their Tab order.
void moveChildren(QWidget *from, QWidget *to, const QWidget *skip, const QList<QWidget *> &chain)
{
    // A copy, because setParent removes each widget from the list of `from` during the loop.
    const QObjectList children = from->children();
    for (QObject *o : children) {
        auto *w = qobject_cast<QWidget *>(o);
        // `skip` is the scroll area, itself a child of the window while wrapping; separate windows
        // parented here stay where they are.
        if (!w || w == skip || w->isWindow())
            continue;
        // Saved before setParent, which hides a widget and may move it.
        const QRect geometry = w->geometry();
        const bool hidden = w->isHidden();
        // A widget under a style sheet falls back to the application's font when it changes
        // parents: every widget keeps the font it had.
        QList<QWidget *> moved{w};
        moved += w->findChildren<QWidget *>();
        QList<QFont> fonts;
        for (QWidget *m : std::as_const(moved)) {
            m->ensurePolished();   // a widget never shown takes its font when polished
            fonts << m->font();
        }
        w->setParent(to);
        w->setGeometry(geometry);
        w->setVisible(!hidden);
        for (qsizetype i = 0; i < moved.size(); ++i)
            if (moved.at(i)->font() != fonts.at(i))
                moved.at(i)->setFont(fonts.at(i));
    }
    // Reparenting disturbs the Tab order, so the chain captured before the move is linked again.
    relinkChain(chain);
}

// Keeps a window's fixed client area on its screen; see setFixedClientSize.
class ScreenFit final : public QObject {
public:
    explicit ScreenFit(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("ScreenFit"));
        window->installEventFilter(this);
    }

    static ScreenFit *of(QWidget *window)
    {
        // Looking up the existing child keeps one ScreenFit per window, so repeated calls only
        // change its size.
        if (auto *fit = window->findChild<ScreenFit *>(QStringLiteral("ScreenFit"), Qt::FindDirectChildrenOnly))
            return fit;
        return new ScreenFit(window);
    }

    void setClientSize(const QSize &size)
    {
        m_client = size;
        apply();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The screen or the frame may differ at each showing; before the first setClientSize the
        // size is invalid and nothing is applied.
        if (watched == m_window && event->type() == QEvent::Show && m_client.isValid())
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    QSize frameExtra() const
    {
        if (m_window->isVisible() && m_window->frameGeometry().size() != m_window->size())
            return m_window->frameGeometry().size() - m_window->size();
        // Not yet framed by the window manager: allow for a title bar.
        return QSize(0, m_window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, m_window));
    }

    void apply()
    {
        const QRect area = availableArea()(m_window);
        // Without a valid screen area the room equals the client size, so the window is treated as
        // fitting.
        const QSize room = area.isValid() ? area.size() - frameExtra() : m_client;
        if (m_client.width() <= room.width() && m_client.height() <= room.height()) {
            unwrap();
            m_window->setFixedSize(m_client);
            return;
        }
        wrap();
        m_scroll->widget()->setFixedSize(m_client);
        const int bar = m_window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
        // A vertical bar narrows the room for width, which may call for a horizontal bar, which in
        // turn narrows the height. With client 600 × 900, room 620 × 700 and bar 16: vertical is
        // true, 616 does not exceed 620 so there is no horizontal bar, and the size is 616 × 700.
        bool vertical = m_client.height() > room.height();
        const bool horizontal = m_client.width() + (vertical ? bar : 0) > room.width();
        vertical = vertical || m_client.height() + (horizontal ? bar : 0) > room.height();
        const QSize size(std::min(m_client.width() + (vertical ? bar : 0), room.width()),
                         std::min(m_client.height() + (horizontal ? bar : 0), room.height()));
        m_scroll->setGeometry(QRect(QPoint(0, 0), size));
        m_window->setFixedSize(size);
    }

    void wrap()
    {
        // Already wrapped: only the sizes change.
        if (m_scroll)
            return;
        const QList<QWidget *> chain = focusChain(m_window);
        auto *scroll = new QScrollArea(m_window);
        scroll->setObjectName(QStringLiteral("ScrollArea"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setFocusPolicy(Qt::NoFocus);
        auto *content = new QWidget;
        content->setObjectName(QStringLiteral("ScrollContent"));
        content->setAutoFillBackground(true);
        // setWidget gives the scroll area ownership of the parentless content widget.
        scroll->setWidget(content);
        moveChildren(m_window, content, scroll, chain);
        scroll->show();
        m_scroll = scroll;
    }

    void unwrap()
    {
        if (!m_scroll)
            return;
        const QList<QWidget *> chain = focusChain(m_window);
        // takeWidget releases the content, so deleting the scroll area afterwards does not delete
        // the moved controls; the content is emptied first and then deleted.
        QWidget *content = m_scroll->takeWidget();
        moveChildren(content, m_window, nullptr, chain);
        delete content;
        // m_scroll is a QPointer, so it reads null afterwards and wrap can build a new scroll
        // area.
        delete m_scroll.data();
    }

    QWidget *m_window;
    QSize m_client;
    QPointer<QScrollArea> m_scroll;
};

} // namespace

AvailableArea &availableArea()
{
    static AvailableArea area = [](const QWidget *window) {
        // A window not yet on a screen uses the primary screen; with no screen at all the result
        // is an invalid rectangle.
        const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect();
    };
    return area;
}

void setFixedClientSize(QWidget *window, int width, int height)
{
    ScreenFit::of(window)->setClientSize(QSize(width, height));
}

void setTabOrderByPosition(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // A control that stands in for its parent's focus follows its parent.
        const bool proxy = w->parentWidget() && w->parentWidget()->focusProxy() == w;
        // findChildren is recursive; a focus proxy is skipped so that it is not ordered twice
        // alongside its parent.
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && !proxy)
            controls << w;
    }
    // Positions are mapped into window coordinates so controls inside different panels compare
    // directly.
    const auto place = [window](const QWidget *w) { return w->mapTo(window, QPoint(0, 0)); };
    // Top to bottom, then left to right: a control at (200, 40) comes before one at (10, 50). The
    // stable sort keeps findChildren order for controls at the same point.
    std::stable_sort(controls.begin(), controls.end(), [&](const QWidget *a, const QWidget *b) {
        const QPoint pa = place(a), pb = place(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    relinkChain(controls);
}

QPushButton *makePanelButton(QWidget *panel, const char *name)
{
    // The button sits at the panel's left edge until it is moved.
    QPushButton *b = makeFlatButton(panel, QRect(0, 6, 110, 28));
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace rv318
