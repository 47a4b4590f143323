// Editing the entries of a TreeWidget_Editable: adding, renaming, images, and
// writing each change to the table.

#include "app/errorhandler.h"
#include "app/filesandfolders.h"
#include "app/globalsettings.h"
#include "app/sqltransaction.h"
#include "trees/treewidget_editable.h"

#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>
#include <utility>

namespace {
const QString saveFunction = QStringLiteral("void TreeWidget_Editable::saveItem()");
}

void TreeWidget_Editable::addSection()
{
    m_entryBeforeAdding = currentIndex();
    auto *item = new QTreeWidgetItem;
    item->setData(0, IdRole, 0);
    addTopLevelItem(item);
    startEditing(item);
}

void TreeWidget_Editable::addSubsection()
{
    QTreeWidgetItem *parent = currentItem();
    if (!parent)
        return;
    m_entryBeforeAdding = currentIndex();
    auto *item = new QTreeWidgetItem;
    item->setData(0, IdRole, 0);
    parent->addChild(item);
    parent->setExpanded(true);
    startEditing(item);
}

void TreeWidget_Editable::editSection()
{
    QTreeWidgetItem *item = currentItem();
    if (!item)
        return;
    m_rememberedName = item->text(0);
    startEditing(item);
}

void TreeWidget_Editable::startEditing(QTreeWidgetItem *item)
{
    setCurrentItem(item, 0);
    // Editable only while the editor opens, so a double click never opens one.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_editedEntry = indexFromItem(item);
    editItem(item, 0);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
}

void TreeWidget_Editable::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab and Shift+Tab confirm the name as Return does. Passed on, they would
    // make the neighbour current before the entry is saved, and the host would
    // list the neighbour while a new entry is still unsaved.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::NoHint;
    QTreeWidget::closeEditor(editor, hint);
    // The editor's text has been committed already (Escape commits nothing).
    // Whatever is current by now, the entry saved is the one that was edited.
    const QModelIndex edited = std::exchange(m_editedEntry, QPersistentModelIndex());
    if (QTreeWidgetItem *item = itemFromIndex(edited))
        saveEntry(item, false);
}

void TreeWidget_Editable::saveItem()
{
    saveCurrentItem(nullptr);
}

void TreeWidget_Editable::saveCurrentItem(PendingFiles *copies)
{
    const bool imageChanged = std::exchange(m_imageChanged, false);
    if (QTreeWidgetItem *item = currentItem())
        saveEntry(item, imageChanged, copies);
}

void TreeWidget_Editable::saveEntry(QTreeWidgetItem *item, bool imageChanged, PendingFiles *copies)
{
    if (item->data(0, IdRole).toInt() != 0)
        updateEntry(item, imageChanged, copies);
    else
        insertEntry(item);
}

void TreeWidget_Editable::updateEntry(QTreeWidgetItem *item, bool imageChanged, PendingFiles *copies)
{
    const QString name = item->text(0);
    if (name.isEmpty()) {
        item->setText(0, m_rememberedName);
        return;
    }
    if (name == m_rememberedName && !imageChanged)
        return;
    // The entry shows again what the table holds.
    const auto undo = [&] {
        item->setText(0, m_rememberedName);
        if (imageChanged)
            item->setData(0, ImageRole, m_imageBeforeChange);
    };

    // A copied image gets its name in the transaction that stores it, right
    // before the commit: the table never names a missing copy, and a failure
    // or a stop in between leaves no copy that nothing names.
    std::unique_ptr<SqlTransaction> transaction;
    if (copies) {
        transaction = std::make_unique<SqlTransaction>();
        if (!transaction->isActive()) {
            ErrorHandler::showSqlError(saveFunction, transaction->lastStatement(), transaction->lastError(),
                                       this);
            undo();
            return;
        }
    }
    QSqlQuery query;
    query.prepare(QStringLiteral("UPDATE [") + m_table +
                  QStringLiteral("] SET [Name] = ?, [Image] = ? WHERE [ID] = ?"));
    query.addBindValue(name);
    query.addBindValue(item->data(0, ImageRole)); // null: no image
    query.addBindValue(item->data(0, IdRole).toInt());
    if (!query.exec()) {
        ErrorHandler::showSqlError(saveFunction, query, this);
        undo();
        return;
    }
    if (copies) {
        if (!FilesAndFolders::placeCopies(*copies, this)) {
            undo();
            return;
        }
        if (!transaction->commit()) {
            ErrorHandler::showSqlError(saveFunction, transaction->lastStatement(), transaction->lastError(),
                                       this);
            undo();
            return;
        }
        copies->keep();
    }
    m_rememberedName = name;
}

