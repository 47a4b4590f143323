#pragma once

#include <QStyledItemDelegate>

// Shows and edits the cells of a sheet to be imported as text, the way the
// import will store them: numbers in full rather than rounded to a few
// digits, and kept exactly when an edit leaves their text as it was.
class StyledItemDelegate_ImportCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit StyledItemDelegate_ImportCell(QObject *parent = nullptr);

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};
