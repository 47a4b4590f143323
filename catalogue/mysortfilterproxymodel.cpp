#include "catalogue/mysortfilterproxymodel.h"

#include "app/decimaltext.h"
#include "catalogue/catalogueroles.h"
#include "catalogue/mastermodel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int firstParameterColumn = Catalogue::FirstParameterColumn;

enum Condition { Equal, NotEqual, Greater, GreaterOrEqual, Less, LessOrEqual };

// The relative tolerance of qFuzzyCompare, which also holds for zero.
bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1000000000000. <= qMin(std::abs(a), std::abs(b));
}

} // namespace

MySortFilterProxyModel::MySortFilterProxyModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    qRegisterMetaType<FILTER_DATA>("FILTER_DATA");
}

void MySortFilterProxyModel::setSourceModel(QAbstractItemModel *sourceModel)
{
    if (QAbstractItemModel *old = this->sourceModel())
        disconnect(old, nullptr, this, nullptr);
    dropCachedColumns();
    m_master = qobject_cast<MasterModel *>(sourceModel);
    // Connected before the base class connects its own handlers, so that the
    // kept values are current when it re-sorts and refilters.
    if (sourceModel) {
        using Model = QAbstractItemModel;
        using Proxy = MySortFilterProxyModel;
        connect(sourceModel, &Model::dataChanged, this, &Proxy::updateCachedRows);
        connect(sourceModel, &Model::modelReset, this, &Proxy::dropCachedColumns);
        connect(sourceModel, &Model::layoutChanged, this, &Proxy::dropCachedColumns);
        connect(sourceModel, &Model::rowsInserted, this, &Proxy::dropCachedColumns);
        connect(sourceModel, &Model::rowsRemoved, this, &Proxy::dropCachedColumns);
        connect(sourceModel, &Model::rowsMoved, this, &Proxy::dropCachedColumns);
        connect(sourceModel, &Model::columnsInserted, this, &Proxy::dropCachedColumns);
        connect(sourceModel, &Model::columnsRemoved, this, &Proxy::dropCachedColumns);
    }
    QSortFilterProxyModel::setSourceModel(sourceModel);
    // After the base class, which has placed the changed rows by the first key.
    if (sourceModel)
        connect(sourceModel, &QAbstractItemModel::dataChanged, this,
                &MySortFilterProxyModel::resortIfKeyChanged);
}

void MySortFilterProxyModel::resortIfKeyChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // Qt places a changed row again only when the change covers its own sort
    // column, the first key; a change of another key leaves the order stale.
    if (topLeft.parent().isValid() || !dynamicSortFilter())
        return;
    for (int i = 1; i < m_sortKeys.size(); ++i) {
        const int column = m_sortKeys.at(i).first;
        if (column >= topLeft.column() && column <= bottomRight.column()) {
            invalidate();
            return;
        }
    }
}

void MySortFilterProxyModel::dropCachedColumns()
{
    m_parameterCells.clear();
    m_sortValues.clear();
    m_baseValues.clear();
    m_ranks.clear();
}

void MySortFilterProxyModel::updateCachedRows(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (topLeft.parent().isValid())
        return;
    // A changed value moves in its column's order: that order is worked out again.
    for (int column = topLeft.column(); column <= bottomRight.column(); ++column)
        m_ranks.remove(column);
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        for (auto it = m_parameterCells.begin(); it != m_parameterCells.end(); ++it) {
            if (it.key() >= topLeft.column() && it.key() <= bottomRight.column() && row < it->size())
                (*it)[row] = readParameterCell(row, it.key());
        }
        for (auto it = m_baseValues.begin(); it != m_baseValues.end(); ++it) {
            if (it.key() >= topLeft.column() && it.key() <= bottomRight.column() && row < it->size())
                (*it)[row] = parameterColumn(it.key()).value(row).baseValue;
        }
        for (auto it = m_sortValues.begin(); it != m_sortValues.end(); ++it) {
            if (it.key() >= topLeft.column() && it.key() <= bottomRight.column() && row < it->size())
                (*it)[row] = readSortValue(row, it.key());
        }
    }
}

