/*
 * Presents the import window's list of EDE objects as a table. It holds the list by reference and
 * reads it live, so a check-box click changes the object's flag in place through flagOf. data
 * gives each check column a check state and a Y or N edit text, and gives name, type, instance and
 * description as text. flags makes every check column except Commandable user-checkable, and
 * setData relies on that to turn away every other cell. Write can be set only on a commandable
 * object, one cell at a time or through setAll.
 */
#include "EdeVarModel.h"

#include <QBrush>
#include <QColor>

namespace rv318 {

namespace {
// As the tables' row-number column.
const QColor RowNumberBackground(0xEC, 0xEA, 0xDC);

// The six columns backed by a bool of TBACnet_Var; this must agree with flagOf, which gives a
// pointer for exactly these columns.
bool isCheckColumn(int col)
{
    switch (col) {
    case EdeVarModel::ColImport:
    case EdeVarModel::ColRead:
    case EdeVarModel::ColWrite:
    case EdeVarModel::ColCommandable:
    case EdeVarModel::ColReadSwap:
    case EdeVarModel::ColWriteSwap:
        return true;
    default:
        return false;
    }
}
} // namespace

EdeVarModel::EdeVarModel(QList<TBACnet_Var> &vars, QObject *parent) : QAbstractTableModel(parent), m_vars(vars) {}

int EdeVarModel::rowCount(const QModelIndex &parent) const
{
    // With an empty list, one row is still reported so the grid shows a numbered empty line; its
    // other cells give no data and are only enabled.
    return parent.isValid() ? 0 : std::max<int>(1, int(m_vars.size()));
}

int EdeVarModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

// Maps a check column to the flag it shows, or nullptr for any other column. setAll and setData
// reach it only after isCheckColumn or the checkable flag has ruled the other columns out, and
// flag tests for null.
bool *EdeVarModel::flagOf(TBACnet_Var &v, int col) const
{
    switch (col) {
    case ColImport: return &v.import;
    case ColRead: return &v.read;
    case ColWrite: return &v.write;
    case ColCommandable: return &v.commandable;
    case ColReadSwap: return &v.Swap_Read;
    case ColWriteSwap: return &v.Swap_Write;
    default: return nullptr;
    }
}

bool EdeVarModel::flag(int i, int col) const
{
    if (i < 0 || i >= m_vars.size())
        return false;
    const bool *f = flagOf(const_cast<TBACnet_Var &>(m_vars.at(i)), col);
    return f && *f;
}

QVariant EdeVarModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int col = index.column();
    // N is answered before the range check, so the empty line shown for an empty list still reads
    // 1.
    if (col == ColN) {
        if (role == Qt::DisplayRole)
            return index.row() + 1;
        if (role == Qt::BackgroundRole)
            return QBrush(RowNumberBackground);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    if (index.row() >= m_vars.size())
        return {};
    const TBACnet_Var &v = m_vars.at(index.row());
    if (isCheckColumn(col)) {
        if (role == Qt::CheckStateRole)
            return flag(index.row(), col) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::EditRole)
            return flag(index.row(), col) ? QStringLiteral("Y") : QStringLiteral("N");
        return {};
    }
    if (role == Qt::TextAlignmentRole && (col == ColObjectType || col == ColInstance))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (col) {
    case ColName: return v.object_name();
    case ColObjectType: return QString::number(v.object_type);
    case ColInstance: return QString::number(v.object_instance);
    case ColDescription: return v.description();
    default: return {};
    }
}

bool EdeVarModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || index.row() >= m_vars.size())
        return false;
    const int col = index.column();
    // Goes by flags(): Commandable, N, the text columns and the empty line are not checkable, so
    // only the five editable flag columns reach flagOf below.
    if (!(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    TBACnet_Var &v = m_vars[index.row()];
    const bool on = value.value<Qt::CheckState>() == Qt::Checked;
    // Only turning Write on is refused; turning it off always goes through. The row is sent from
    // 1, as the N column shows it.
    if (col == ColWrite && on && !v.commandable) {
        emit writeRefused(index.row() + 1);
        return false;
    }
    bool *f = flagOf(v, col);
    // dataChanged goes out only when the flag really changes, but the call reports success either
    // way.
    if (*f != on) {
        *f = on;
        emit dataChanged(index, index, {Qt::CheckStateRole, Qt::EditRole});
    }
    return true;
}

Qt::ItemFlags EdeVarModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const int col = index.column();
    if (col == ColN || index.row() >= m_vars.size())
        return Qt::ItemIsEnabled;
    // Commandable is drawn as a check box but left uncheckable, so it only shows what the file
    // says.
    if (isCheckColumn(col) && col != ColCommandable)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant EdeVarModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

void EdeVarModel::setHeaders(const QStringList &headers)
{
    m_headers = headers;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void EdeVarModel::reload()
{
    // Nothing happens between begin and end: the model keeps no copy of the list, so announcing a
    // reset is enough for views to ask again for the row count and every cell.
    beginResetModel();
    endResetModel();
}

void EdeVarModel::setAll(int col, bool on)
{
    if (m_vars.isEmpty() || !isCheckColumn(col) || col == ColCommandable)
        return;
    for (TBACnet_Var &v : m_vars)
        *flagOf(v, col) = on && (col != ColWrite || v.commandable);
    emit dataChanged(index(0, col), index(rowCount() - 1, col), {Qt::CheckStateRole, Qt::EditRole});
}

} // namespace rv318
