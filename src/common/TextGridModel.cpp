/*
 * Adapts a TextGrid to Qt's item model without copying it: every call reads or writes the
 * referenced grid through gridRow(), which shifts model rows one past the header row. Cell text is
 * stored the same way for every editor kind, and each role is derived from it according to the
 * column's editor. Edits through setData change the grid, then emit dataChanged and cellEdited.
 * Changes made to the grid directly reach the views only when gridChanged() is called. The model
 * holds a reference, so the grid must outlive it.
 */
#include "TextGridModel.h"

#include <QBrush>
#include <QColor>

namespace rv318 {

namespace {
// The only texts a check state is written as by setData.
const QString Checked = QStringLiteral("Y");
const QString Unchecked = QStringLiteral("N");
// The fixed row-number column looks like the header.
const QColor RowNumberBackground(0xEC, 0xEA, 0xDC);
} // namespace

TextGridModel::TextGridModel(TextGrid &grid, QObject *parent) : QAbstractTableModel(parent), m_grid(grid) {}

int TextGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.dataRowCount();
}

int TextGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.realColumnCount();
}

QVariant TextGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = gridRow(index);
    const int col = index.column();
    switch (m_grid.editor(col)) {
    case CellEditor::RowNumber:
        if (role == Qt::DisplayRole)
            return m_grid.cell(row, col).isEmpty() ? QString::number(row) : m_grid.cell(row, col);
        if (role == Qt::BackgroundRole)
            return QBrush(RowNumberBackground);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    case CellEditor::CheckBox: {
        const QString &text = m_grid.cell(row, col);
        // "Y" and "N" are a state, and an empty cell (an unused row) reads as unchecked; any other
        // text (a hand-edited "y", say) shows as neither and names itself, since the checks and
        // the compile each read it their own way.
        const bool odd = text != Checked && text != Unchecked && !text.isEmpty();
        if (role == Qt::CheckStateRole)
            return text == Checked ? Qt::Checked : odd ? Qt::PartiallyChecked : Qt::Unchecked;
        if (role == Qt::EditRole || (role == Qt::ToolTipRole && odd))
            return text;
        return {};
    }
    default:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_grid.cell(row, col);
        return {};
    }
}

bool TextGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    const int row = gridRow(index);
    const int col = index.column();
    const CellEditor editor = m_grid.editor(col);
    if (editor == CellEditor::RowNumber)
        return false;
    QString text;
    // EditRole writes the text as given to any column except the row number, check-box columns
    // included.
    if (role == Qt::CheckStateRole && editor == CellEditor::CheckBox)
        text = value.value<Qt::CheckState>() == Qt::Checked ? Checked : Unchecked;
    else if (role == Qt::EditRole)
        text = value.toString();
    else
        return false;
    // Nothing is written or signalled when the text is unchanged, yet the call still reports
    // success.
    if (m_grid.cell(row, col) != text) {
        // Copied before setCell because cell() returns a reference into the grid, which the write
        // replaces.
        const QString before = m_grid.cell(row, col);
        m_grid.setCell(row, col, text);
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole, Qt::CheckStateRole});
        emit cellEdited(row, col, before, text);
    }
    return true;
}

Qt::ItemFlags TextGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    switch (m_grid.editor(index.column())) {
    case CellEditor::RowNumber:
        return Qt::ItemIsEnabled;
    case CellEditor::CheckBox:
        // Check-box cells are toggled, not typed: without ItemIsEditable, views open no text
        // editor on them.
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    default:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }
}

QVariant TextGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

void TextGridModel::setHeaders(const QStringList &headers)
{
    m_headers = headers;
    // columnCount() is at least 1 because the grid always has at least one column.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void TextGridModel::gridChanged()
{
    // The guard covers a grid with only its header row, where rowCount() is 0 and the last index
    // would be row -1.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

} // namespace rv318
