#pragma once

#include "catalogue/catalogueroles.h"

#include <QColor>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSqlQueryModel>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <memory>
#include <vector>

class QHeaderView;
class QSqlError;
class QSqlQuery;
class QSqlRecord;
class QSqlRelation;
class SqlRelation_Lookup;
class SqlTableModel_Base;
class TreeWidget_Editable;

// The elements of a set of categories or locations, each joined with its row
// of "Parameters": columns 0 to 14 are those of "elements", 15 the element's
// parameter-unit text, and for a set of categories one column per parameter
// that all of them share. It holds every row in memory, answers each cell from
// that and a few lookup tables, writes parameter values at once and element
// fields on submit(), and keeps the user's column titles.
class MasterModel : public QSqlQueryModel
{
    Q_OBJECT

public:
    explicit MasterModel(QObject *parent = nullptr);
    ~MasterModel() override;

    // Loading (mastermodel.cpp)
    void setDefaultHeaders();
    // The first ID is the chosen tree entry, the rest its descendants.
    bool selectByCategories(const QVariantList &categoryIds);
    bool selectByLocations(const QVariantList &locationIds);
    // The common columns without rows.
    bool selectNone();
    // Runs a statement and reads every row into the model, inside one reset.
    // A statement that fails to start (another program locks the file) is
    // reported; the model keeps its rows when it was its own statement run
    // again, and otherwise shows the common columns without rows (or, where
    // even those cannot be read, keeps what it showed). One that breaks off
    // after its start (a damaged page) leaves the common columns without
    // rows. The views' column layout never goes.
    bool setQuery(const QString &statement, const QSqlDatabase &db = QSqlDatabase());
    // The statement of the rows shown.
    QString statement() const { return m_statement; }
    // Empties the model and every table built from its rows.
    void clear() override;
    // Runs the last statement again; drops every cached edit.
    bool refresh();
    // The parameter columns of the last load by categories.
    int parameterCount() const { return m_parameterNames.size(); }

    // Relations and cell values (mastermodel_data.cpp)
    void setRelation(int column, const QSqlRelation &relation);
    void selectRelations();
    SqlTableModel_Base *relationModel(int column) const;
    void setLocationTree(TreeWidget_Editable *tree);
    // The row of an element, or -1.
    int rowOfId(const QVariant &elementId) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Editing and saving (mastermodel_editing.cpp)
    // Columns 0 to 14 are kept until submit(); parameter cells and the unit
    // text are written at once. The role is not looked at.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Starts the one pending new row, always after the loaded rows. It
    // belongs to its starter, the element dialog: submitNewRow() stores it
    // with its cached fields, revertNewRow() drops both; submit() and
    // revert(), which the views call, leave it alone (a query still drops it).
    bool insertNewRow(int row, const QModelIndex &parent = QModelIndex());
    bool submitNewRow();
    void revertNewRow();
    QVariant lastInsertId() const { return m_lastInsertId; }
    // Sets, replaces or (for a null unit) removes the parameter's unit in the
    // row's unit text and writes the text at once.
    bool setParameterUnit(int column, const QModelIndex &index, const QVariant &parameterId,
                          const QVariant &unitId);
    // A parameter cell's value and its unit, written together or not at all;
    // after a failure (reported) the cell shows what the file holds.
    bool setParameterValue(const QModelIndex &index, const QVariant &parameterId, const QVariant &value,
                           const QVariant &unitId);
    // The unit ID of a parameter cell, or an invalid variant when it has none.
    QVariant parameterUnit(int row, int column) const;
    // Copies the source element's values of the chosen category's parameters,
    // and their units, to the element inserted last.
    bool cloneParam(const QVariant &initialCategoryId, const QVariant &categoryId,
                    const QVariant &sourceElementId);

    // Column titles and order (mastermodel_columns.cpp)
    // Stores the order in which the header shows the parameter sections as
    // the loaded category's link order.
    bool storeParametersSequence(const QHeaderView &header);
    bool canStoreParametersSequence(const QHeaderView &header) const;
    bool saveColumnName(int column);
    // Shows the title and stores it; when it cannot be stored (reported) the
    // column shows its stored title again.
    bool renameColumn(int column, const QVariant &title);
    bool loadColumnNames();
    void resetColumnName(int column);
    bool isDefaultColumnName(int column) const;

public slots:
    bool submit() override;
    void revert() override;
    // For a header's section moves: the header is the sender.
    void updateParametersSequence(int logicalIndex, int oldVisualIndex, int newVisualIndex);

signals:
    void needUpdateParamsHeader(const QStringList &names);
    void columnNameChanged();

private:
    // A common-column parameter of the last load by categories.
    struct Parameter
    {
        qint64 linkId = 0;
        qint64 categoryId = 0;
        qint64 pointerId = 0;
        QString name;
        QVariant description;
    };
    struct Cell
    {
        int row;
        int column;
        bool operator<(const Cell &other) const
        {
            return row != other.row ? row < other.row : column < other.column;
        }
        bool operator==(const Cell &other) const { return row == other.row && column == other.column; }
    };
    friend uint qHash(const Cell &cell, uint seed)
    {
        return qHash(qint64(cell.row) << 32 | uint(cell.column), seed);
    }
    struct LocationEntry
    {
        QVariant name;
        bool hasImage = false;
    };
    struct ParameterText
    {
        double value;
        int unitId;
        bool operator==(const ParameterText &other) const
        {
            return value == other.value && unitId == other.unitId;
        }
    };
    friend uint qHash(const ParameterText &key, uint seed)
    {
        return qHash(key.value, seed) ^ uint(key.unitId);
    }