MySortFilterProxyModel::ParameterCell MySortFilterProxyModel::readParameterCell(int row, int column) const
{
    ParameterCell cell;
    const QModelIndex index = m_master->index(row, column);
    const QVariant value = index.data(Qt::EditRole);
    const QVariant unit = m_master->parameterUnit(row, column);
    cell.exponent = index.data(Catalogue::UnitFactorRole).toInt();
    if (FILTER_DATA::hasUnit(unit)) {
        cell.unit = unit.toLongLong();
        const qint64 base = index.data(Catalogue::UnitBaseRole).toLongLong();
        cell.baseUnit = base != 0 ? base : cell.unit;
    }
    if (!value.isNull()) {
        cell.hasValue = true;
        cell.value = value.toDouble();
        cell.baseValue = cell.value * std::pow(10.0, cell.exponent);
    }
    return cell;
}

const QVector<MySortFilterProxyModel::ParameterCell> &
MySortFilterProxyModel::parameterColumn(int column) const
{
    auto it = m_parameterCells.find(column);
    if (it == m_parameterCells.end()) {
        QVector<ParameterCell> cells(m_master->rowCount());
        for (int row = 0; row < cells.size(); ++row)
            cells[row] = readParameterCell(row, column);
        it = m_parameterCells.insert(column, cells);
    }
    return *it;
}

MySortFilterProxyModel::SortValue MySortFilterProxyModel::readSortValue(int row, int column) const
{
    // Qt's own order of sort-role values: numbers as numbers, invalid last,
    // everything else as text. Read once, so that a comparison converts nothing.
    const QVariant value =
        sourceModel()->index(row, column).data(m_master ? Catalogue::SortValueRole : sortRole());
    SortValue result;
    switch (value.userType()) {
    case QMetaType::UnknownType:
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        result.kind = SortValue::Number;
        result.number = value.toDouble();
        break;
    default:
        result.kind = SortValue::Text;
        result.text = value.toString();
        for (int i = 0; i < 4; ++i)
            result.prefix = result.prefix << 16 | (i < result.text.size() ? result.text.at(i).unicode() : 0);
        break;
    }
    return result;
}

int MySortFilterProxyModel::compareSortValues(const SortValue &left, const SortValue &right) const
{
    if (left.kind == SortValue::None || right.kind == SortValue::None)
        return left.kind == right.kind ? 0 : (left.kind == SortValue::None ? 1 : -1);
    if (left.kind == SortValue::Number) {
        const double b = right.kind == SortValue::Number ? right.number : right.text.toDouble();
        return left.number < b ? -1 : (b < left.number ? 1 : 0);
    }
    // Case-sensitive order is the order of UTF-16 units, so differing
    // prefixes decide without the texts.
    if (right.kind == SortValue::Text && left.prefix != right.prefix &&
        sortCaseSensitivity() == Qt::CaseSensitive && !isSortLocaleAware())
        return left.prefix < right.prefix ? -1 : 1;
    const QString b = right.kind == SortValue::Text ? right.text : QString::number(right.number);
    const int comparison =
        isSortLocaleAware() ? left.text.localeAwareCompare(b) : left.text.compare(b, sortCaseSensitivity());
    return comparison < 0 ? -1 : (comparison > 0 ? 1 : 0);
}

const QVector<double> &MySortFilterProxyModel::parameterBaseValues(int column) const
{
    auto it = m_baseValues.find(column);
    if (it == m_baseValues.end()) {
        const QVector<ParameterCell> &cells = parameterColumn(column);
        QVector<double> values(cells.size());
        for (int row = 0; row < cells.size(); ++row)
            values[row] = cells.at(row).baseValue;
        it = m_baseValues.insert(column, values);
    }
    return *it;
}

const QVector<MySortFilterProxyModel::SortValue> &MySortFilterProxyModel::sortValues(int column) const
{
    auto it = m_sortValues.find(column);
    if (it == m_sortValues.end()) {
        QVector<SortValue> values(sourceModel()->rowCount());
        for (int row = 0; row < values.size(); ++row)
            values[row] = readSortValue(row, column);
        it = m_sortValues.insert(column, values);
    }
    return *it;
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
    const QString text = filter.value.toString();
    const std::optional<double> number = DecimalText::read(text);
    const bool present = m_filters.contains(column);
    // A value that is not a number filters nothing until it is one: "100n"
    // or "1 000" must not quietly filter by 0. Its field shows the mistake.
    if (filter.isEmpty() || (!text.isEmpty() && !number)) {
        if (!present)
            return;
        m_filters.remove(column);
    } else {
        m_filters.insert(column, ColumnFilter{filter, number});
    }
    // A new layout rather than one removal per run of rejected rows: a view's
    // headers pay for every removal, which grew with the square of the rows.
    invalidate();
}

