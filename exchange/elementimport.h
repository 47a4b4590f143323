#pragma once

#include <QCoreApplication>
#include <QList>
#include <QModelIndex>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

class QAbstractItemModel;

// Writes rows of an imported sheet as new elements. Each sheet column may be
// given one element field; packages and providers are matched by name with
// letter case and surrounding blanks ignored and created when missing (named
// without the blanks), categories and locations are matched and created so
// below the top-level "Import" entries. The caller holds
// the transaction: run() writes inside it and never commits.
class ElementImport
{
    Q_DECLARE_TR_FUNCTIONS(ElementImport)

public:
    // The fields in the order the column combos offer them; None is the empty entry.
    enum Field {
        None,
        Name,
        Marking,
        Package,
        Description,
        Location,
        Category,
        Quantity,
        PriceInput,
        PriceOutput,
        Provider,
        FieldCount
    };
    // The combos' texts, index by Field. They are compared, not translated.
    static const QStringList &fieldTexts();

    struct Outcome
    {
        int imported = 0;
        // Rows whose element could not be written (each logged).
        int skipped = 0;
        // Names that could not be created: their elements went without a
        // package or provider, or to the "Import" category or location.
        int unresolvedNames = 0;
        int categoryRoot = 0;
        int locationRoot = 0;
    };

    // cells: the rows of the sheet, numbered in Error.log as the model's
    // vertical header numbers them. columnOfField: for each Field the column
    // holding it, -1 when none (entry None is ignored). An empty cell is
    // NULL in any field, no package or provider, and the "Import" entry for
    // a category or location.
    ElementImport(const QAbstractItemModel *cells, const QVector<int> &columnOfField);

    // Imports rows (ascending sheet rows; each inserted in that order). A row
    // or a name whose content the catalogue refuses is left out and counted.
    // False when the import cannot go on at all (the roots or a look-up table
    // could not be read, the catalogue cannot be written): error() and
    // statement() then tell why, and the caller rolls back. Also false,
    // before anything is written, when a cell of a number field would be
    // stored as another value than the one it shows: refusal() then says
    // which and why.
    bool run(const QList<int> &rows);

    const Outcome &outcome() const { return m_outcome; }
    QSqlError error() const { return m_error; }
    QString statement() const { return m_statement; }
    // Why run() refused the rows, naming the first such cell as the sheet
    // names it ("cell C17: ..."), and that cell of the model; empty when it
    // refused none.
    QString refusal() const { return m_refusal; }
    QModelIndex refusedCell() const { return m_refusedCell; }

    // A cell as text, as the import table shows it and a text field stores
    // it: numbers written out in full as the program shows them everywhere
    // ("1000000", "0.00001"; see DecimalText::show), dates and times as ISO
    // text ("2024-03-15 13:45"), booleans as TRUE or FALSE; an empty cell is
    // the empty text.
    static QString cellText(const QVariant &value);
    // True when the cell holds a number.
    static bool isNumber(const QVariant &value);
    // The number a text holds as the program's language writes numbers:
    // the whole text, blanks around it aside, its digit groups included
    // ("1,000.5" in English, "1 000,5" in Russian). None when any part of it
    // is no part of such a number, so that no number is ever made of a part
    // of a text ("1,000" is no number in Russian, "1,5" none in English).
    static std::optional<double> readNumber(const QString &text);
    // A cell for a numeric column: numbers as they are (a date or time as
    // the number it is stored as), texts that read as a
    // number (readNumber()) as that number, empty cells as NULL, any other
    // text as it is ("10 pcs"; run() refuses one that the column would turn
    // into a number, see misreadNumber()).
    static QVariant cellNumber(const QVariant &value);
    // The number the catalogue would make of a cell of a numeric column that
    // cellNumber() leaves a text, when the text is no number in the
    // program's language but the database reads it as one (SQLite takes a
    // text of the C form, "1.000" or "1.5", as a number in a numeric
    // column): stored, it could be another number than the one meant
    // ("1.000" in Russian is stored as 1, where a German means a thousand).
    static std::optional<double> misreadNumber(const QVariant &value);

private:
    struct LookUp
    {
        Field field;
        QString table;
        int root; // 0: not a tree
    };

    bool checkNumbers(const QList<int> &rows);
    bool findOrCreateRoot(const QString &table, int *id);
    bool resolve(const LookUp &lookUp, const QList<int> &rows);
    QVariant cell(int row, Field field) const;
    bool fail(const class QSqlQuery &query);

    const QAbstractItemModel *m_cells;
    QVector<int> m_columnOfField;
    // The resolved ID of each look-up field, per sheet row.
    QVector<QHash<int, int>> m_resolved;
    Outcome m_outcome;
    QSqlError m_error;
    QString m_statement;
    QString m_refusal;
    QModelIndex m_refusedCell;
};
