#pragma once

#include "app/sqltablemodel_base.h"
#include "catalogue/catalogueroles.h"

#include <QPixmap>

// The package and provider lists of the element dialog: a table of "Packages"
// or "Providers" (ID, Name, image file or link) with an empty entry first,
// which stands for no package or provider. An entry whose third column names
// an existing image in the package folder shows the package icon and gives the
// image's full path in ImagePathRole. The lists are read-only.
class SqlTableModel_Icon : public SqlTableModel_Base
{
    Q_OBJECT

public:
    // The same role as the package image of the elements model.
    static constexpr int ImagePathRole = Catalogue::PackageImagePathRole;

    explicit SqlTableModel_Icon(QObject *parent = nullptr);
    ~SqlTableModel_Icon() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    // The full path of the entry's image file, or empty when it names none.
    QString imagePath(int tableRow) const;

    QPixmap m_packageIcon;
};
