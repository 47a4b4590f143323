#pragma once

#include <QList>
#include <QMap>
#include <QPersistentModelIndex>
#include <QString>
#include <QTreeWidget>
#include <QVariant>

class PendingFiles;

// The tree of a self-referencing table, "Category" or "Location": loads the
// rows as entries, finds entries by row ID, lets the user add, rename, move and
// give an image to entries and writes each change to the table at once, and
// reports elements dropped on it. The hosts load it, build its menus and connect
// its signals; the tree knows nothing of them. Programmatic changes of the
// current entry or of check boxes run with the tree's signals blocked, so the
// hosts' slots react only to the user.
//
// Drops from other widgets reach the host (dropped()) only when they come from
// a view of elements: such a view sets the dynamic property "elementTable"
// (ElementTableProperty) to true. A location dragged onto the category tree, or
// anything else, is ignored.
class TreeWidget_Editable : public QTreeWidget
{
    Q_OBJECT

public:
    // Item data of column 0.
    static constexpr int IdRole = Qt::UserRole;        // the row's "ID"; 0 until a new entry is saved
    static constexpr int ImageRole = Qt::UserRole + 3; // the row's "Image"; null for no image
    static constexpr const char *ElementTableProperty = "elementTable";

    explicit TreeWidget_Editable(QWidget *parent = nullptr);
    ~TreeWidget_Editable() override;

    // Adds the rows of the table to what the tree holds (a host that reloads
    // clears the tree first). An entry whose parent is missing, or that lies on
    // a loop of parents, is shown at the top level so it stays reachable; such
    // rows are reported once per load unless the load is quiet (a dialog's copy
    // of a tree the main window has reported already). False when the table
    // cannot be read.
    enum class Detached { Report, Quiet };
    bool loadTree(const QString &table, Detached detached = Detached::Report);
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

public slots:
    // New top-level entry, or child of the current entry, edited in place and
    // saved when the editor closes (an empty name drops it).
    void addSection();
    void addSubsection();
    // In-place rename of the current entry.
    void editSection();
    // Writes the current entry to the table (the image slots use it).
    void saveItem();
    // Lets the user choose an image for the current entry, copies it into the
    // location images folder as the settings say, and stores it.
    void addImage();
    void removeImage();

signals:
    // Elements were dropped on the entry with this ID (0: on no entry).
    void dropped(const QVariant &id);
    // The user confirmed moving the current entry below the entry with this ID
    // (invalid: to the top level); emitted before the entry moves in the tree.
    void internalDrop(const QVariant &parentId);
    void imageRemoved();

protected:
    // Saves the entry whose in-place editor closed, whichever key or click
    // closed it.
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // Its own entries, and the element IDs an element table's drag carries.
    QStringList mimeTypes() const override;
    // Nothing dropped ever creates entries.
    bool dropMimeData(QTreeWidgetItem *parent, int index, const QMimeData *data,
                      Qt::DropAction action) override;
    // The widget a drag comes from. Tests, which cannot run a real drag, stand
    // in another source here.
    virtual QObject *dropSource(const QDropEvent *event) const;

private:
    void setCheckStateOfAll(Qt::CheckState state);
    void moveEntry(QDropEvent *event);
    // The entry a drop at pos moves an entry below; null for the top level.
    QTreeWidgetItem *dropParent(const QPoint &pos) const;
    void startEditing(QTreeWidgetItem *item);
    // copies: an image copied for the entry, named when the entry is stored.
    void saveCurrentItem(PendingFiles *copies);
    void saveEntry(QTreeWidgetItem *item, bool imageChanged, PendingFiles *copies = nullptr);
    void updateEntry(QTreeWidgetItem *item, bool imageChanged, PendingFiles *copies);
    void insertEntry(QTreeWidgetItem *item);
    bool copyParentLinks(int parentId, int categoryId);
    void discardNewEntry(QTreeWidgetItem *item);
    void setImage(QTreeWidgetItem *item, const QVariant &image, PendingFiles *copies = nullptr);

    QString m_table;
    // The entry whose in-place editor is open.
    QPersistentModelIndex m_editedEntry;
    // The entry current before addSection()/addSubsection(): current again
    // when the new entry is discarded.
    QPersistentModelIndex m_entryBeforeAdding;
    QMap<int, QTreeWidgetItem *> m_itemsById;
    QTreeWidgetItem *m_rememberedItem = nullptr;
    // The name before an edit, and the image before addImage/removeImage: what
    // the entry shows again when the change cannot be written.
    QString m_rememberedName;
    QVariant m_imageBeforeChange;
    bool m_imageChanged = false;
};
