#include "reference/tableview_base.h"

#include "app/errorhandler.h"
#include "app/prompt.h"
#include "app/sqltransaction.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "reference/sqltablemodel_checkable.h"

#include <QDebug>
#include <QLineEdit>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

TableView_Base::TableView_Base(QWidget *parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::DoubleClicked);
    connect(this, &QAbstractItemView::doubleClicked, this, &TableView_Base::editBegin);
}

TableView_Base::~TableView_Base() = default;

void TableView_Base::setModel(QAbstractItemModel *model)
{
    m_proxy = qobject_cast<MySortFilterProxyModel *>(model);
    m_source = m_proxy ? qobject_cast<SqlTableModel_Checkable *>(m_proxy->sourceModel()) : nullptr;
    if (model && !m_source)
        qWarning() << "TableView_Base: the model is not a proxy over a checkable table model";
    clearNewRow();
    m_rememberedId.clear();
    QTableView::setModel(model);
}

void TableView_Base::clearNewRow()
{
    m_newRow = false;
    m_newRowIndex = QPersistentModelIndex();
}

void TableView_Base::addRow()
{
    // Qt's table model takes no new row while another row holds an edit.
    if (!m_source || !submitPendingEdits(QStringLiteral("TableView_Base::addRow()")))
        return;
    const int row = m_source->rowCount();
    if (!m_source->insertRow(row)) {
        qWarning() << "TableView_Base::addRow(): the model refused a new row";
        return;
    }
    const QModelIndex sourceIndex = m_source->index(row, NameColumn);
    m_newRowIndex = sourceIndex;
    m_rememberedId.clear();
    const QModelIndex index = m_proxy->mapFromSource(sourceIndex);
    setCurrentIndex(index);
    scrollTo(index);
    edit(index);
    m_newRow = true;
}

void TableView_Base::editRow()
{
    QModelIndex index = currentIndex();
    if (!index.isValid())
        return;
    // The ID column is hidden: its row's name is what the user edits.
    if (index.column() == IdColumn || isColumnHidden(index.column()))
        index = index.sibling(index.row(), NameColumn);
    editBegin(index);
    setCurrentIndex(index);
    edit(index);
}

void TableView_Base::editBegin(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    m_rememberedId = index.sibling(index.row(), IdColumn).data();
    clearNewRow();
}

void TableView_Base::deleteSelected()
{}

void TableView_Base::setCheckedItems(const QList<QVariant> &ids)
{
    if (!m_source)
        return;
    m_source->setCheckedList(ids);
    viewport()->update();
}

int TableView_Base::confirmDelete()
{
    Prompt::Message message;
    message.icon = QMessageBox::Warning;
    message.title = QStringLiteral("Warning!");
    message.text = QStringLiteral("Delete selected entries?");
    message.buttons = QMessageBox::Yes | QMessageBox::No;
    message.defaultButton = QMessageBox::No;
    message.escapeButton = QMessageBox::No;
    return Prompt::message(this, message);
}

QList<int> TableView_Base::selectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    const QModelIndexList indexes = selectionModel()->selectedIndexes();
    for (const QModelIndex &index : indexes) {
        if (!rows.contains(index.row()))
            rows << index.row();
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString TableView_Base::createQuerySuffix_IN(const QList<int> &rows) const
{
    QStringList ids;
    for (int row : rows) {
        bool ok = false;
        const qlonglong id = model()->index(row, IdColumn).data().toLongLong(&ok);
        if (!ok)
            return QString();
        ids << QString::number(id);
    }
    return ids.join(QStringLiteral(", "));
}

void TableView_Base::commitOpenEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    QWidget *editor = indexWidget(currentIndex());
    if (!editor)
        return;
    // What Return in the editor does, through the same signals.
    QAbstractItemDelegate *delegate = itemDelegate();
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TableView_Base::connectSaving(QAbstractItemDelegate *delegate)
{
    // Connected after the view's own slot, which puts the value into the model.
    connect(delegate, &QAbstractItemDelegate::commitData, this, &TableView_Base::editorCommitted);
}

void TableView_Base::editorCommitted(QWidget *editor)
{
    // A focus-out commits from a queued call, which can arrive after Return
    // has closed the editor (hidden, waiting to be deleted) or deleted it:
    // compare the pointer with the live editors before taking it.
    if (!m_source || !editor || editor->isHidden() || !viewport()->findChildren<QWidget *>().contains(editor))
        return;
    m_committedEditor = editor;
    m_committedIndex = indexAt(editor->geometry().center());
    if (!m_committedIndex.isValid())
        m_committedIndex = currentIndex();
}

void TableView_Base::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (!editor || m_committedEditor != editor) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // The save below writes the edit, checked and all or nothing: the model
    // must not submit it on its own first. Tab moves on only once the table
    // has been read again and the edited row found wherever it went.
    m_committedEditor.clear();
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_editedIndex = m_committedIndex;
    m_committedIndex = QPersistentModelIndex();
    const int editedColumn = m_editedIndex.column();
    saveData(editor);
    m_editedIndex = QPersistentModelIndex();
    if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem)
        return;
    // The save has made the edited row current again; Tab goes on from its cell.
    const QModelIndex edited = currentIndex().siblingAtColumn(editedColumn);
    if (!edited.isValid())
        return;
    selectionModel()->setCurrentIndex(edited, QItemSelectionModel::NoUpdate);
    const QModelIndex next =
        moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
    if (!next.isValid())
        return;
    selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (next.flags() & Qt::ItemIsEditable) {
        editBegin(next);
        edit(next);
    }
}

