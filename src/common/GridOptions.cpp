/*
 * Attaches the two table options to a view through a QObject parented to the view, so the object
 * lives and dies with the view. Both flags are read by reference at each event. Enter is handled
 * on two paths: key presses on the view, and editors closed with the submit hint. Both paths end
 * in Grid_Enter_Next_Cell, so the same move happens whether or not a cell was being edited.
 */
#include "GridOptions.h"

#include "TextGrid.h"
#include "TextGridModel.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSet>
#include <QTableView>

namespace rv318 {

namespace {

// Passed as the key to Grid_Enter_Next_Cell, which takes it by reference.
constexpr int Enter_Key = 13;

class GridOptions final : public QObject {
public:
    GridOptions(QTableView *view, const bool &enterNextCell, const bool &autoSizeCols)
        : QObject(view), m_view(view), m_enterNextCell(enterNextCell), m_autoSizeCols(autoSizeCols)
    {
        view->installEventFilter(this);
        connect(view->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int col) {
            // The column is resized only when Grid_Auto_Size_Col returns true for the flag and the
            // clicked column.
            if (Grid_Auto_Size_Col(m_autoSizeCols, 0, col))
                m_view->resizeColumnToContents(col);
        });
        // Enter inside a cell editor reaches the view only as the editor's "submit" close.
        QSet<QAbstractItemDelegate *> delegates{view->itemDelegate()};
        // The delegates are collected only here, so install this after the view has its model and
        // its column delegates. The set keeps a delegate shared by several columns from being
        // connected twice.
        if (view->model())
            for (int c = 0; c < view->model()->columnCount(); ++c)
                if (QAbstractItemDelegate *d = view->itemDelegateForColumn(c))
                    delegates.insert(d);
        for (QAbstractItemDelegate *d : delegates)
            connect(d, &QAbstractItemDelegate::closeEditor, this,
                    [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                        if (hint == QAbstractItemDelegate::SubmitModelCache)
                            enter();
                    });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // The key is consumed only when a move happened; otherwise the view handles Enter as
            // usual.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && enter())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Grid_Enter_Next_Cell on the view's current cell; false when the option is off.
    bool enter()
    {
        auto *model = qobject_cast<TextGridModel *>(m_view->model());
        if (!model)
            return false;
        const QModelIndex current = m_view->currentIndex();
        // The view index is turned into a grid row with gridRow; an invalid index starts the move
        // from row 0.
        GridCell cell{current.isValid() ? TextGridModel::gridRow(current) : 0, current.column()};
        int key = Enter_Key;
        if (!Grid_Enter_Next_Cell(model->grid(), m_enterNextCell, key, cell))
            return false;
        if (current.isValid())
            m_view->setCurrentIndex(model->indexOf(cell.row, cell.col));
        return true;
    }

    QTableView *m_view;
    const bool &m_enterNextCell;
    const bool &m_autoSizeCols;
};

} // namespace

void installGridOptions(QTableView *view, const bool &enterNextCell, const bool &autoSizeCols)
{
    // No pointer is kept, because the view owns the object through its QObject parent.
    new GridOptions(view, enterNextCell, autoSizeCols);
}

} // namespace rv318
