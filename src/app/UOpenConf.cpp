/*
 * Lists the configuration folders in Projects_Dir and lets the user pick one. Each showing that
 * the program itself starts runs FormShow. FormShow reloads the list with signals blocked, then
 * selects the active configuration, found by the name taken from Conf_Path, or else row 0. Every
 * change of the current row copies the item text into Name_Conf, which the caller reads after
 * Accepted from OK, a double click, or Enter on the list. The window can be resized.
 * layoutControls keeps each control's margins as measured in the 377 x 351 design size.
 */
#include "UOpenConf.h"

#include "ConfigurationFolders.h"
#include "common/Globals.h"
#include "common/WindowLook.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>

namespace rv318 {

namespace {
constexpr int ClientWidth = 377;
constexpr int ClientHeight = 351;
constexpr int ButtonPanelHeight = 40;
// The list keeps its margins to the window's edges as it is resized and ends where the button
// panel begins.
constexpr int ListLeft = 16, ListTop = 94, ListWidth = 335;
// 351 - 40 - 94 = 217, so at the design size the list ends at y = 311, where the button panel
// starts.
constexpr int ListHeight = ClientHeight - ButtonPanelHeight - ListTop;
} // namespace

TFOpenConf::TFOpenConf(Globals &g, QWidget *parent) : QDialog(parent), m_g(g)
{
    setObjectName(QStringLiteral("TFOpenConf"));
    applyWindowLook(this);

    const TitlePanel t = makeTitlePanel(this, ClientWidth);
    P_Title = t.P_Title;
    L_SW_Code = t.L_SW_Code;
    L_SW_Desc = t.L_SW_Desc;
    setLabelText(L_SW_Code, Product_Code);

    Label1 = makeLabel(this, 16, 70);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setGeometry(ListLeft, ListTop, ListWidth, ListHeight);
    // This keeps Name_Conf in step with the row under the cursor, including rows changed with the
    // arrow keys.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    // A double click opens the configuration, as OK does.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        // The item is made current before accept, so Name_Conf holds the double-clicked entry.
        ListBox1->setCurrentItem(item);
        accept();
    });

    const ButtonPanel buttons = makeButtonPanel(this, 123, 241);
    P_Button = buttons.P_Button;
    Btn_OK = buttons.Btn_OK;
    Btn_Cancel = buttons.Btn_Cancel;
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(ClientWidth, ClientHeight);
    // The controls are placed at once, without waiting for a resize event.
    layoutControls(ClientWidth, ClientHeight);
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    setWindowTitle(m_g.lang(200));
    setLabelText(L_SW_Desc, m_g.lang(201));
    setLabelText(Label1, m_g.lang(202));
    Btn_OK->setText(m_g.lang(203));
    Btn_Cancel->setText(m_g.lang(204));
}

void TFOpenConf::resizeEvent(QResizeEvent *event)
{
    layoutControls(event->size().width(), event->size().height());
    QDialog::resizeEvent(event);
}

void TFOpenConf::layoutControls(int w, int h)
{
    P_Title->setGeometry(0, 0, w, P_Title->height());
    // The list grows by whatever the window gains. For example, at w = 500 and h = 400 the list
    // becomes 458 x 266 and still ends 40 pixels above the bottom.
    ListBox1->setGeometry(ListLeft, ListTop, w - (ClientWidth - ListWidth),
                          h - (ClientHeight - ListHeight));
    P_Button->setGeometry(0, h - ButtonPanelHeight, w, ButtonPanelHeight);
    // Both buttons keep their distance to the right edge, so they never overlap.
    Btn_OK->move(w - (ClientWidth - 123), 6);
    Btn_Cancel->move(w - (ClientWidth - 241), 6);
}

void TFOpenConf::Load_Existing_Configuration()
{
    ListBox1->clear();
    ListBox1->addItems(listConfigurations(m_g.Projects_Dir));
}

int TFOpenConf::Search_Open_Conf(const QString &name) const
{
    QStringList names;
    for (int i = 0; i < ListBox1->count(); ++i)
        names << ListBox1->item(i)->text();
    // The qualified name calls the free function; the member of the same name would otherwise hide
    // it.
    return rv318::Search_Open_Conf(names, name);
}

void TFOpenConf::ListBox1Click()
{
    const QListWidgetItem *item = ListBox1->currentItem();
    // With no current item, as on an empty list, Name_Conf keeps its previous value.
    if (item)
        Name_Conf = item->text();
}

void TFOpenConf::FormShow()
{
    {
        // Without the blocker, clearing and refilling the list would push passing rows into
        // Name_Conf. The right value is set explicitly below.
        const QSignalBlocker block(ListBox1);
        Load_Existing_Configuration();
    }
    const int found = Search_Open_Conf(configurationNameOf(m_g.Projects_Dir, m_g.Conf_Path));
    // If the active configuration is not listed, row 0 is chosen; an empty list gives -1 and
    // clears Name_Conf.
    const int row = found >= 0 ? found : (ListBox1->count() > 0 ? 0 : -1);
    if (row < 0) {
        Name_Conf.clear();
        return;
    }
    ListBox1->setCurrentRow(row);
    // Name_Conf is assigned directly here, rather than relying on the row-change signal.
    Name_Conf = ListBox1->item(row)->text();
}

void TFOpenConf::keyPressEvent(QKeyEvent *event)
{
    // Enter on a configuration in the list opens it; the buttons themselves never answer Enter.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter anywhere else goes to QDialog's default handling.
    if (enter && ListBox1->hasFocus() && ListBox1->currentItem()) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFOpenConf::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

} // namespace rv318