QMap<int, FILTER_DATA> MySortFilterProxyModel::filters() const
{
    QMap<int, FILTER_DATA> result;
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it)
        result.insert(it.key(), it->data);
    return result;
}

void MySortFilterProxyModel::clearFilters()
{
    m_filters.clear();
    invalidate();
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
        const QVector<ParameterCell> &cells = parameterColumn(it.key());
        if (sourceRow >= cells.size() || !acceptsCell(cells.at(sourceRow), it.value()))
            return false;
    }
    return true;
}

bool MySortFilterProxyModel::acceptsCell(const ParameterCell &cell, const ColumnFilter &columnFilter) const
{
    const FILTER_DATA &filter = columnFilter.data;
    const bool filterHasUnit = FILTER_DATA::hasUnit(filter.unitID);

    if (!columnFilter.number && filterHasUnit)
        return cell.unit != 0 && cell.unit == filter.unitID.toLongLong();
    if (!cell.hasValue)
        return false;

    if (filterHasUnit && cell.unit != 0) {
        // Milliamperes and kilo-ohms have no common measure.
        const qint64 filterBase =
            FILTER_DATA::hasUnit(filter.baseUnitID) && filter.baseUnitID.toLongLong() != 0
                ? filter.baseUnitID.toLongLong()
                : filter.unitID.toLongLong();
        if (cell.baseUnit != filterBase)
            return false;
    }

    const double a = cell.baseValue;
    // Without a chosen unit the typed value is read in the cell's own unit.
    const int filterExponent = filterHasUnit ? filter.factor.toInt() : cell.exponent;
    const double b = columnFilter.number.value_or(0) * std::pow(10.0, filterExponent);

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

const QVector<int> &MySortFilterProxyModel::sortRanks(int column) const
{
    auto found = m_ranks.find(column);
    if (found != m_ranks.end())
        return *found;

    // The values travel with their rows while they are sorted, so most
    // comparisons read nothing but the two entries.
    struct Entry
    {
        double number;
        quint64 prefix;
        int row;
        SortValue::Kind kind;
    };
    const bool parameter = column >= firstParameterColumn && m_master;
    const QVector<double> *baseValues = parameter ? &parameterBaseValues(column) : nullptr;
    const QVector<SortValue> *values = parameter ? nullptr : &sortValues(column);
    const int rows = parameter ? baseValues->size() : values->size();
    QVector<Entry> entries(rows);
    for (int row = 0; row < rows; ++row) {
        if (parameter) {
            entries[row] = {baseValues->at(row), 0, row, SortValue::Number};
        } else {
            const SortValue &value = values->at(row);
            entries[row] = {value.number, value.prefix, row, value.kind};
        }
    }
    const bool prefixDecides = sortCaseSensitivity() == Qt::CaseSensitive && !isSortLocaleAware();
    const auto compare = [&](const Entry &a, const Entry &b) {
        if (a.kind == SortValue::Number && b.kind == SortValue::Number)
            return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
        if (a.kind == SortValue::Text && b.kind == SortValue::Text && prefixDecides && a.prefix != b.prefix)
            return a.prefix < b.prefix ? -1 : 1;
        return compareSortValues(values->at(a.row), values->at(b.row));
    };
    // A merge sort: it stays safe even where mixed kinds make the order inconsistent.
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const Entry &a, const Entry &b) { return compare(a, b) < 0; });

    QVector<int> ranks(rows);
    int rank = 0;
    for (int i = 0; i < rows; ++i) {
        if (i > 0 && compare(entries.at(i - 1), entries.at(i)) != 0)
            ++rank;
        ranks[entries.at(i).row] = rank;
    }
    return *m_ranks.insert(column, ranks);
}

int MySortFilterProxyModel::compareCells(int leftRow, int rightRow, int column) const
{
    const QVector<int> &ranks = sortRanks(column);
    if (leftRow >= ranks.size() || rightRow >= ranks.size())
        return 0;
    const int a = ranks.at(leftRow);
    const int b = ranks.at(rightRow);
    return a < b ? -1 : (b < a ? 1 : 0);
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
    // Rows equal on every key keep the order of their element IDs, the source
    // order, however they got there: a stable sort keeps ties where they are,
    // but Qt puts a changed row after its equals.
    return primaryOrder == Qt::AscendingOrder ? left.row() < right.row() : right.row() < left.row();
}
