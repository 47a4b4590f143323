#pragma once

#include "app/pendingfiles.h"

#include <QDialog>
#include <QMessageBox>
#include <QModelIndex>
#include <QStringList>
#include <QVariant>

#include <memory>

class DatasheetPreviewWindow;
class ElementFormDelegate;
class MasterModel;
class QDataWidgetMapper;
class QMenu;
class QStandardItem;
class QStandardItemModel;
class QTreeWidgetItem;
class SqlTableModel_Icon;
class SqlTransaction;
class StandardItemModel_Movable;
class TreeWidget_Editable;

namespace Ui {
class Dialog_EditElement;
}

// Adds, edits or clones one element of the elements model. The dialog holds a
// transaction for its whole life and keeps the database, the model's pending
// row, its two trees and the files it copies consistent through every ending:
// a save that fails at any step is rolled back, removes the files it created,
// and leaves the dialog open with the user's input.
class Dialog_EditElement : public QDialog
{
    Q_OBJECT

public:
    enum Mode { AddMode = 0, EditMode = 1, CloneMode = 2 };

    // Item data of the datasheet list's entries added in this dialog.
    static constexpr int SourcePathRole = 11;
    static constexpr int DestinationPathRole = 12;

    // Add.
    Dialog_EditElement(int categoryId, int locationId, MasterModel *model, QWidget *parent = nullptr);
    // Edit the element in the model's row. It opens on the element's own
    // category and location; the IDs given are used only where it has none.
    Dialog_EditElement(int row, int categoryId, int locationId, MasterModel *model,
                       QWidget *parent = nullptr);
    // Clone the element in the model's row into a new one.
    Dialog_EditElement(int row, int categoryId, int locationId, MasterModel *model, bool clone,
                       QWidget *parent = nullptr);
    ~Dialog_EditElement() override;

    // The ID of the category chosen in the dialog.
    QVariant currentCategoryID() const;
    Mode mode() const { return m_mode; }
    // Edit and clone start from a stored element; add starts from nothing.
    bool startsFromAnElement() const { return m_mode != AddMode; }

    // The datasheet list text: entries joined by ";" in list order, empty for none.
    static QString datasheetListText(const QStandardItemModel &list);
    static QStringList splitDatasheetList(const QString &text);

public slots:
    void reject() override;

private slots:
    void on_treeWidget_category_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void on_treeWidget_location_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void on_pushButton_save_clicked();
    void on_toolButton_addDatasheet_clicked();
    void on_pushButton_showDatasheet_toggled(bool checked);
    void datasheetClosed();
    void on_toolButton_addPreview_clicked();
    void on_comboBox_package_activated(int index);
    void on_comboBox_provider_activated(int index);
    void datasheetSelectionChanged(const QModelIndex &current, const QModelIndex &previous);
    void openNoteFile();
    void removeNoteFile();

private:
    struct Copy
    {
        QString source;
        QString destination;
        PendingFiles::Record record;
        QString storedName;
    };

    void init(int row, int categoryId, int locationId);
    void initMapper();
    void initDatasheetWindow();
    void initPackageCombo();
    void initProviderCombo();
    void hidePrices();
    void loadDatasheetList(const QString &text);
    void setLabelsFromHeader();
    void startPendingRow();
    // The stored category and location follow the trees' current entries.
    void takeTreeEntries();
    void chooseRelated(int row);
    void keepUntouchedFields(int row);
    void showSwitchedOnDatasheet();

    // Restricts the package and provider lists to the category's links.
    void filterRelatedLists(const QVariant &categoryId);
    void selectRelatedEntries();

    // The steps of a save; each reports its own failure.
    bool numberFieldsTaken();
    bool confirmCategoryMove(const QVariant &categoryId);
    bool changeCategory(const QVariant &categoryId);
    bool planCopies(QList<Copy> *copies);
    bool copyFiles(const QList<Copy> &copies, PendingFiles *files);
    bool writeElement(const QVariant &categoryId);
    bool commit();
    void recoverFromFailedSave();

    QString shownPath(const QModelIndex &index) const;
    QVariant elementId() const;
    QVariantList capturedForm() const;
    void restoreForm(const QVariantList &values);
    void beginTransaction();

    std::unique_ptr<Ui::Dialog_EditElement> ui;
    QMenu *m_attachMenu = nullptr;
    MasterModel *m_model = nullptr;
    SqlTableModel_Icon *m_packageModel = nullptr;
    SqlTableModel_Icon *m_providerModel = nullptr;
    QDataWidgetMapper *m_mapper = nullptr;
    ElementFormDelegate *m_mapperDelegate = nullptr;
    QString m_previewSourcePath;
    QString m_previewDestinationPath;
    QVariant m_initialCategoryId;
    // What the package and provider combos hold: the entry's ID, null for none.
    QVariant m_packageId;
    QVariant m_providerId;
    // The element's stored package and provider, offered in its own category
    // even when the category's links do not name them.
    QVariant m_storedPackageId;
    QVariant m_storedProviderId;
    DatasheetPreviewWindow *m_viewer = nullptr;
    QVariant m_sourceElementId;
    QVariant m_editedElementId;
    Mode m_mode = AddMode;
    StandardItemModel_Movable *m_datasheetModel = nullptr;
    std::unique_ptr<SqlTransaction> m_transaction;
};
