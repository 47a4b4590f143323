#pragma once

#include "reference/copiedfiles.h"

#include <QPointer>
#include <QStyledItemDelegate>

// The item delegate of the packages, providers and parameter-definition
// tables: a name is stored without the spaces around it and is never emptied
// by an edit, and a package's image file is typed or chosen with a browse
// button that copies the picture into the package image folder as the
// settings ask.
class Delegate_Handbook : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int SecondColumn = 2; // image file, link or description

    explicit Delegate_Handbook(QObject *parent = nullptr);
    ~Delegate_Handbook() override;

    // The view served: it tells the packages table apart and parents the file dialogs.
    void setView(QObject *view) { m_view = view; }
    // The session the browse button's copies belong to; without one a copy
    // is kept at once.
    void setCopies(CopiedFiles *copies) { m_copies = copies; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

public slots:
    void toolButtonClicked();

private:
    QPointer<QObject> m_view;
    QPointer<CopiedFiles> m_copies;
};
