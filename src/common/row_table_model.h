#pragma once
// A read-only table over a list of rows of one kind: the headings are fixed,
// each cell's text comes from the row it belongs to. The lists of the windows
// are filled from such models, so what a list shows is tested without a window.

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <utility>

namespace tervox {

template <typename Row> class RowTableModel : public QAbstractTableModel {
public:
    void setRows(QList<Row> rows)
    {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const QList<Row>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(headings_.size());
    }
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return section >= 0 && section < headings_.size() ? headings_[section] : QVariant();
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        if (role == Qt::DisplayRole) return text(rows_[index.row()], index.row(), index.column());
        if (role == Qt::UserRole) return value(rows_[index.row()], index.column());
        return {};
    }

protected:
    RowTableModel(QStringList headings, QObject* parent)
        : QAbstractTableModel(parent), headings_(std::move(headings))
    {
    }
    // The text of one cell; `index` counts the rows from 0.
    virtual QString text(const Row& row, int index, int column) const = 0;
    // What a cell stands for where its text alone would not say (a date
    // shown in the locale's short form); nothing by default.
    virtual QVariant value(const Row&, int) const { return {}; }

private:
    QStringList headings_;
    QList<Row> rows_;
};

} // namespace tervox
