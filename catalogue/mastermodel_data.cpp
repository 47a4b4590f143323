// MasterModel: what each cell shows and the relations that resolve its IDs.
// data() runs for every painted cell and for every row the proxy sorts or
// filters, so it answers from the loaded rows and lookup tables only: no
// query, no search, and no allocation once a value-unit text has been built.

#include "app/decimaltext.h"
#include "app/filesandfolders.h"
#include "app/globalsettings.h"
#include "app/sqltablemodel_base.h"
#include "catalogue/mastermodel.h"
#include "catalogue/sqlrelation_lookup.h"
#include "trees/treewidget_editable.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRelation>

using namespace Catalogue;

namespace {
// Columns of the related tables.
constexpr int relatedThirdColumn = 2; // "Packages"."Image", "Providers"."Link"
// Read by unitData() from the "Units" lookup to answer UnitOrderRole, UnitBaseRole and
// UnitFactorRole; the indices count the related table's own columns.
constexpr int unitOrderColumn = 3;    // "Units"."Indx"
constexpr int unitBaseColumn = 4;     // "Units"."Parent_ID"
constexpr int unitFactorColumn = 5;   // "Units"."Factor"
} // namespace

// Columns outside m_relations are ignored, so the vector must already be sized to the column count
// before relations are set.
void MasterModel::setRelation(int column, const QSqlRelation &relation)
{
    if (column < 0 || column >= int(m_relations.size()))
        return;
    // Replaces and destroys any lookup already set for the column; the cached parameter texts are
    // dropped because they embed unit names.
    m_relations[column] = std::make_unique<SqlRelation_Lookup>(
        new SqlTableModel_Base, relation.tableName(), relation.indexColumn(), relation.displayColumn());
    m_parameterTexts.clear();
}

// Columns that have no relation hold null and are skipped.
void MasterModel::selectRelations()
{
    for (const auto &lookup : m_relations) {
        if (lookup)
            lookup->select();
    }
    // Unit names may have changed.
    m_parameterTexts.clear();
}

SqlTableModel_Base *MasterModel::relationModel(int column) const
{
    const SqlRelation_Lookup *lookup = relation(column);
    return lookup ? lookup->model() : nullptr;
}

// Returns null both for a column outside the vector and for one without a lookup, so every caller
// tests the result.
SqlRelation_Lookup *MasterModel::relation(int column) const
{
    return column >= 0 && column < int(m_relations.size()) ? m_relations[column].get() : nullptr;
}

// The old tree is disconnected first so that a replaced tree no longer triggers reloads; passing
// null only detaches.
void MasterModel::setLocationTree(TreeWidget_Editable *tree)
{
    if (m_locationTree)
        disconnect(m_locationTree, nullptr, this, nullptr);
    m_locationTree = tree;
    // A renamed entry, or one that got or lost its image, is shown at once:
    // the list names locations from the tree, and the tree shows the table.
    if (tree)
        connect(tree, &QTreeWidget::itemChanged, this, &MasterModel::reloadLocationEntries);
}

void MasterModel::reloadLocationEntries()
{
    // Nothing has been indexed yet, or there are no rows; the guard also keeps index(m_loadedRows
    // - 1, …) from being built with row -1.
    if (m_locations.isEmpty() || m_loadedRows == 0)
        return;
    m_locations.clear();
    indexLocations();
    emit dataChanged(index(0, LocationColumn), index(m_loadedRows - 1, LocationColumn));
}

// Builds the ID-to-entry cache that displayValue() and decoration() read, so painting never
// searches the tree; each distinct ID is resolved once, and rows with a null location get no
// entry.
void MasterModel::indexLocations()
{
    if (m_loadedColumns <= LocationColumn)
        return;
    for (int row = 0; row < m_loadedRows; ++row) {
        const QVariant location = stored(row, LocationColumn);
        if (!location.isNull() && !m_locations.contains(location.toLongLong()))
            m_locations.insert(location.toLongLong(), locationEntry(location));
    }
}

// With no tree, or an ID the tree doesn't hold, the default entry comes back: an empty name and
// whatever hasImage defaults to.
MasterModel::LocationEntry MasterModel::locationEntry(const QVariant &locationId) const
{
    LocationEntry entry;
    if (!m_locationTree)
        return entry;
    const QTreeWidgetItem *item = m_locationTree->itemById(locationId);
    if (!item)
        return entry;
    entry.name = GlobalSettings::locationFullPath
                     ? m_locationTree->fullPath(locationId, GlobalSettings::locationSplitter)
                     : item->text(0);
    entry.hasImage = !item->data(0, TreeWidget_Editable::ImageRole).toString().isEmpty();
    return entry;
}

