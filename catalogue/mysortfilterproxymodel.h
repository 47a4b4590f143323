#pragma once

#include "catalogue/filter_data.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QSortFilterProxyModel>

class MasterModel;

// The sort and filter proxy of the element tables (and of the search and
// reference tables, where only row numbers and plain sorting apply). It keeps
// one value filter per parameter column, compares parameter values in base
// units, sorts by an ordered list of keys, and numbers the rows from 1.
class MySortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using SortKey = QPair<int, Qt::SortOrder>;

    explicit MySortFilterProxyModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *sourceModel) override;

    // Sorts by every key in turn: ties of the first key are ordered by the
    // second, and so on. The keys stay in force through refiltering, edits and
    // reloads. An empty list restores the source order.
    void setSortKeys(const QList<SortKey> &keys);
    QList<SortKey> sortKeys() const { return m_sortKeys; }
    // A single-key sort; replaces the key list.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void clearFilters();
    QMap<int, FILTER_DATA> filters() const { return m_filters; }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

public slots:
    void setFilter(int column, const FILTER_DATA &filter);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    bool acceptsCell(int sourceRow, int column, const FILTER_DATA &filter) const;
    // -1, 0 or 1: how the cells of two source rows compare in one column.
    int compareCells(int leftRow, int rightRow, int column) const;
    double baseValue(const QModelIndex &cell) const;

    MasterModel *m_master = nullptr;
    QMap<int, FILTER_DATA> m_filters;
    QList<SortKey> m_sortKeys;
};
