#pragma once

#include <QAbstractItemDelegate>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <QVariant>

#include <functional>

class MySortFilterProxyModel;
class SqlTableModel_Checkable;

// The view of a reference table (packages, providers, parameter definitions,
// units): a SqlTableModel_Checkable seen through a MySortFilterProxyModel.
// Adds a row and saves it as soon as it has a name, edits the current row,
// deletes the selected rows (each table decides when it may), and shows a
// given set of rows as checked. Column 0 is the row's ID, column 1 its name.
class TableView_Base : public QTableView
{
    Q_OBJECT

public:
    static constexpr int IdColumn = 0;
    static constexpr int NameColumn = 1;

    // Whether two rows of the table may carry the same name. Names are
    // compared without the spaces around them; packages and providers
    // whatever the letter case, as the import matches them, units as they
    // are spelt (mW and MW are different units).
    enum class NameRule { AnyName, UniqueIgnoringCase, UniqueKeepingCase };

    explicit TableView_Base(QWidget *parent = nullptr);
    ~TableView_Base() override;

    // model must be a MySortFilterProxyModel over a SqlTableModel_Checkable.
    void setModel(QAbstractItemModel *model) override;
    SqlTableModel_Checkable *sourceModel() const { return m_source; }
    MySortFilterProxyModel *proxyModel() const { return m_proxy; }

    // Appends a row and opens its name for editing; the row is written when
    // the name is confirmed and dropped when it is left empty.
    virtual void addRow();
    virtual void editRow();
    virtual void deleteSelected();
    virtual void setCheckedItems(const QList<QVariant> &ids);

    // "Delete selected entries?"; the button answered (NoButton: closed).
    int confirmDelete();
    // The distinct rows of the selected cells, ascending (view rows).
    QList<int> selectedRows() const;
    // Deletes the rows' table entries (and, by the cascades, their links) in
    // one step and reads the table again. A failure is reported under
    // function, nothing is deleted, and the result is false.
    bool removeRows(const QList<int> &rows, const QString &function);
    // The rows' IDs as an SQL list ("3, 7"); empty when a row has no ID.
    QString createQuerySuffix_IN(const QList<int> &rows) const;

    // Saves what delegate's editors commit, once the editor has closed:
    // reading the table again while an editor is still open would pull the
    // model out from under the view's own handling of that editor.
    void connectSaving(QAbstractItemDelegate *delegate);

    bool isNewRow() const { return m_newRow; }
    QVariant rememberedId() const { return m_rememberedId; }

public slots:
    void editBegin(const QModelIndex &index);
    // Runs once a committed editor has closed, its value in the model:
    // writes the edit (checked), or drops a new row left without a name,
    // then selects the edited row again, wherever the sort has moved it.
    virtual void saveData(QWidget *editor);

protected slots:
    // A committed editor is saved here, after the view has let it go.
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

protected:
    // Commits an open editor and writes every pending edit, so that rows can
    // be added or removed. False (reported) when the edits could not be written.
    bool submitPendingEdits(const QString &function);
    // The rows a delete may remove: pending edits written, the user asked,
    // the selection taken and usage asked (1: in use, 0: free, -1: failed and
    // reported); refused with refusal when in use. Empty: delete nothing.
    QList<int> rowsToDelete(const std::function<int(const QList<int> &)> &usage, const QString &refusal,
                            const QString &function);
    // The usual deletion: removeRows over rowsToDelete.
    void deleteUnlessUsed(const std::function<int(const QList<int> &)> &usage, const QString &refusal,
                          const QString &function);
    // 1 when statement (with %1 standing for the rows' ID list) yields a row,
    // 0 when not, -1 when it failed (reported under function).
    int usageOf(const QString &statement, const QList<int> &rows, const QString &function);
    // Writes the pending new row; false (reported, row dropped) when refused.
    // Sets the remembered ID to the written row's ID.
    bool submitNewRow(const QString &function);
    // How saveData writes a named new row; a table whose rows need more than
    // the row itself (a value column) does that here, all or nothing.
    virtual bool writeNewRow();
    // Writes every pending edit; on failure reports it and drops the edits.
    bool submitEdits(const QString &function);
    // Takes back every change the source model holds, a new row included,
    // without writing any of it.
    void revertPendingChanges();
    // The table's rule for names, and the refusal shown for a taken one
    // (%1: the name as the other row holds it).
    void setNameRule(NameRule rule, const QString &refusal);
    // True when a pending name of the source model belongs to another row of
    // the table already: the user has been told, and holderId is that row's
    // ID. A check that fails is reported and refuses as well (holderId null).
    bool refuseTakenName(QVariant *holderId);
    void selectRowById(const QVariant &id);
    void clearNewRow();
    // The cell of the editor being saved (invalid outside saveData).
    QModelIndex editedIndex() const { return m_editedIndex; }

private:
    void commitOpenEditor();
    void editorCommitted(QWidget *editor);

    SqlTableModel_Checkable *m_source = nullptr;
    MySortFilterProxyModel *m_proxy = nullptr;
    bool m_newRow = false;
    QVariant m_rememberedId;
    NameRule m_nameRule = NameRule::AnyName;
    QString m_nameRefusal;
    // The source row added by addRow, followed through inserts and removals.
    QPersistentModelIndex m_newRowIndex;
    // The editor that committed and has not closed yet, and its cell.
    QPointer<QWidget> m_committedEditor;
    QPersistentModelIndex m_committedIndex;
    QPersistentModelIndex m_editedIndex;
};