// Binary search that relies on the ascending ID order; a null, non-integer or absent ID gives -1.
// For IDs 3, 7, 9, 12 and id 9: middle 1 holds 7 < 9, so low becomes 2, and middle 2 holds 9,
// giving row 2.
int MasterModel::rowOfId(const QVariant &elementId) const
{
    if (elementId.isNull())
        return -1;
    bool ok = false;
    const qint64 id = elementId.toLongLong(&ok);
    if (!ok)
        return -1;
    // Every element query orders the rows by ascending ID.
    int low = 0;
    int high = m_loadedRows - 1;
    while (low <= high) {
        // Written this way so that low + high cannot overflow.
        const int middle = low + (high - low) / 2;
        const qint64 key = stored(middle, IdColumn).toLongLong();
        if (key == id)
            return middle;
        if (id < key)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}

int MasterModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // A flat table: the pending new row, when present, is counted after the loaded rows.
    return m_loadedRows + (m_pendingRow >= 0 ? 1 : 0);
}

Qt::ItemFlags MasterModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QSqlQueryModel::flags(index);
    if (!index.isValid())
        return result;
    result |= Qt::ItemIsDragEnabled;
    if (index.column() >= FirstParameterColumn)
        result |= Qt::ItemIsEditable;
    return result;
}

bool MasterModel::isParameterColumn(int column) const
{
    return column >= FirstParameterColumn && column - FirstParameterColumn < m_columnParameterIds.size();
}

// m_cellUnits is row-major with one entry per parameter column. With 3 parameter columns, row 2 at
// FirstParameterColumn + 1 reads entry 2 * 3 + 1 = 7; the pending row is out of range and gets -1.
int MasterModel::cellUnit(int row, int column) const
{
    if (!isParameterColumn(column) || row < 0 || row >= m_loadedRows)
        return -1;
    return m_cellUnits.at(row * m_columnParameterIds.size() + column - FirstParameterColumn);
}

// Element fields prefer unsubmitted pending edits, while the unit text and parameter cells prefer
// values already written to "Parameters" that the loaded rows do not hold.
QVariant MasterModel::editValue(int row, int column) const
{
    if (column < UnitTextColumn) {
        if (!m_pendingEdits.isEmpty()) {
            const auto pending = m_pendingEdits.constFind(Cell{row, column});
            if (pending != m_pendingEdits.constEnd())
                return pending.value();
        }
    } else if (!m_writtenValues.isEmpty()) {
        const auto written = m_writtenValues.constFind(Cell{row, column});
        if (written != m_writtenValues.constEnd())
            return written.value();
    }
    // The unit text column has no loaded value, so it falls back to a database query.
    if (column == UnitTextColumn)
        return unitText(row);
    return stored(row, column);
}

// The error is filled only when the query fails; the pending row and a null ID give an invalid
// value without querying.
QVariant MasterModel::unitText(int row, QSqlError *error) const
{
    const QVariant elementId = row == m_pendingRow ? QVariant() : stored(row, IdColumn);
    if (elementId.isNull())
        return QVariant();
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT [ParamID_UnitID] FROM [Parameters] WHERE [Element_ID] = ?"));
    query.addBindValue(elementId);
    if (!query.exec()) {
        if (error)
            *error = query.lastError();
        return QVariant();
    }
    // Null, not empty, when the element has no parameter row.
    return query.next() ? query.value(0) : QVariant(QVariant::String);
}

QVariant MasterModel::data(const QModelIndex &index, int role) const
{
    // Indexes belonging to another model are answered with nothing.
    if (!index.isValid() || index.model() != this)
        return QVariant();
    const int row = index.row();
    const int column = index.column();
    if (row == m_pendingRow) {
        // A new element has only what its editor put in so far.
        return role == Qt::EditRole ? m_pendingEdits.value(Cell{row, column}) : QVariant();
    }

    switch (role) {
    case Qt::DisplayRole:
        return displayValue(row, column);
    case Qt::EditRole:
        return editValue(row, column);
    case SortValueRole:
        return sortValue(row, column);
    case Qt::DecorationRole:
        return decoration(row, column);
    case Qt::ForegroundRole:
        // A pending quantity counts as well, through editValue(); the color is copied only on
        // first use or when the setting changes.
        if (editValue(row, QuantityColumn).toInt() < GlobalSettings::minimumQuantity) {
            if (m_highlightColor != GlobalSettings::minimumHighlightColor || !m_highlight.isValid()) {
                m_highlightColor = GlobalSettings::minimumHighlightColor;
                m_highlight = m_highlightColor;
            }
            return m_highlight;
        }
        break;
    case RelatedRowRole:
        // Answers the related table's third column for the package and provider columns.
        if (column == PackageColumn || column == ProviderColumn) {
            if (const SqlRelation_Lookup *lookup = relation(column))
                return lookup->value(stored(row, column), relatedThirdColumn);
        }
        break;
    case PackageImagePathRole:
        if (column == PackageColumn) {
            if (const SqlRelation_Lookup *lookup = relation(column)) {
                const QString path = FilesAndFolders::fullPath(
                    lookup->value(stored(row, column), relatedThirdColumn).toString(),
                    GlobalSettings::defaultFolderImagesPackage);
                // An empty path becomes an invalid value that views can test for.
                return path.isEmpty() ? QVariant() : QVariant(path);
            }
        }
        break;
    case LocationImagePathRole:
        if (column == LocationColumn && m_locationTree) {
            // editValue() is used so that a location edit not yet submitted already shows its own
            // image.
            const QTreeWidgetItem *item = m_locationTree->itemById(editValue(row, LocationColumn));
            if (!item)
                return QVariant();
            const QString path =
                FilesAndFolders::fullPath(item->data(0, TreeWidget_Editable::ImageRole).toString(),
                                          GlobalSettings::defaultFolderImagesLocation);
            return path.isEmpty() ? QVariant() : QVariant(path);
        }
        break;
    case UnitOrderRole:
        return unitData(row, column, unitOrderColumn);
    case UnitFactorRole:
        return unitData(row, column, unitFactorColumn);
    case UnitBaseRole:
        return unitData(row, column, unitBaseColumn);
    default:
        break;
    }
    return QVariant();
}

