#include "catalogue/mastermodel.h"

#include "app/errorhandler.h"
#include "catalogue/parameterunittext.h"
#include "catalogue/sqlrelation_lookup.h"

#include <QIcon>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextDocument>

using namespace Catalogue;

namespace {

// The columns of "elements" with the unit text, which the rows do not keep:
// its entries are taken into a table of unit IDs as each row is read.
const char rowColumns[] = "SELECT elements.*,Parameters.ParamID_UnitID";

// The common columns and no row at all.
const char emptyStatement[] = "SELECT elements.*,Parameters.ParamID_UnitID FROM elements "
                              "JOIN Parameters ON elements.ID = Parameters.Element_ID WHERE 0";

QString inClause(const QVector<qint64> &ids)
{
    QStringList numbers;
    numbers.reserve(ids.size());
    for (qint64 id : ids)
        numbers << QString::number(id);
    return QStringLiteral("IN (") + numbers.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Tree and caller IDs as numbers, in the caller's order; anything that is not
// an integer is dropped, so only decimal numbers reach the statements.
QVector<qint64> toIds(const QVariantList &values)
{
    QVector<qint64> ids;
    ids.reserve(values.size());
    for (const QVariant &value : values) {
        bool ok = false;
        const qint64 id = value.toLongLong(&ok);
        if (ok && !value.isNull())
            ids << id;
        else
            qWarning("MasterModel: ignoring the ID %s", qPrintable(value.toString()));
    }
    return ids;
}

bool isSqlIdentifier(const QString &name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

} // namespace

MasterModel::MasterModel(QObject *parent)
    : QSqlQueryModel(parent)
    , m_cameraIcon(QIcon(QStringLiteral(":/Icons/Camera.png")))
    , m_packageIcon(QIcon(QStringLiteral(":/Icons/Package1.png")))
    , m_cabinetIcon(QIcon(QStringLiteral(":/Icons/Cabinet.png")))
{}

MasterModel::~MasterModel() = default;

void MasterModel::setDefaultHeaders()
{
    const std::pair<int, QString> titles[] = {
        {NameColumn, tr("Name")},
        {MarkingColumn, tr("Marking")},
        {PackageColumn, tr("Package")},
        {QuantityColumn, tr("Quantity")},
        {PriceInputColumn, tr("Input price")},
        {PriceOutputColumn, tr("Output price")},
        {ProviderColumn, tr("Provider")},
        {DescriptionColumn, tr("Description")},
        {LocationColumn, tr("Location")},
        {NoteColumn, tr("Note")},
    };
    for (const auto &[column, title] : titles) {
        setHeaderData(column, Qt::Horizontal, title, Qt::EditRole);
        setHeaderData(column, Qt::Horizontal, title, DefaultTitleRole);
    }
}

bool MasterModel::selectByCategories(const QVariantList &categoryIds)
{
    const QVector<qint64> ids = toIds(categoryIds);
    if (ids.isEmpty())
        return selectNone();
    // Kept for the rows shown when the new ones cannot be read.
    const auto parameters = m_parameters;
    const QStringList parameterNames = m_parameterNames;
    const QString shown = m_statement;
    const auto keepShown = [&] {
        if (m_statement == shown) {
            m_parameters = parameters;
            m_parameterNames = parameterNames;
        }
        return false;
    };
    if (!loadParameters(ids))
        return keepShown();

    QString columns;
    for (const Parameter &parameter : qAsConst(m_parameters))
        columns += QStringLiteral(",[Parameters].[Parameter_%1]").arg(parameter.pointerId);
    const QString statement =
        QLatin1String(rowColumns) + columns +
        QStringLiteral(" FROM elements,Parameters WHERE elements.ID = Parameters.Element_ID "
                       "AND elements.Category_ID ") +
        inClause(ids) + QStringLiteral(" ORDER BY Parameters.Element_ID ASC");
    if (!setQuery(statement))
        return keepShown();
    updateParamsHeader();
    return true;
}

bool MasterModel::selectByLocations(const QVariantList &locationIds)
{
    const QVector<qint64> ids = toIds(locationIds);
    if (ids.isEmpty())
        return selectNone();
    return setQuery(QLatin1String(rowColumns) +
                    QStringLiteral(" FROM elements,Parameters "
                                   "WHERE elements.ID = Parameters.Element_ID AND elements.Location_ID ") +
                    inClause(ids) + QStringLiteral(" ORDER BY Parameters.Element_ID ASC"));
}

bool MasterModel::selectNone()
{
    return setQuery(QLatin1String(emptyStatement));
}

bool MasterModel::loadParameters(const QVector<qint64> &categoryIds)
{
    m_parameters.clear();
    m_parameterNames.clear();

    // The parameters linked to every listed category, in the chosen (first)
    // category's link order. One statement for any number of categories: a
    // chain of INTERSECTs stops working at SQLite's compound-select limit.
    const int distinctCategories = QSet<qint64>(categoryIds.cbegin(), categoryIds.cend()).size();
    const QString statement =
        QStringLiteral(
            "SELECT DISTINCT [Category_Pointers].[ID],[Category_Pointers].[Category_ID],"
            "[Category_Pointers].[Pointer_ID],[Pointers].[Column_Name],[Pointers].[Description] "
            "FROM [Category_Pointers] JOIN [Pointers] ON [Category_Pointers].[Pointer_ID] = [Pointers].[ID] "
            "WHERE [Category_Pointers].[Category_ID] = %1 AND [Category_Pointers].[Pointer_ID] IN "
            "(SELECT [Pointer_ID] FROM [Category_Pointers] WHERE [Category_ID] %2 "
            "GROUP BY [Pointer_ID] HAVING COUNT(DISTINCT [Category_ID]) = %3) "
            "ORDER BY [Category_Pointers].[ID]")
            .arg(categoryIds.first())
            .arg(inClause(categoryIds))
            .arg(distinctCategories);
    QSqlQuery query;
    if (!query.exec(statement)) {
        ErrorHandler::showSqlError(QStringLiteral("MasterModel::selectByCat()"), query);
        return false;
    }
    while (query.next()) {
        Parameter parameter;
        parameter.linkId = query.value(0).toLongLong();
        parameter.categoryId = query.value(1).toLongLong();
        parameter.pointerId = query.value(2).toLongLong();
        parameter.name = query.value(3).toString();
        parameter.description = query.value(4);
        m_parameters << parameter;
        m_parameterNames << parameter.name;
    }
    return true;
}

bool MasterModel::setQuery(const QString &statement, const QSqlDatabase &db)
{
    const QSqlDatabase database = db.isValid() ? db : QSqlDatabase::database();
    QSqlQuery rows(database);
    // Each row is read once, into the model's own table: a query that kept
    // its rows too would hold the catalogue twice.
    rows.setForwardOnly(true);
    rows.exec(statement);
    QSqlError error = rows.lastError();
    if (rows.isActive() && !error.isValid()) {
        // The statement has read its first row, so it holds the file's read
        // lock until its last: another program can no longer refuse it. Only
        // now are the rows shown given up, and the catalogue is held once,
        // not twice, while the new rows are read.
        if (install(rows, database)) {
            m_statement = statement;
            return true;
        }
        // Cut off half-way (a damaged page): the rows read are no whole set,
        // and the ones shown before are gone; the common columns stay.
        error = lastError();
        installEmpty();
        m_statement = statement;
    } else if (statement == m_statement) {
        // Read again after a change: the file holds what is shown, less any
        // edit that the failed change left in the caches.
        dropEdits();
    } else {
        // The rows of another set: the common columns stay, so the views
        // keep their header layout. Where not even that can be read, the
        // rows shown stay with their statement.
        if (installEmpty())
            m_statement = statement;
    }
    ErrorHandler::showSqlError(QStringLiteral("MasterModel::setQuery"), statement, error);
    return false;
}

bool MasterModel::installEmpty()
{
    const QSqlDatabase database = QSqlDatabase::database();
    QSqlQuery empty(database);
    empty.setForwardOnly(true);
    return empty.exec(QString::fromLatin1(emptyStatement)) && install(empty, database);
}

bool MasterModel::install(QSqlQuery &rows, const QSqlDatabase &db)
{
    // Everything (the rows, the unit table, the location names) is in place
    // before the views and proxies hear of the new content, in one reset.
    beginResetModel();
    const bool loaded = load(rows, db);
    endResetModel();
    return loaded;
}

void MasterModel::dropEdits()
{
    if (m_pendingEdits.isEmpty() && m_writtenValues.isEmpty() && m_pendingRow < 0)
        return;
    beginResetModel();
    m_pendingEdits.clear();
    m_writtenValues.clear();
    m_pendingRow = -1;
    endResetModel();
}

bool MasterModel::load(QSqlQuery &rows, const QSqlDatabase &db)
{
    clearLoadedState();
    const QString statement = rows.lastQuery();
    // The base model holds the columns (their names and titles) and no row:
    // the same statement limited to none. The rows' statement holds the read
    // lock meanwhile, so this one cannot be refused.
    QSqlQuery columns(db);
    if (!columns.exec(statement + QLatin1String(" LIMIT 0"))) {
        setLastError(columns.lastError());
        return false;
    }
    QSqlQueryModel::setQuery(columns);
    if (lastError().isValid())
        return false;

    const QHash<qint64, int> parameterIndex = indexColumns(rows.record());
    const int columnCount = m_fieldNames.size();
    const int parameterColumns = m_columnParameterIds.size();
    const bool hasUnits = parameterColumns > 0 && columnCount > UnitTextColumn;
    while (rows.next()) {
        if ((m_loadedRows & rowBlockMask) == 0) {
            m_rowBlocks.emplace_back();
            m_rowBlocks.back().reserve(std::size_t(rowBlockMask + 1) * std::size_t(columnCount));
        }
        std::vector<QVariant> &block = m_rowBlocks.back();
        for (int column = 0; column < columnCount; ++column)
            block.push_back(column == UnitTextColumn ? QVariant() : rows.value(column));
        if (hasUnits) {
            m_cellUnits.insert(m_cellUnits.end(), parameterColumns, -1);
            const QVariant text = rows.value(UnitTextColumn);
            if (!text.isNull()) {
                int *units = m_cellUnits.data() + m_loadedRows * parameterColumns;
                ParameterUnitText::forEachEntry(text.toString(), [&](int parameterId, int unitId) {
                    const int index = parameterIndex.value(parameterId, -1);
                    if (index >= 0 && units[index] < 0)
                        units[index] = unitId;
                });
            }
        }
        ++m_loadedRows;
    }
    if (rows.lastError().isValid()) {
        setLastError(rows.lastError());
        clearLoadedState();
        return false;
    }
    m_loadedColumns = columnCount;
    indexLocations();
    return true;
}

void MasterModel::clear()
{
    beginResetModel();
    clearLoadedState();
    QSqlQueryModel::clear();
    endResetModel();
}

bool MasterModel::refresh()
{
    return setQuery(m_statement);
}

void MasterModel::clearLoadedState()
{
    m_pendingEdits.clear();
    m_writtenValues.clear();
    m_pendingRow = -1;
    m_fieldNames.clear();
    m_columnParameterIds.clear();
    m_rowBlocks.clear();
    // Given back, not kept for the next rows: clear() keeps the capacity.
    m_cellUnits = QVector<int>();
    m_loadedRows = 0;
    m_loadedColumns = 0;
    m_locations.clear();
    m_parameterTexts.clear();
}

QHash<qint64, int> MasterModel::indexColumns(const QSqlRecord &fields)
{
    const int columns = fields.count();
    for (int column = 0; column < columns; ++column) {
        const QString name = fields.fieldName(column);
        m_fieldNames << (isSqlIdentifier(name) ? name : QString());
    }

    static const QRegularExpression parameterField(QStringLiteral("^Parameter_(\\d+)$"));
    QHash<qint64, int> parameterIndex;
    for (int column = FirstParameterColumn; column < columns; ++column) {
        const QRegularExpressionMatch match = parameterField.match(fields.fieldName(column));
        const qint64 id = match.hasMatch() ? match.captured(1).toLongLong() : 0;
        parameterIndex.insert(id, m_columnParameterIds.size());
        m_columnParameterIds << id;
    }
    return parameterIndex;
}

void MasterModel::updateParamsHeader()
{
    if (m_parameterNames.isEmpty())
        return;
    for (int i = 0; i < m_parameters.size(); ++i) {
        const Parameter &parameter = m_parameters.at(i);
        const int section = FirstParameterColumn + i;
        setHeaderData(section, Qt::Horizontal, parameter.name, Qt::EditRole);
        setHeaderData(section, Qt::Horizontal, parameter.linkId, LinkIdRole);
        setHeaderData(section, Qt::Horizontal, parameter.pointerId, ParameterIdRole);
        setHeaderData(section, Qt::Horizontal, parameter.categoryId, LinkCategoryRole);
        // A view shows a tooltip that looks like markup as rich text, loading
        // any image it names: the description is data, given as plain text.
        const QString description = parameter.description.toString();
        setHeaderData(section, Qt::Horizontal,
                      description.isEmpty()
                          ? QVariant()
                          : QVariant(Qt::convertFromPlainText(description, Qt::WhiteSpaceNormal)),
                      Qt::ToolTipRole);
    }
    emit needUpdateParamsHeader(m_parameterNames);
}
