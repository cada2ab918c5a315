#pragma once
// The import window's grid over its list of EDE objects: row k shows object k (and one empty
// row when there is none). Import, Read, Write, Read Swap and Write Swap are check boxes over
// the object's flags; Commandable shows a check box that cannot be changed; the other columns
// are read-only texts.

#include "bacnet/EdeFile.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace rv318 {

class EdeVarModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        ColN, ColImport, ColRead, ColWrite, ColName, ColObjectType, ColInstance, ColDescription,
        ColCommandable, ColReadSwap, ColWriteSwap, ColumnCount
    };

    explicit EdeVarModel(QList<TBACnet_Var> &vars, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Check states of the flag columns. Setting Write on an object that is not commandable is
    // refused: writeRefused(row) is emitted and the flag stays as it was.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setHeaders(const QStringList &headers);
    // The list was replaced or emptied.
    void reload();

    // The flag a check-box column shows for object `i` (from 0); false for other columns.
    bool flag(int i, int col) const;
    // Sets the flag of column `col` of every object (Write: only where commandable).
    void setAll(int col, bool on);

signals:
    // Row `row` (from 1) refused Write: its object is read only.
    void writeRefused(int row);

private:
    bool *flagOf(TBACnet_Var &v, int col) const;

    QList<TBACnet_Var> &m_vars;
    QStringList m_headers;
};

} // namespace rv318
