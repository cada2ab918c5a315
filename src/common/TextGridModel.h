#pragma once
// A view's face of a TextGrid: model row r is grid row r + 1 (row 0 of the grid holds the
// headers, which the window sets), model column c is real column c, hidden ones included; the
// view hides what the grid hides. Check-box columns answer Qt::CheckStateRole ("Y" checked,
// "N" unchecked, any other text partly checked) and take a check state back as "Y" or "N";
// the row-number column cannot be edited.

#include "common/TextGrid.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace rv318 {

class TextGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TextGridModel(TextGrid &grid, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Header texts by real column.
    void setHeaders(const QStringList &headers);
    // Tells the views that the grid's texts changed behind the model (load, row operations).
    void gridChanged();

    TextGrid &grid() { return m_grid; }
    // Grid row of a model index and back.
    static int gridRow(const QModelIndex &index) { return index.row() + 1; }
    QModelIndex indexOf(int gridRow, int col) const { return index(gridRow - 1, col); }

signals:
    // A cell changed through setData (typed, picked, toggled): grid row, real column, texts.
    void cellEdited(int row, int col, const QString &before, const QString &after);

private:
    TextGrid &m_grid;
    QStringList m_headers;
};

} // namespace rv318
