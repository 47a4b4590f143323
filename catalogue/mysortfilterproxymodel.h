#pragma once

#include "catalogue/filter_data.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSortFilterProxyModel>
#include <QVector>

#include <optional>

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
    QMap<int, FILTER_DATA> filters() const;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

public slots:
    void setFilter(int column, const FILTER_DATA &filter);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private slots:
    void resortIfKeyChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

private:
    // A parameter cell as the filters and the sort compare it.
    struct ParameterCell
    {
        bool hasValue = false;
        double value = 0;     // in the cell's own unit
        double baseValue = 0; // in its base unit; 0 for an empty cell
        int exponent = 0;
        qint64 unit = 0;     // 0: no unit
        qint64 baseUnit = 0; // the unit's base unit, the unit itself for a base unit
    };

    // A cell of another column as the sort compares it: numbers as numbers,
    // everything else as text, cells without a value last.
    struct SortValue
    {
        enum Kind : quint8 { None, Number, Text };
        Kind kind = None;
        double number = 0;
        // The first four UTF-16 units, most significant first: most texts
        // compare by this alone, without reading the text itself.
        quint64 prefix = 0;
        QString text;
    };

    // A filter in force, with its value read once.
    struct ColumnFilter
    {
        FILTER_DATA data;
        std::optional<double> number; // none for a filter by unit alone
    };

    bool acceptsCell(const ParameterCell &cell, const ColumnFilter &filter) const;
    // -1, 0 or 1: how the cells of two source rows compare in one column.
    int compareCells(int leftRow, int rightRow, int column) const;

    // Sorting and filtering read each source cell once, not once per
    // comparison: the values of a column are kept until the source changes.
    const QVector<ParameterCell> &parameterColumn(int column) const;
    // The base values alone, packed for sorting.
    const QVector<double> &parameterBaseValues(int column) const;
    const QVector<SortValue> &sortValues(int column) const;
    SortValue readSortValue(int row, int column) const;
    int compareSortValues(const SortValue &left, const SortValue &right) const;
    // The column's order as one number per row (equal values share a rank),
    // worked out once per column, so that a large sort compares small
    // integers instead of reaching into values scattered over the heap.
    const QVector<int> &sortRanks(int column) const;
    ParameterCell readParameterCell(int row, int column) const;
    void dropCachedColumns();
    void updateCachedRows(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    MasterModel *m_master = nullptr;
    QMap<int, ColumnFilter> m_filters;
    QList<SortKey> m_sortKeys;
    mutable QHash<int, QVector<ParameterCell>> m_parameterCells;
    mutable QHash<int, QVector<SortValue>> m_sortValues;
    mutable QHash<int, QVector<double>> m_baseValues;
    mutable QHash<int, QVector<int>> m_ranks;
};
