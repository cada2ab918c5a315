/*
 * Implements the table cell editors. The check box delegate opens no editor widget: it paints and
 * toggles the model's Qt::CheckStateRole itself. paint and editorEvent share boxRect, so the area
 * that reacts to clicks matches the box that is drawn. The combo delegate builds a new editor for
 * each edit from its current item list. A pick list commits and closes when an item is activated;
 * free text commits through Qt's normal end of edit.
 */
#include "GridDelegates.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace rv318 {

namespace {
// Falls back to the application style when the option carries no widget.
QStyle *styleOf(const QStyleOptionViewItem &option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

Qt::CheckState checkState(const QModelIndex &index)
{
    return index.data(Qt::CheckStateRole).value<Qt::CheckState>();
}
} // namespace

QRect CheckBoxDelegate::boxRect(const QStyleOptionViewItem &option)
{
    QStyle *style = styleOf(option);
    // The style's indicator size is centred in the cell. For example, a 13x13 indicator in a
    // 100x20 cell lands 43 pixels in from the left and 3 pixels down.
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget);
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(w, h), option.rect);
}

void CheckBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // Background, selection and focus of the cell, without the item's own indicator or text.
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    opt.text.clear();
    QStyle *style = styleOf(opt);
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    QStyleOptionButton box;
    box.rect = boxRect(option);
    const Qt::CheckState state = checkState(index);
    // A partly checked cell is drawn with the style's no-change look. Any state other than Checked
    // or PartiallyChecked is drawn as unchecked.
    box.state = QStyle::State_Enabled
              | (state == Qt::Checked ? QStyle::State_On
                 : state == Qt::PartiallyChecked ? QStyle::State_NoChange : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, opt.widget);
}

bool CheckBoxDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    // Returning false hands the event back to the view, so cells that are not checkable or are
    // disabled behave like ordinary cells.
    if (!(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Only a left-button release inside the box grown by 3 pixels on each side toggles the
        // cell. Any other release is left to the view.
        if (mouse->button() != Qt::LeftButton || !boxRect(option).adjusted(-3, -3, 3, 3).contains(mouse->position().toPoint()))
            return false;
        break;
    }
    case QEvent::MouseButtonDblClick:
        // The second click of a double click toggles nothing more.
        return boxRect(option).adjusted(-3, -3, 3, 3).contains(static_cast<QMouseEvent *>(event)->position().toPoint());
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        break;
    }
    default:
        return false;
    }
    // Every state except Checked becomes Checked, so a partly checked cell goes to Checked first.
    // The result of setData tells the view whether the event was used.
    const Qt::CheckState next = checkState(index) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    return model->setData(index, next, Qt::CheckStateRole);
}

ComboDelegate::ComboDelegate(Kind kind, const QStringList &items, QObject *parent)
    : QStyledItemDelegate(parent), m_kind(kind), m_items(items)
{
}

// The option and the index are unused because every editor is identical and is filled later by
// setEditorData.
QWidget *ComboDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *combo = new QComboBox(parent);
    combo->setFrame(false);
    // A list drops down below the cell with 20 items in view, not over the whole screen (a
    // Position list holds up to 512).
    combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    combo->setMaxVisibleItems(20);
    combo->addItems(m_items);
    // Typed text is never added to the list, and no completer pops up, so the suggestions come
    // only from the dropdown.
    if (m_kind == FreeText) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
    } else {
        // createEditor is const, but the signals must be emitted from the delegate. The connection
        // uses self as its context, so it ends when either the combo or the delegate is destroyed.
        auto *self = const_cast<ComboDelegate *>(this);
        // activated fires on any pick by the user, even of the item already current, so picking
        // commits and closes without waiting for the focus to leave.
        connect(combo, &QComboBox::activated, self, [self, combo] {
            emit self->commitData(combo);
            emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
        });
    }
    return combo;
}

void ComboDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    // findText returns -1 for a text that is not in the list, which leaves the combo with no
    // current item. setModelData then writes nothing for a pick list until the user picks an item.
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
    if (m_kind == FreeText)
        combo->setEditText(text);
}

void ComboDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    // Free text writes back the edit text as it stands, including an empty one.
    if (m_kind == FreeText)
        model->setData(index, combo->currentText(), Qt::EditRole);
    else if (combo->currentIndex() >= 0)
        model->setData(index, combo->itemText(combo->currentIndex()), Qt::EditRole);
}

} // namespace rv318
