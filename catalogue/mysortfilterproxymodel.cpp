#include "catalogue/mysortfilterproxymodel.h"

#include "catalogue/catalogueroles.h"
#include "catalogue/mastermodel.h"

#include <cmath>

namespace {

constexpr int firstParameterColumn = Catalogue::FirstParameterColumn;

enum Condition { Equal, NotEqual, Greater, GreaterOrEqual, Less, LessOrEqual };

// The relative tolerance of qFuzzyCompare, which also holds for zero.
bool fuzzyEqual(double a, double b) { return std::abs(a - b) * 1000000000000. <= qMin(std::abs(a), std::abs(b)); }

bool sameUnit(const QVariant &a, const QVariant &b) { return a.toLongLong() == b.toLongLong(); }

} // namespace

MySortFilterProxyModel::MySortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    qRegisterMetaType<FILTER_DATA>("FILTER_DATA");
}

void MySortFilterProxyModel::setSourceModel(QAbstractItemModel *sourceModel)
{
    m_master = qobject_cast<MasterModel *>(sourceModel);
    QSortFilterProxyModel::setSourceModel(sourceModel);
}

void MySortFilterProxyModel::setSortKeys(const QList<SortKey> &keys)
{
    m_sortKeys = keys;
    if (keys.isEmpty()) {
        QSortFilterProxyModel::sort(-1);
        return;
    }
    const SortKey primary = keys.first();
    if (sortColumn() == primary.first && sortOrder() == primary.second)
        invalidate(); // the proxy would skip a sort on an unchanged first key
    else
        QSortFilterProxyModel::sort(primary.first, primary.second);
}

void MySortFilterProxyModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0)
        setSortKeys({});
    else
        setSortKeys({{column, order}});
}

void MySortFilterProxyModel::setFilter(int column, const FILTER_DATA &filter)
{
    const bool present = m_filters.contains(column);
    if (filter.isEmpty()) {
        if (!present)
            return;
        m_filters.remove(column);
    } else {
        m_filters.insert(column, filter);
    }
    invalidateFilter();
}

void MySortFilterProxyModel::clearFilters()
{
    m_filters.clear();
    invalidateFilter();
}

QVariant MySortFilterProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

bool MySortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_filters.isEmpty() || !m_master || sourceParent.isValid())
        return true;
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        if (!acceptsCell(sourceRow, it.key(), it.value()))
            return false;
    }
    return true;
}

bool MySortFilterProxyModel::acceptsCell(int sourceRow, int column, const FILTER_DATA &filter) const
{
    const QModelIndex cell = m_master->index(sourceRow, column);
    const QVariant cellUnit = m_master->parameterUnit(sourceRow, column);
    const bool cellHasUnit = FILTER_DATA::hasUnit(cellUnit);
    const bool filterHasUnit = FILTER_DATA::hasUnit(filter.unitID);
    const QString text = filter.value.toString();

    if (text.isEmpty() && filterHasUnit)
        return cellHasUnit && sameUnit(cellUnit, filter.unitID);

    const QVariant value = cell.data(Qt::EditRole);
    if (value.isNull())
        return false;

    const int cellExponent = cell.data(Catalogue::UnitFactorRole).toInt();
    if (filterHasUnit && cellHasUnit) {
        // Milliamperes and kilo-ohms have no common measure.
        const QVariant cellBase = cell.data(Catalogue::UnitBaseRole);
        const QVariant cellBaseUnit = cellBase.toLongLong() != 0 ? cellBase : cellUnit;
        const QVariant filterBaseUnit =
            FILTER_DATA::hasUnit(filter.baseUnitID) && filter.baseUnitID.toLongLong() != 0 ? filter.baseUnitID
                                                                                            : filter.unitID;
        if (!sameUnit(cellBaseUnit, filterBaseUnit))
            return false;
    }

    const double a = value.toDouble() * std::pow(10.0, cellExponent);
    const int filterExponent = filterHasUnit ? filter.factor.toInt() : cellExponent;
    const double b = text.toDouble() * std::pow(10.0, filterExponent); // not a number: 0

    const bool equal = fuzzyEqual(a, b);
    switch (filter.condition) {
    case Equal:
        return equal;
    case NotEqual:
        return !equal;
    case Greater:
        return !equal && a > b;
    case GreaterOrEqual:
        return equal || a > b;
    case Less:
        return !equal && a < b;
    case LessOrEqual:
        return equal || a < b;
    default:
        return true;
    }
}

double MySortFilterProxyModel::baseValue(const QModelIndex &cell) const
{
    const QVariant value = cell.data(Qt::EditRole);
    if (value.isNull())
        return 0;
    return value.toDouble() * std::pow(10.0, cell.data(Catalogue::UnitFactorRole).toInt());
}

int MySortFilterProxyModel::compareCells(int leftRow, int rightRow, int column) const
{
    const QAbstractItemModel *source = sourceModel();
    const QModelIndex left = source->index(leftRow, column);
    const QModelIndex right = source->index(rightRow, column);
    if (column >= firstParameterColumn && m_master) {
        const double a = baseValue(left);
        const double b = baseValue(right);
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    if (QSortFilterProxyModel::lessThan(left, right))
        return -1;
    return QSortFilterProxyModel::lessThan(right, left) ? 1 : 0;
}

bool MySortFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (m_sortKeys.isEmpty())
        return QSortFilterProxyModel::lessThan(left, right);
    // The proxy reverses the whole result for a descending first key, so each
    // key's direction is taken relative to the first one.
    const Qt::SortOrder primaryOrder = m_sortKeys.first().second;
    for (const SortKey &key : m_sortKeys) {
        const int comparison = compareCells(left.row(), right.row(), key.first);
        if (comparison != 0)
            return (key.second == primaryOrder ? comparison : -comparison) < 0;
    }
    return false;
}