    // Loading
    bool loadParameters(const QVector<qint64> &categoryIds);
    // Reads every row of an executed forward-only query into the model, in
    // one reset; false (the model's error set) when the rows break off.
    bool install(QSqlQuery &rows, const QSqlDatabase &db);
    bool load(QSqlQuery &rows, const QSqlDatabase &db);
    // The common columns without rows; false when even they cannot be read.
    bool installEmpty();
    // Forgets the cached edits and the pending row, keeping the rows.
    void dropEdits();
    void clearLoadedState();
    // The names and image marks of the listed locations, read from the tree again.
    void reloadLocationEntries();
    // Field names and parameter IDs of the columns; gives each parameter
    // ID's place among the parameter columns.
    QHash<qint64, int> indexColumns(const QSqlRecord &fields);
    // The names and image marks of the locations the rows name.
    void indexLocations();
    LocationEntry locationEntry(const QVariant &locationId) const;
    void updateParamsHeader();

    // Cell values
    QVariant stored(int row, int column) const
    {
        if (row < 0 || row >= m_loadedRows || column < 0 || column >= m_loadedColumns)
            return QVariant();
        return m_rowBlocks[std::size_t(row >> rowBlockShift)]
                          [std::size_t((row & rowBlockMask) * m_loadedColumns + column)];
    }
    // The row's unit text as the file holds it (the rows do not hold it);
    // invalid, with error set, when it cannot be read.
    QVariant unitText(int row, QSqlError *error = nullptr) const;
    QVariant editValue(int row, int column) const;
    QVariant displayValue(int row, int column) const;
    QVariant decoration(int row, int column) const;
    QVariant parameterText(int row, int column) const;
    // A stored number as every table, tooltip and printout shows it.
    static QVariant numberText(const QVariant &value);
    QVariant sortValue(int row, int column) const;
    QVariant unitData(int row, int column, int unitColumn) const;
    int cellUnit(int row, int column) const;
    SqlRelation_Lookup *relation(int column) const;
    bool isParameterColumn(int column) const;
    void indexRowUnits(int row, const QString &unitText);

    // Editing
    // Prepares, binds and runs a statement; reports a failure under the function's name.
    static bool execute(QSqlQuery &query, const QString &function, const QString &statement,
                        const QVariantList &values = QVariantList());
    bool writeParameterCell(const QModelIndex &index, const QVariant &value);
    bool insertPendingRow();
    bool writePendingEdits();
    void dropPendingRow();
    void clearPendingEdits();

    // The last load by categories: its parameters in column order.
    QVector<Parameter> m_parameters;
    QStringList m_parameterNames;

    // The current query.
    QString m_statement;
    // The values of the loaded rows, row after row, in blocks of rows: a
    // growing table never copies what it holds. The unit text's column is
    // left null (its entries are in m_cellUnits).
    static constexpr int rowBlockShift = 12;
    static constexpr int rowBlockMask = (1 << rowBlockShift) - 1;
    std::vector<std::vector<QVariant>> m_rowBlocks;
    int m_loadedRows = 0;
    int m_loadedColumns = 0;
    // Validated field names of the columns, empty where a name is unusable in SQL.
    QStringList m_fieldNames;
    // The parameter ID of each column from 16 on.
    QVector<qint64> m_columnParameterIds;
    // The unit of every parameter cell: row * parameter columns + (column - 16); -1 for none.
    QVector<int> m_cellUnits;
    QHash<qint64, LocationEntry> m_locations;
    // "4.7k" for 4.7 in unit k: built the first time a value-unit pair is shown.
    mutable QHash<ParameterText, QVariant> m_parameterTexts;
    mutable QColor m_highlightColor;
    mutable QVariant m_highlight;

    // Element fields (columns 0 to 14) waiting for submit(), by row then column.
    QMap<Cell, QVariant> m_pendingEdits;
    // Parameter cells and unit texts written since the last query.
    QHash<Cell, QVariant> m_writtenValues;
    int m_pendingRow = -1;
    // A section move that could not be stored is being undone.
    bool m_undoingSectionMove = false;
    QVariant m_lastInsertId;
    QVariant m_lastParametersRowId;

    std::array<std::unique_ptr<SqlRelation_Lookup>, Catalogue::FirstParameterColumn> m_relations;
    QPointer<TreeWidget_Editable> m_locationTree;
    QVariant m_cameraIcon;
    QVariant m_packageIcon;
    QVariant m_cabinetIcon;
};
