/*
 * Lists a packages or providers table behind an empty row 0, mapping row r to table row r - 1.
 * Display and edit data come from the table. The name column also gives the package icon and the
 * image's full path when the third column holds a file name. Nothing can be edited.
 */
#include "catalogue/sqltablemodel_icon.h"

#include "app/filesandfolders.h"
#include "app/globalsettings.h"

namespace {
// Column 1 holds the name and column 2 the image file.
constexpr int nameColumn = 1;
constexpr int fileColumn = 2;
} // namespace

SqlTableModel_Icon::SqlTableModel_Icon(QObject *parent)
    : SqlTableModel_Base(parent), m_packageIcon(QStringLiteral(":/Icons/Package1.png"))
{}

SqlTableModel_Icon::~SqlTableModel_Icon() = default;

int SqlTableModel_Icon::rowCount(const QModelIndex &parent) const
{
    // A list: no entry has children.
    if (parent.isValid())
        return 0;
    // One more than the table, for the empty entry.
    return SqlTableModel_Base::rowCount(parent) + 1;
}

QVariant SqlTableModel_Icon::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() == 0)
        return QVariant();
    const int tableRow = index.row() - 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return SqlTableModel_Base::data(SqlTableModel_Base::index(tableRow, index.column()), role);
    case Qt::DecorationRole:
        if (index.column() == nameColumn && !imagePath(tableRow).isEmpty())
            return m_packageIcon;
        return QVariant();
    case ImagePathRole:
        if (index.column() == nameColumn) {
            const QString path = imagePath(tableRow);
            return path.isEmpty() ? QVariant() : QVariant(path);
        }
        return QVariant();
    default:
        return QVariant();
    }
}

Qt::ItemFlags SqlTableModel_Icon::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No ItemIsEditable, in keeping with setData, which refuses every write.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

bool SqlTableModel_Icon::setData(const QModelIndex &, const QVariant &, int)
{
    // The rows are shifted by the empty entry; writing through the base would
    // change the wrong record.
    return false;
}

QString SqlTableModel_Icon::imagePath(int tableRow) const
{
    const QString stored =
        SqlTableModel_Base::data(SqlTableModel_Base::index(tableRow, fileColumn)).toString();
    if (stored.isEmpty())
        return QString();
    // A stored name is resolved against the package image folder by fullPath.
    return FilesAndFolders::fullPath(stored, GlobalSettings::defaultFolderImagesPackage);
}
