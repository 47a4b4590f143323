#include "exchange/elementimport.h"

#include "app/decimaltext.h"
#include "app/errorhandler.h"
#include "app/sqlitecodes.h"
#include "app/sqltransaction.h"
#include "exchange/numberformat.h"
#include "exchange/sheetcontent.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace {
const QString rootName = QStringLiteral("Import");
const QString function = QStringLiteral("ElementImport::run()");
} // namespace

bool ElementImport::isNumber(const QVariant &value)
{
    switch (static_cast<QMetaType::Type>(value.userType())) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

const QStringList &ElementImport::fieldTexts()
{
    static const QStringList texts{QString(),
                                   QStringLiteral("Name"),
                                   QStringLiteral("Marking"),
                                   QStringLiteral("Package"),
                                   QStringLiteral("Description"),
                                   QStringLiteral("Location"),
                                   QStringLiteral("Category"),
                                   QStringLiteral("Quantity"),
                                   QStringLiteral("Input price"),
                                   QStringLiteral("Output price"),
                                   QStringLiteral("Provider")};
    return texts;
}

ElementImport::ElementImport(const QAbstractItemModel *cells, const QVector<int> &columnOfField)
    : m_cells(cells), m_columnOfField(columnOfField), m_resolved(FieldCount)
{
    m_columnOfField.resize(FieldCount);
    for (int &column : m_columnOfField) {
        if (column < 0 || column >= m_cells->columnCount())
            column = -1;
    }
}

QString ElementImport::cellText(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<SheetDate>())
        return value.value<SheetDate>().text;
    if (value.userType() == QMetaType::Double || value.userType() == QMetaType::Float)
        return DecimalText::show(value.toDouble());
    if (value.userType() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    const QString text = value.toString();
    return text.isNull() ? QStringLiteral("") : text;
}

QVariant ElementImport::cellNumber(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<SheetDate>())
        return cellNumber(value.value<SheetDate>().number);
    if (isNumber(value)) {
        const double number = value.toDouble();
        // Whole numbers go as integers, so a quantity is stored as one; the
        // range is checked first, as a cast of a larger number is undefined.
        if (qAbs(number) < 9.0e15 && std::trunc(number) == number)
            return static_cast<qlonglong>(number);
        return number;
    }
    const QString text = cellText(value).trimmed();
    if (text.isEmpty())
        return QVariant(QVariant::String); // NULL
    if (const std::optional<double> number = readNumber(text))
        return cellNumber(*number);
    return text;
}

std::optional<double> ElementImport::readNumber(const QString &text)
{
    bool ok = false;
    const double number = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<double> ElementImport::misreadNumber(const QVariant &value)
{
    const QVariant bound = cellNumber(value);
    if (bound.userType() != QMetaType::QString || bound.isNull())
        return std::nullopt;
    // What SQLite converts when it stores a text in a column of INTEGER or
    // REAL affinity: a sign, digits with at most one point, an exponent.
    // The text bound is trimmed already, so the blanks SQLite also allows
    // around it are gone.
    static const QRegularExpression sqliteNumber(QRegularExpression::anchoredPattern(
        QStringLiteral("[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?")));
    const QString text = bound.toString();
    if (!sqliteNumber.match(text).hasMatch())
        return std::nullopt;
    // Out of range ("1e999") SQLite stores an infinity, which this gives too.
    return QLocale::c().toDouble(text);
}

bool ElementImport::checkNumbers(const QList<int> &rows)
{
    QVector<int> columns;
    for (Field field : {Quantity, PriceInput, PriceOutput}) {
        if (m_columnOfField.at(field) >= 0)
            columns << m_columnOfField.at(field);
    }
    std::sort(columns.begin(), columns.end());
    int refused = 0;
    for (int row : rows) {
        for (int column : qAsConst(columns)) {
            const QModelIndex index = m_cells->index(row, column);
            const QVariant value = index.data(Qt::EditRole);
            const std::optional<double> misread = misreadNumber(value);
            if (!misread || refused++ > 0)
                continue;
            QString text = cellText(value).trimmed();
            // Digits may fill a cell; the message must still fit a screen.
            constexpr int shownLength = 40;
            if (text.size() > shownLength)
                text = text.left(shownLength - 1) + QChar(0x2026);
            const int sheetRow = m_cells->headerData(row, Qt::Vertical).toInt() - 1;
            m_refusedCell = index;
            m_refusal = SheetContent::atCell(
                sheetRow < 0 ? row : sheetRow, column,
                tr("\"%1\" is not a number as the program's language writes numbers, and would be stored as "
                   "%2, which may not be the number meant. Write the number as this language does, for "
                   "example %3.")
                    .arg(text, DecimalText::show(*misread), QLocale().toString(1234.5, 'f', 1)));
        }
    }
    if (refused > 1)
        m_refusal += QLatin1Char('\n') +
                     tr("%n more cell(s) of number fields hold such a text.", nullptr, refused - 1);
    return refused == 0;
}

QVariant ElementImport::cell(int row, Field field) const
{
    const int column = m_columnOfField.at(field);
    return column < 0 ? QVariant() : m_cells->index(row, column).data(Qt::EditRole);
}

bool ElementImport::fail(const QSqlQuery &query)
{
    m_error = query.lastError();
    m_statement = query.lastQuery();
    return false;
}

bool ElementImport::findOrCreateRoot(const QString &table, int *id)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT [ID] FROM [%1] WHERE [Name] = ? ORDER BY [ID]").arg(table));
    query.addBindValue(rootName);
    if (!query.exec())
        return fail(query);
    if (query.next()) {
        *id = query.value(0).toInt();
        return true;
    }
    query.prepare(QStringLiteral("INSERT INTO [%1] (Name) VALUES (?)").arg(table));
    query.addBindValue(rootName);
    if (!query.exec())
        return fail(query);
    *id = query.lastInsertId().toInt();
    return true;
}

