#pragma once
// The look every window shares: background, font, title panel and flat buttons.

#include <QColor>
#include <QRect>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QWidget;

namespace rv318 {

inline QColor windowBackground() { return QColor(248, 247, 237); }
inline QColor pressedOrange() { return QColor(255, 128, 0); }

// Background colour RGB(248, 247, 237) and Verdana 8 pt (Qt falls back where Verdana is missing).
void applyWindowLook(QWidget *window);

struct TitlePanel {
    QWidget *P_Title = nullptr;
    QLabel *L_SW_Code = nullptr;   // product code, grey, 32-pixel font, at 16, 8
    QLabel *L_SW_Desc = nullptr;   // window description, grey bold, at 16, 42
};
// A title panel across the top of `window`, `width` wide and `height` high, showing the product code.
TitlePanel makeTitlePanel(QWidget *window, int width, int height = 69);

// A flat button at `geometry` that turns orange while pressed.
QPushButton *makeFlatButton(QWidget *parent, const QRect &geometry, const QString &text = QString());
// A flat button of a table window's button panel: 110 × 28 at the panel's top margin, named, and
// never pressed by Enter (Enter belongs to the table).
QPushButton *makePanelButton(QWidget *panel, const char *name);

struct ButtonPanel {
    QWidget *P_Button = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
};
// The bottom panel of an editing window: OK and Cancel (110 × 28, 6 from the panel's top) at
// `okLeft` and `cancelLeft`. Neither answers Enter on its own; the caller places the panel and
// connects the buttons.
ButtonPanel makeButtonPanel(QWidget *window, int okLeft, int cancelLeft);

// A label at `pos` (auto-sized), grey and optionally bold.
QLabel *makeLabel(QWidget *parent, int left, int top, const QString &text = QString(),
                  bool bold = false, bool grey = false);

// Sets a label's text and fits the label to it, as an auto-sized label does.
void setLabelText(QLabel *label, const QString &text);

// Fixes the client size of a window with a single border. A window whose client area does not fit
// the screen's available area shows it in a scroll area of the largest size that fits, so OK and
// Cancel stay reachable; nothing inside moves. The window fits again on every showing and on every
// later call, and drops the scroll area when it fits.
void setFixedClientSize(QWidget *window, int width, int height);

// The area of the screen a window may take (its screen's available geometry); tests replace it.
using AvailableArea = std::function<QRect(const QWidget *window)>;
AvailableArea &availableArea();

// Orders the Tab chain of `window` as the controls lie on screen: top to bottom, then left to
// right, by their positions in the window. Hidden controls keep their place and are skipped by Tab.
void setTabOrderByPosition(QWidget *window);

// The focus frame of every control that draws its own border through a style sheet.
QString focusFrameStyle(const QString &selector);

} // namespace rv318
