#pragma once

#include "exchange/sheetcontent.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

// Builds a workbook in the legacy Excel format (.xls: BIFF8 in a compound
// file) holding one sheet: a first row with the column names, then one row
// per added row. Text goes into the shared string table as Unicode, numbers
// as doubles; a null value leaves its cell empty. The format's limits are
// checked before anything is built, so nothing is ever cut short, and so
// are the limits of this program's own reader (SpreadsheetReader): a
// workbook it writes can always be read back.
class XlsWriter
{
    Q_DECLARE_TR_FUNCTIONS(XlsWriter)

public:
    enum class Type { Text, Number };
    struct Column
    {
        QString name;
        Type type = Type::Text;
    };

    // Rows of the sheet after the names, and characters in one cell.
    static constexpr int maxRows = 65535;
    static constexpr int maxTextLength = 32767;

    XlsWriter(const QString &sheetName, const QVector<Column> &columns);

    // Adds a row with one value per column (missing ones are empty). False,
    // with errorString(), when the sheet is full, a text is too long or the
    // texts together grow beyond what the reader takes; the row is then not
    // added.
    bool addRow(const QVariantList &values);
    int rowCount() const { return m_rows; }

    // The complete file. Empty, with errorString(), when the sheet name or
    // the column names are not allowed, or the file grows larger than the
    // reader reads.
    QByteArray workbook();
    QString errorString() const { return m_error; }

private:
    int stringIndex(const QString &text);
    void addCell(int row, int column, Type type, const QVariant &value);

    QString m_sheetName;
    QVector<Column> m_columns;
    int m_rows = 0;
    QByteArray m_cells;
    QVector<QString> m_strings;
    QHash<QString, int> m_stringIndex;
    // The reader's account of the shared strings, kept as it keeps it.
    SheetContent m_account;
    quint32 m_stringReferences = 0;
    QString m_error;
};