bool ElementImport::resolve(const LookUp &lookUp, const QList<int> &rows)
{
    if (m_columnOfField.at(lookUp.field) < 0)
        return true;

    // The whole table, so that every existing name is found; of several
    // rows whose names differ only in case the first one wins.
    QSqlQuery query;
    query.setForwardOnly(true);
    QString select = QStringLiteral("SELECT [ID],[Name] FROM [%1]").arg(lookUp.table);
    if (lookUp.root)
        select += QStringLiteral(" WHERE [Name] NOT NULL AND [Parent_ID] = %1").arg(lookUp.root);
    if (!query.exec(select + QStringLiteral(" ORDER BY [ID]")))
        return fail(query);
    // Names are matched without the blanks around them, which nobody sees:
    // "0805 " is the package "0805", whether it is in the sheet or, left by
    // an older import, in the catalogue.
    QHash<QString, int> ids;
    while (query.next()) {
        const QString key = query.value(1).toString().trimmed().toUpper();
        if (!ids.contains(key))
            ids.insert(key, query.value(0).toInt());
    }
    if (query.lastError().isValid())
        return fail(query);

    QSqlQuery insert;
    const QString statement =
        lookUp.root ? QStringLiteral("INSERT INTO [%1] (Name,Parent_ID) VALUES (?,?)").arg(lookUp.table)
                    : QStringLiteral("INSERT INTO [%1] (Name) VALUES (?)").arg(lookUp.table);
    if (!insert.prepare(statement))
        return fail(insert);
    QHash<int, int> &resolved = m_resolved[lookUp.field];
    for (int row : rows) {
        const QString name = cellText(cell(row, lookUp.field)).trimmed();
        // An empty cell names nothing: the element gets no package or
        // provider, or the "Import" entry of its tree.
        if (name.isEmpty())
            continue;
        const QString key = name.toUpper();
        auto found = ids.constFind(key);
        if (found == ids.constEnd()) {
            insert.addBindValue(name);
            if (lookUp.root)
                insert.addBindValue(lookUp.root);
            if (!insert.exec()) {
                // Only a name that cannot be stored is left out; a catalogue
                // that cannot be written ends the whole import.
                if (!SqliteCode::isOwnFault(insert.lastError()))
                    return fail(insert);
                ErrorHandler::writeLog(function, insert.lastError().text());
                ++m_outcome.unresolvedNames;
                continue;
            }
            found = ids.insert(key, insert.lastInsertId().toInt());
        }
        resolved.insert(row, found.value());
    }
    return true;
}

