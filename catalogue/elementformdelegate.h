#pragma once

#include "catalogue/delegate_master.h"

#include <QHash>
#include <QVariant>

// The element dialog's mapper delegate. A field the user did not touch writes
// back the value it was loaded with, exactly as stored (null, a longer text,
// more decimals or a larger number than its widget can show included); a
// location or category that is not chosen is written as null.
class ElementFormDelegate : public Delegate_Master
{
    Q_OBJECT

public:
    explicit ElementFormDelegate(QObject *parent = nullptr);
    ~ElementFormDelegate() override;

    // The value stored in the column and what the widget showed of it.
    void keepOriginal(int column, const QVariant &stored, const QVariant &shown);
    void clearOriginals() { m_originals.clear(); }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    struct Original
    {
        QVariant stored;
        QVariant shown;
    };
    QHash<int, Original> m_originals;
};