void TreeWidget_Editable::insertEntry(QTreeWidgetItem *item)
{
    const QString name = item->text(0);
    if (name.isEmpty()) {
        discardNewEntry(item);
        return;
    }

    // The entry and, for a sub-category, its parent's links are written together
    // or not at all.
    SqlTransaction transaction;
    if (!transaction.isActive()) {
        ErrorHandler::showSqlError(saveFunction, transaction.lastStatement(), transaction.lastError(), this);
        discardNewEntry(item);
        return;
    }
    const QTreeWidgetItem *parent = item->parent();
    QSqlQuery query;
    if (parent) {
        query.prepare(QStringLiteral("INSERT INTO [") + m_table +
                      QStringLiteral("] ([Name],[Parent_ID]) VALUES(?,?)"));
        query.addBindValue(name);
        query.addBindValue(parent->data(0, IdRole).toInt());
    } else {
        query.prepare(QStringLiteral("INSERT INTO [") + m_table + QStringLiteral("] ([Name]) VALUES(?)"));
        query.addBindValue(name);
    }
    if (!query.exec()) {
        ErrorHandler::showSqlError(saveFunction, query, this);
        discardNewEntry(item);
        return;
    }
    const int id = query.lastInsertId().toInt();
    if (parent && m_table == QLatin1String("Category") &&
        !copyParentLinks(parent->data(0, IdRole).toInt(), id)) {
        discardNewEntry(item);
        return;
    }
    if (!transaction.commit()) {
        ErrorHandler::showSqlError(saveFunction, transaction.lastStatement(), transaction.lastError(), this);
        discardNewEntry(item);
        return;
    }

    m_entryBeforeAdding = QPersistentModelIndex();
    m_itemsById.insert(id, item);
    item->setData(0, IdRole, id);
    // The host loads the new entry as if the user had chosen it.
    emit currentItemChanged(item, nullptr);
}

bool TreeWidget_Editable::copyParentLinks(int parentId, int categoryId)
{
    // A new sub-category starts with its parent's packages, providers and
    // parameters; ordered by link ID, so its parameter columns come in the
    // parent's order.
    static const struct
    {
        const char *table;
        const char *column;
    } links[] = {{"Category_Packages", "Package_ID"},
                 {"Category_Providers", "Provider_ID"},
                 {"Category_Pointers", "Pointer_ID"}};
    for (const auto &link : links) {
        const QString table = QLatin1String(link.table);
        const QString column = QLatin1String(link.column);
        QSqlQuery query;
        query.prepare(QStringLiteral("INSERT INTO [%1] ([%2],[Category_ID]) SELECT [%2], ? FROM [%1] "
                                     "WHERE [Category_ID] = ? ORDER BY [ID]")
                          .arg(table, column));
        query.addBindValue(categoryId);
        query.addBindValue(parentId);
        if (!query.exec()) {
            ErrorHandler::showSqlError(saveFunction, query, this);
            return false;
        }
    }
    return true;
}

void TreeWidget_Editable::discardNewEntry(QTreeWidgetItem *item)
{
    // The user is back on the entry the new one was added from, and the host,
    // told of the new entry when it became current, lists that entry again.
    // Left to itself, the tree would make a neighbour of the discarded entry
    // current, unknown to the host.
    QTreeWidgetItem *previous = itemFromIndex(std::exchange(m_entryBeforeAdding, QPersistentModelIndex()));
    {
        const QSignalBlocker blocker(this);
        delete item;
        if (previous)
            setCurrentItem(previous, 0);
    }
    if (previous)
        emit currentItemChanged(previous, nullptr);
}

void TreeWidget_Editable::addImage()
{
    QTreeWidgetItem *item = currentItem();
    if (!item)
        return;
    FilesAndFolders files(this, GlobalSettings::currentImagesLocationPath,
                          GlobalSettings::defaultFolderImagesLocation);
    const QString name = files.selectFile(tr("Select image"), GlobalSettings::fileBehaviorImagesLocation,
                                          tr("Images ") + QStringLiteral("(*.bmp *.gif *.jpg *.jpeg *.png)"));
    if (name.isEmpty())
        return;
    GlobalSettings::currentImagesLocationPath = files.lastDir();
    // A failed copy is reported there; the entry keeps its old image. The
    // copy gets its name when the entry is stored, and goes when it is not.
    PendingFiles copies;
    if (!FilesAndFolders::stageCopy(copies, files.sourceFile(), files.destinationFile(),
                                    PendingFiles::Record::LocationImage, name, this))
        return;
    setImage(item, name, &copies);
}

void TreeWidget_Editable::removeImage()
{
    QTreeWidgetItem *item = currentItem();
    if (!item)
        return;
    setImage(item, QVariant());
    // The image file itself stays where it is.
    if (item->data(0, ImageRole).isNull())
        emit imageRemoved();
}

void TreeWidget_Editable::setImage(QTreeWidgetItem *item, const QVariant &image, PendingFiles *copies)
{
    m_imageBeforeChange = item->data(0, ImageRole);
    m_rememberedName = item->text(0);
    item->setData(0, ImageRole, image);
    m_imageChanged = true;
    saveCurrentItem(copies);
}
