#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QTreeWidget>
#include <QVariant>

// The tree of a self-referencing table, "Category" or "Location": loads the
// rows as entries, finds entries by row ID and lists subtrees. The hosts load
// it, build its menus and connect its signals; the tree knows nothing of them.
// Programmatic changes of the current entry or of check boxes run with the
// tree's signals blocked, so the hosts' slots react only to the user.
class TreeWidget_Editable : public QTreeWidget
{
    Q_OBJECT

public:
    // Item data of column 0.
    static constexpr int IdRole = Qt::UserRole;        // the row's "ID"; 0 until a new entry is saved
    static constexpr int ImageRole = Qt::UserRole + 3; // the row's "Image"; null for no image

    explicit TreeWidget_Editable(QWidget *parent = nullptr);
    ~TreeWidget_Editable() override;

    // Adds the rows of the table to what the tree holds (a host that reloads
    // clears the tree first). An entry whose parent is missing, or that lies on
    // a loop of parents, is shown at the top level so it stays reachable; such
    // rows are reported once per load. False when the table cannot be read.
    bool loadTree(const QString &table);
    QString table() const { return m_table; }
    // Empties the tree together with its ID map and remembered entries.
    void clearTree();

    QTreeWidgetItem *itemById(const QVariant &id) const;
    // Makes the entry current and scrolls it to the centre; an unknown ID
    // leaves the current entry as it is.
    void selectItemById(int id);
    void selectTopLevelItem(int row);
    // The hosts remember the current entry before a modal dialog.
    QTreeWidgetItem *rememberCurrentItem();
    void restoreCurrentItem();

    // The entry first, then its descendants depth-first in pre-order; empty for null.
    QList<QTreeWidgetItem *> itemWithDescendants(QTreeWidgetItem *item) const;
    // The names from the top-level ancestor down to the entry, joined by the
    // separator; empty for an ID not in the tree.
    QString fullPath(const QVariant &id, const QString &separator) const;
    // Deletes the entry with its subtree and forgets their IDs.
    void removeItem(QTreeWidgetItem *item);

    void setItemsCheckable(bool checkable);
    // Unchecks every entry, which makes the check boxes appear.
    void resetCheckStates();
    void showCheckBoxes() { resetCheckStates(); }
    // Every entry unchecked, then the listed IDs checked; unknown IDs are skipped.
    void setCheckedItems(const QVariantList &ids);
    // These two keep the signals live, so the host sees every change.
    void checkAll();
    void uncheckAll();
    void removeCheckBoxes();

private:
    void setCheckStateOfAll(Qt::CheckState state);

    QString m_table;
    QMap<int, QTreeWidgetItem *> m_itemsById;
    QTreeWidgetItem *m_rememberedItem = nullptr;
};
