// The export of the catalogue into a spreadsheet file, a method of the
// database-wide operations defined in app/.

#include "app/db_manipulator.h"
#include "app/errorhandler.h"
#include "app/pendingfiles.h"
#include "app/prompt.h"
#include "exchange/xlswriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>

#include <cmath>

namespace {

const QString exportFunction = QStringLiteral("DB_Manipulator::exportToXls()");

const QString catalogueQuery = QStringLiteral(
    "SELECT [elements].[Name],[elements].[Marking],[Packages].[Name] AS Package,[elements].[Description],"
    "[Location].[Name] AS Location,[Category].[Name] AS "
    "Category,[elements].[Quantity],[elements].[Price_Input],"
    "[elements].[Price_Output],[Providers].[Name] AS Provider FROM [elements] "
    "LEFT JOIN [Packages] ON [elements].[Package_ID] = [Packages].[ID] "
    "LEFT JOIN [Location] ON [elements].[Location_ID] = [Location].[ID] "
    "LEFT JOIN [Category] ON [elements].[Category_ID] = [Category].[ID] "
    "LEFT JOIN [Providers] ON [elements].[Provider_ID] = [Providers].[ID] ");

constexpr int quantityColumn = 6;

const QVector<XlsWriter::Column> sheetColumns = {
    {QStringLiteral("Name"), XlsWriter::Type::Text},
    {QStringLiteral("Marking"), XlsWriter::Type::Text},
    {QStringLiteral("Package"), XlsWriter::Type::Text},
    {QStringLiteral("Description"), XlsWriter::Type::Text},
    {QStringLiteral("Location"), XlsWriter::Type::Text},
    {QStringLiteral("Category"), XlsWriter::Type::Text},
    {QStringLiteral("Quantity"), XlsWriter::Type::Number},
    {QStringLiteral("Input_price"), XlsWriter::Type::Number},
    {QStringLiteral("Output_price"), XlsWriter::Type::Number},
    {QStringLiteral("Provider"), XlsWriter::Type::Text},
};

// The quantity as a whole number; a text that does not read as a number
// counts as 0. A missing quantity stays missing: an empty cell, not 0.
QVariant quantity(const QVariant &stored)
{
    if (stored.isNull())
        return QVariant();
    bool ok = false;
    const QString text = stored.toString().trimmed();
    const qlonglong whole = text.toLongLong(&ok);
    if (ok)
        return double(whole);
    const double number = text.toDouble(&ok);
    if (!ok)
        return 0.0;
    // Rounding to a 64-bit integer overflows beyond its range; a number that
    // large has no fraction to round away anyway.
    constexpr double wholeRange = 9.2e18;
    return std::abs(number) < wholeRange ? double(qRound64(number)) : number;
}

QVariant price(const QVariant &stored)
{
    return stored.isNull() ? QVariant() : QVariant(stored.toDouble());
}

// Written beside the target under a scratch name and put in its place only
// when complete: a failure keeps the previous file whole, and a program
// stopped on the way leaves nothing that the next start does not remove.
bool writeInPlaceOf(const QString &path, const QByteArray &content, QString *reason)
{
    // A link stays a link (a chain of them too); the file it leads to gets
    // the workbook.
    const QFileInfo info(path);
    const QString resolved = info.isSymLink() ? info.canonicalFilePath() : QString();
    const QString target = !resolved.isEmpty() ? resolved : info.isSymLink() ? info.symLinkTarget() : path;
    PendingFiles files;
    const QString scratch = files.scratchFor(target, reason);
    if (scratch.isEmpty())
        return false;
    // Unbuffered, so that a failed write (a full disk) is seen where it happens.
    QFile file(scratch);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        *reason = file.errorString();
        return false;
    }
    if (file.write(content) != content.size()) {
        *reason = ErrorHandler::writeFailure(file);
        return false;
    }
    file.close();
    // The new workbook keeps who may read the one it replaces.
    const QFileInfo previous(target);
    if (previous.exists())
        file.setPermissions(previous.permissions());
    if (!files.replace(scratch, target, reason))
        return false;
    files.keep();
    return true;
}

} // namespace

bool DB_Manipulator::exportToXls(const QString &path)
{
    QWidget *parentWidget = qobject_cast<QWidget *>(parent());
    QSqlQuery query;
    query.setForwardOnly(true);
    if (!query.exec(catalogueQuery)) {
        ErrorHandler::showSqlError(exportFunction, query, parentWidget);
        return false;
    }

    // Every row is checked against the format before anything is written,
    // so that a catalogue too large for it is reported, never cut short.
    XlsWriter writer(QStringLiteral("elements"), sheetColumns);
    int elements = 0;
    QString tooLong;
    while (query.next()) {
        ++elements;
        if (elements > XlsWriter::maxRows || !tooLong.isEmpty())
            continue;
        QVariantList values;
        for (int column = 0; column < sheetColumns.size(); ++column) {
            const QVariant stored = query.value(column);
            if (column == quantityColumn) {
                values << quantity(stored);
                continue;
            }
            if (sheetColumns[column].type == XlsWriter::Type::Number) {
                values << price(stored);
                continue;
            }
            const QString text = stored.toString();
            values << (stored.isNull() ? QVariant() : QVariant(text));
            if (text.size() > XlsWriter::maxTextLength)
                tooLong =
                    tr("The %1 of the element \"%2\" is longer than the %3 characters a cell of an .xls file "
                       "holds.")
                        .arg(sheetColumns[column].name, query.value(0).toString())
                        .arg(XlsWriter::maxTextLength);
        }
        if (tooLong.isEmpty() && !writer.addRow(values))
            tooLong = writer.errorString();
    }
    if (query.lastError().isValid()) {
        ErrorHandler::showSqlError(exportFunction, query, parentWidget);
        return false;
    }
    query.finish();
    QString refusal = tooLong;
    if (elements > XlsWriter::maxRows)
        refusal = tr("The catalogue holds %1 elements; an .xls file holds at most %2.")
                      .arg(elements)
                      .arg(XlsWriter::maxRows);
    if (!refusal.isEmpty()) {
        Prompt::warning(parentWidget, tr("Export error"),
                        refusal + QLatin1Char('\n') + tr("Nothing was exported."));
        return false;
    }

    const QByteArray workbook = writer.workbook();
    // Nor is a workbook written that the import could not read back.
    if (workbook.isEmpty()) {
        Prompt::warning(parentWidget, tr("Export error"),
                        writer.errorString() + QLatin1Char('\n') + tr("Nothing was exported."));
        return false;
    }
    QString reason = workbook.isEmpty() ? writer.errorString() : QString();
    if (workbook.isEmpty() || !writeInPlaceOf(path, workbook, &reason)) {
        ErrorHandler::writeLog(exportFunction, path + QStringLiteral(": ") + reason);
        Prompt::warning(parentWidget, tr("Export error"),
                        tr("The file %1 could not be written:").arg(path) + QLatin1Char('\n') + reason);
        return false;
    }
    return true;
}
