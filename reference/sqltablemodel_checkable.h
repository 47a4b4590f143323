#pragma once

#include "app/sqltablemodel_base.h"

#include <QList>
#include <QVariant>

// A reference table ("Packages", "Providers", "Pointers", "Units") whose name
// column (1) can carry a check box. The marks are not stored in the table: the
// model holds the list of checked row IDs, which its owner fills from a link
// table, and reports every change of a mark so the owner can store the link.
class SqlTableModel_Checkable : public SqlTableModel_Base
{
    Q_OBJECT

public:
    static constexpr int IdColumn = 0;
    static constexpr int CheckColumn = 1;

    explicit SqlTableModel_Checkable(QObject *parent = nullptr);
    ~SqlTableModel_Checkable() override;

    // These change no data and emit nothing: the caller repaints its views.
    void setCheckable(bool on) { m_checkable = on; }
    bool isCheckable() const { return m_checkable; }
    void setUserCheckable(bool on) { m_userCheckable = on; }
    bool isUserCheckable() const { return m_userCheckable; }
    void setDragDropEnabled(bool on) { m_dragDropEnabled = on; }
    bool isDragDropEnabled() const { return m_dragDropEnabled; }

    // The IDs shown checked; they may include IDs that are not rows here.
    void setCheckedList(const QList<QVariant> &ids);
    void clearCheckedList() { m_checkedIds.clear(); }
    QList<QVariant> checkedList() const { return m_checkedIds; }
    // Sets one row's mark without reporting it, for taking back a mark
    // whose link could not be stored. Repaints the row.
    void setChecked(const QVariant &id, bool checked);

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The check-state role on column 1 changes the list of checked IDs (never
    // the table) and emits checkStateChanged; a row without an ID refuses it.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::DropActions supportedDropActions() const override;

public slots:
    // Emits rowCountChanged when the number of rows differs afterwards.
    bool select() override;

signals:
    // The user (or a "check all") set a row's mark: 0 unchecked, 2 checked.
    void checkStateChanged(const QVariant &id, int state);
    void rowCountChanged(int count);

private:
    bool isChecked(const QVariant &id) const;
    void mark(const QVariant &id, bool checked);

    bool m_checkable = false;
    bool m_userCheckable = false;
    bool m_dragDropEnabled = false;
    QList<QVariant> m_checkedIds;
};