bool TableView_Base::submitPendingEdits(const QString &function)
{
    commitOpenEditor();
    return submitEdits(function);
}

bool TableView_Base::submitEdits(const QString &function)
{
    if (!m_source || !m_source->isDirty())
        return true;
    if (m_source->submitAll())
        return true;
    // The screen must not keep an edit that the table refused.
    const QSqlError error = m_source->lastError();
    m_source->revertAll();
    clearNewRow();
    ErrorHandler::showSqlError(function, QStringLiteral("UPDATE ") + m_source->tableName(), error, this);
    return false;
}

bool TableView_Base::submitNewRow(const QString &function)
{
    const int row = m_newRowIndex.row();
    if (row < 0)
        return false;
    if (!m_source->submitAll()) {
        const QSqlError error = m_source->lastError();
        m_source->revertAll();
        clearNewRow();
        ErrorHandler::showSqlError(function, QStringLiteral("INSERT INTO ") + m_source->tableName(), error,
                                   this);
        return false;
    }
    // The written row holds its new ID now; the connection's last insert ID
    // could belong to another table's row.
    m_rememberedId = m_source->index(row, IdColumn).data();
    return true;
}

bool TableView_Base::writeNewRow()
{
    return submitNewRow(QStringLiteral("TableView_Base::saveData()"));
}

void TableView_Base::saveData(QWidget *editor)
{
    if (!m_source || !editor)
        return;
    const auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    if (m_newRow && lineEdit && m_newRowIndex.isValid()) {
        if (lineEdit->text().trimmed().isEmpty()) {
            // No name, no row; the new-row state stays until the next edit starts.
            m_source->revertRow(m_newRowIndex.row());
            return;
        }
        QVariant holder;
        if (refuseTakenName(&holder)) {
            // The row that has the name already is the one shown.
            revertPendingChanges();
            clearNewRow();
            selectRowById(holder);
            return;
        }
        if (!writeNewRow())
            return;
    } else {
        if (refuseTakenName(nullptr)) {
            // The row keeps the name it has in the table.
            m_source->revertAll();
            selectRowById(m_rememberedId);
            return;
        }
        if (!submitEdits(QStringLiteral("TableView_Base::saveData()")))
            return;
    }
    clearNewRow();
    selectRowById(m_rememberedId);
}

void TableView_Base::revertPendingChanges()
{
    if (!m_source)
        return;
    // Taking back a new row removes the current row, and the view submits
    // its model whenever the current row moves: the row would be written on
    // its way out.
    const bool submitting = selectionModel() && model() &&
                            disconnect(selectionModel(), SIGNAL(currentRowChanged(QModelIndex, QModelIndex)),
                                       model(), SLOT(submit()));
    m_source->revertAll();
    if (submitting)
        connect(selectionModel(), SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), model(),
                SLOT(submit()));
}

void TableView_Base::setNameRule(NameRule rule, const QString &refusal)
{
    m_nameRule = rule;
    m_nameRefusal = refusal;
}