bool ElementImport::run(const QList<int> &rows)
{
    m_outcome = Outcome();
    m_refusal.clear();
    m_refusedCell = QModelIndex();
    for (QHash<int, int> &resolved : m_resolved)
        resolved.clear();

    // All or nothing: a value that would change on its way in is corrected
    // by the user before a single row, root or name is written.
    if (!checkNumbers(rows))
        return false;

    if (!findOrCreateRoot(QStringLiteral("Category"), &m_outcome.categoryRoot) ||
        !findOrCreateRoot(QStringLiteral("Location"), &m_outcome.locationRoot))
        return false;

    const LookUp lookUps[] = {{Package, QStringLiteral("Packages"), 0},
                              {Category, QStringLiteral("Category"), m_outcome.categoryRoot},
                              {Location, QStringLiteral("Location"), m_outcome.locationRoot},
                              {Provider, QStringLiteral("Providers"), 0}};
    for (const LookUp &lookUp : lookUps) {
        if (!resolve(lookUp, rows))
            return false;
    }

    QSqlQuery element;
    if (!element.prepare(QStringLiteral(
            "INSERT INTO [elements] ([Name],[Marking],[Package_ID],[Description],[Location_ID],[Category_ID],"
            "[Quantity],[Price_Input],[Price_Output],[Provider_ID]) VALUES "
            "(:name,:marking,:package,:description,"
            ":location,:category,:quantity,:priceIn,:priceOut,:provider)")))
        return fail(element);
    QSqlQuery parameters;
    if (!parameters.prepare(QStringLiteral("INSERT INTO [Parameters] ([Element_ID]) VALUES (?)")))
        return fail(parameters);

    const QVariant null(QVariant::Int);
    // An empty cell is NULL, as an unmapped field is; a cell holding the
    // empty text is that text.
    const auto text = [&](int row, Field field) {
        const QVariant value = cell(row, field);
        return value.isValid() ? QVariant(cellText(value)) : QVariant(QVariant::String);
    };
    const auto number = [&](int row, Field field) {
        return m_columnOfField.at(field) < 0 ? QVariant(QVariant::String) : cellNumber(cell(row, field));
    };
    const auto lookUp = [&](int row, Field field, int root) {
        const auto found = m_resolved.at(field).constFind(row);
        return found != m_resolved.at(field).constEnd() ? QVariant(found.value())
               : root                                   ? QVariant(root)
                                                        : null;
    };

    for (int row : rows) {
        element.bindValue(QStringLiteral(":name"), text(row, Name));
        element.bindValue(QStringLiteral(":marking"), text(row, Marking));
        element.bindValue(QStringLiteral(":package"), lookUp(row, Package, 0));
        element.bindValue(QStringLiteral(":description"), text(row, Description));
        element.bindValue(QStringLiteral(":location"), lookUp(row, Location, m_outcome.locationRoot));
        element.bindValue(QStringLiteral(":category"), lookUp(row, Category, m_outcome.categoryRoot));
        element.bindValue(QStringLiteral(":quantity"), number(row, Quantity));
        element.bindValue(QStringLiteral(":priceIn"), number(row, PriceInput));
        element.bindValue(QStringLiteral(":priceOut"), number(row, PriceOutput));
        element.bindValue(QStringLiteral(":provider"), lookUp(row, Provider, 0));

        // An element and its parameter row go in together or not at all.
        SqlTransaction guard;
        if (!guard.isActive()) {
            m_error = guard.lastError();
            m_statement = guard.lastStatement();
            return false;
        }
        const QSqlQuery *failed = nullptr;
        if (!element.exec()) {
            failed = &element;
        } else {
            parameters.addBindValue(element.lastInsertId());
            if (!parameters.exec())
                failed = &parameters;
        }
        if (!failed && guard.commit()) {
            ++m_outcome.imported;
            continue;
        }
        const QSqlError error = failed ? failed->lastError() : guard.lastError();
        const QString statement = failed ? failed->lastQuery() : guard.lastStatement();
        guard.rollback();
        // A row whose content the catalogue refuses is left out; a catalogue
        // that cannot be written (a full disk, a lock) ends the whole import,
        // which its caller then undoes.
        if (!SqliteCode::isOwnFault(error)) {
            m_error = error;
            m_statement = statement;
            return false;
        }
        ErrorHandler::writeLog(function,
                               QStringLiteral("Sheet row %1: %2")
                                   .arg(m_cells->headerData(row, Qt::Vertical).toString(), error.text()));
        ++m_outcome.skipped;
    }
    return true;
}
