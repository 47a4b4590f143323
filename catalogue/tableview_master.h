#pragma once

#include "catalogue/mysortfilterproxymodel.h"

#include <QList>
#include <QStringList>
#include <QTableView>

class Delegate_Master;
class HeaderView_Master;
class MasterModel;
class QMimeData;
class QPrinter;

// The table of the catalogue: sorting by several columns chosen with header
// clicks (Ctrl adds a key) with numbered marks in the titles, selection of an
// element by its ID, provider links, deletion of the selected elements and
// printing of the selected rows over as many pages as they need.
class TableView_Master : public QTableView
{
    Q_OBJECT

public:
    using SortKey = MySortFilterProxyModel::SortKey;

    explicit TableView_Master(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    void setItemDelegate(Delegate_Master *delegate);
    void setHorizontalHeader(HeaderView_Master *header);

    QList<SortKey> sortKeys() const { return m_sortKeys; }
    QStringList labels() const { return m_labels; }

    // Selects the element's row without selection signals; an unknown ID selects nothing.
    void selectElement(const QVariant &elementId);
    void selectRowSilently(int row);
    // Brings the index's row into view, also when its column is hidden.
    void scrollToRow(const QModelIndex &index, ScrollHint hint = EnsureVisible);
    // Deletes the selected elements in one transaction. On failure nothing is
    // deleted, the failure is reported, and the table is reloaded.
    bool deleteSelectedElements();

    // The drag data of the selected elements (ElementDrag::MimeType;
    // null without a selection).
    QMimeData *selectedElementsMimeData() const;

    double scale() const { return m_scale; }
    void updateSortMarks();

signals:
    void sortIndicatorChanged(int section, Qt::SortOrder order);

public slots:
    void onHeaderClicked(int section);
    void initHeaderList();
    void updateHeaderParamsList(const QStringList &parameterNames);
    void openUrl(const QModelIndex &index);
    void print(QPrinter *printer);
    void setScale(int percent);

protected:
    void leaveEvent(QEvent *event) override;
    // The current row is drawn bold across all its cells, so both rows are
    // painted again, not only the two current cells.
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    // Dragging the selection: see startDrag().
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    // Carries the element IDs only, with a picture of the selected rows in
    // sight. Qt's own drag packs every role of every selected cell, icons
    // included, and draws each of them: seconds and hundreds of megabytes
    // for a catalogue's worth of rows.
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void makeRowCurrentAndSelected(int row);
    void selectRowWithoutSignals(int row);

    MySortFilterProxyModel *m_proxy = nullptr;
    MasterModel *m_master = nullptr;
    Delegate_Master *m_delegate = nullptr;
    HeaderView_Master *m_header = nullptr;
    QStringList m_labels;
    QList<SortKey> m_sortKeys;
    double m_scale = 1.0;
    bool m_pressedOnCell = false;
};