bool TableView_Base::refuseTakenName(QVariant *holderId)
{
    if (holderId)
        *holderId = QVariant();
    if (m_nameRule == NameRule::AnyName || !m_source)
        return false;
    // Only a name being given is checked: an edit of another column leaves
    // alone rows that share a name from before.
    int row = 0;
    while (row < m_source->rowCount() && !m_source->isDirty(m_source->index(row, NameColumn)))
        ++row;
    if (row == m_source->rowCount())
        return false;
    const bool ignoreCase = m_nameRule == NameRule::UniqueIgnoringCase;
    const auto comparable = [ignoreCase](const QString &name) {
        return ignoreCase ? name.trimmed().toUpper() : name.trimmed();
    };
    const QString wanted = comparable(m_source->index(row, NameColumn).data(Qt::EditRole).toString());
    if (wanted.isEmpty())
        return false;
    const QVariant ownId = m_source->index(row, IdColumn).data(Qt::EditRole); // null for a new row

    // The whole table, not the rows the model shows: a filter may hide some.
    const QSqlDriver *driver = m_source->database().driver();
    const QSqlRecord fields = m_source->record();
    QSqlQuery query(m_source->database());
    query.setForwardOnly(true);
    const QString function = QStringLiteral("TableView_Base::saveData()");
    if (!query.exec(QStringLiteral("SELECT %1, %2 FROM %3")
                        .arg(driver->escapeIdentifier(fields.fieldName(IdColumn), QSqlDriver::FieldName),
                             driver->escapeIdentifier(fields.fieldName(NameColumn), QSqlDriver::FieldName),
                             driver->escapeIdentifier(m_source->tableName(), QSqlDriver::TableName)))) {
        ErrorHandler::showSqlError(function, query, this);
        return true;
    }
    while (query.next()) {
        const QVariant id = query.value(0);
        if (!ownId.isNull() && id.toLongLong() == ownId.toLongLong())
            continue;
        const QString name = query.value(1).toString();
        if (comparable(name) != wanted)
            continue;
        Prompt::warning(this, tr("Error saving"), m_nameRefusal.arg(name.trimmed()));
        if (holderId)
            *holderId = id;
        return true;
    }
    if (query.lastError().isValid()) {
        ErrorHandler::showSqlError(function, query, this);
        return true;
    }
    return false;
}

void TableView_Base::selectRowById(const QVariant &id)
{
    bool ok = false;
    const qlonglong wanted = id.toLongLong(&ok);
    if (!ok || !model())
        return;
    for (int row = 0; row < model()->rowCount(); ++row) {
        const QModelIndex index = model()->index(row, IdColumn);
        bool rowOk = false;
        if (index.data().toLongLong(&rowOk) == wanted && rowOk) {
            selectionModel()->setCurrentIndex(index.sibling(row, NameColumn),
                                              QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
            scrollTo(index.sibling(row, NameColumn));
            return;
        }
    }
}

bool TableView_Base::removeRows(const QList<int> &rows, const QString &function)
{
    if (!m_source)
        return false;
    const QString ids = createQuerySuffix_IN(rows);
    if (ids.isEmpty())
        return false;
    const QString table =
        m_source->database().driver()->escapeIdentifier(m_source->tableName(), QSqlDriver::TableName);
    // One statement in a savepoint: all the rows go, or none does.
    SqlTransaction transaction(m_source->database());
    if (!transaction.isActive()) {
        ErrorHandler::showSqlError(function, transaction.lastStatement(), transaction.lastError(), this);
        return false;
    }
    QSqlQuery query(m_source->database());
    if (!query.exec(QStringLiteral("DELETE FROM %1 WHERE [ID] IN (%2)").arg(table, ids))) {
        ErrorHandler::showSqlError(function, query, this);
        return false;
    }
    if (!transaction.commit()) {
        ErrorHandler::showSqlError(function, transaction.lastStatement(), transaction.lastError(), this);
        return false;
    }
    if (!m_source->select())
        ErrorHandler::showSqlError(function, QStringLiteral("SELECT * FROM ") + m_source->tableName(),
                                   m_source->lastError(), this);
    return true;
}

int TableView_Base::usageOf(const QString &statement, const QList<int> &rows, const QString &function)
{
    const QString ids = createQuerySuffix_IN(rows);
    if (ids.isEmpty())
        return -1;
    QSqlQuery query(m_source ? m_source->database() : QSqlDatabase::database());
    if (!query.exec(statement.arg(ids))) {
        ErrorHandler::showSqlError(function, query, this);
        return -1;
    }
    return query.next() ? 1 : 0;
}

QList<int> TableView_Base::rowsToDelete(const std::function<int(const QList<int> &)> &usage,
                                        const QString &refusal, const QString &function)
{
    if (!submitPendingEdits(function))
        return {};
    if (confirmDelete() != QMessageBox::Yes)
        return {};
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return {};
    const int used = usage(rows);
    if (used > 0)
        Prompt::warning(this, tr("Error deleting"), refusal);
    return used == 0 ? rows : QList<int>();
}

void TableView_Base::deleteUnlessUsed(const std::function<int(const QList<int> &)> &usage,
                                      const QString &refusal, const QString &function)
{
    const QList<int> rows = rowsToDelete(usage, refusal, function);
    if (!rows.isEmpty())
        removeRows(rows, function);
}