QVariant MasterModel::displayValue(int row, int column) const
{
    // An ID that was never indexed shows an empty name, because value() returns a default entry.
    if (column == LocationColumn) {
        const QVariant location = stored(row, column);
        if (location.isNull())
            return location;
        return m_locations.value(location.toLongLong()).name;
    }
    if (column < UnitTextColumn) {
        if (const SqlRelation_Lookup *lookup = relation(column))
            return lookup->displayValue(stored(row, column));
        return numberText(stored(row, column));
    }
    // The unit text is shown raw, exactly as stored.
    if (column == UnitTextColumn)
        return editValue(row, column);
    return parameterText(row, column);
}

// Doubles go through DecimalText::display, integers are printed without digit groups, and every
// other type is returned unchanged.
QVariant MasterModel::numberText(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return DecimalText::display(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong()); // no digit groups
    default:
        return value; // a text stays what it is, even one that looks like a number
    }
}

QVariant MasterModel::sortValue(int row, int column) const
{
    // Numbers sort as numbers, not as the texts they are shown as.
    if (column < UnitTextColumn && column != LocationColumn && !relation(column))
        return stored(row, column);
    return displayValue(row, column);
}

// A null value shows the unit name alone, if the cell has a unit; text that does not parse as a
// number gets the unit name appended with no separator.
QVariant MasterModel::parameterText(int row, int column) const
{
    const QVariant value = editValue(row, column);
    const int unitId = cellUnit(row, column);
    const SqlRelation_Lookup *units = relation(UnitTextColumn);
    if (value.isNull())
        return unitId >= 0 && units ? units->displayValue(unitId) : QVariant();

    bool numeric = false;
    const double number = value.toDouble(&numeric);
    if (!numeric) // not written by this program; shown as it is
        return value.toString() + (unitId >= 0 && units ? units->displayValue(unitId).toString() : QString());

    // The shown text is cached per number and unit pair, so the value 4.7 with unit 3 is formatted
    // once and then reused on every repaint until setRelation() or selectRelations() clears the
    // cache.
    const ParameterText key{number, unitId};
    auto text = m_parameterTexts.constFind(key);
    if (text == m_parameterTexts.constEnd()) {
        QString shown = DecimalText::display(number);
        if (unitId >= 0 && units)
            shown += units->displayValue(unitId).toString();
        text = m_parameterTexts.insert(key, shown);
    }
    return text.value();
}

// The camera icon appears when the preview column shows any text, the package icon when the
// package's third related column is not empty, and the cabinet icon when the location entry has an
// image.
QVariant MasterModel::decoration(int row, int column) const
{
    switch (column) {
    case NameColumn:
        if (!displayValue(row, PreviewColumn).toString().isEmpty())
            return m_cameraIcon;
        break;
    case PackageColumn:
        if (const SqlRelation_Lookup *lookup = relation(column)) {
            if (!lookup->value(stored(row, column), relatedThirdColumn).toString().isEmpty())
                return m_packageIcon;
        }
        break;
    case LocationColumn: {
        const QVariant location = editValue(row, column);
        if (!location.isNull() && m_locations.value(location.toLongLong()).hasImage)
            return m_cabinetIcon;
        break;
    }
    default:
        break;
    }
    return QVariant();
}

// A column that is not a parameter column gives an invalid value, but a missing units lookup or a
// cell without a unit gives 0.
QVariant MasterModel::unitData(int row, int column, int unitColumn) const
{
    if (!isParameterColumn(column))
        return QVariant();
    const SqlRelation_Lookup *units = relation(UnitTextColumn);
    const int unitId = cellUnit(row, column);
    if (!units || unitId < 0)
        return 0;
    return units->value(unitId, unitColumn).toInt();
}
