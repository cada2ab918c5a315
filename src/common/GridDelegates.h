#pragma once
// Cell editors of the table windows: a centred check box that holds "Y" or "N" through the
// model's check state, and a combo over a list of texts, either a pick list (only its items)
// or free text with suggestions.

#include <QStringList>
#include <QStyledItemDelegate>

namespace rv318 {

// Paints the cell's check state as a centred check box; a click on the box, or Space, toggles it
// (a partly checked box becomes checked).
class CheckBoxDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    static QRect boxRect(const QStyleOptionViewItem &option);
};

// A combo box editor over `items`. A pick list writes back only an item of the list (a cell
// whose text is not in the list keeps it until the user picks one) and commits as soon as an
// item is picked; a free-text combo writes back whatever was typed.
class ComboDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum Kind { PickList, FreeText };
    ComboDelegate(Kind kind, const QStringList &items, QObject *parent = nullptr);

    void setItems(const QStringList &items) { m_items = items; }
    const QStringList &items() const { return m_items; }
    Kind kind() const { return m_kind; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    Kind m_kind;
    QStringList m_items;
};

} // namespace rv318
