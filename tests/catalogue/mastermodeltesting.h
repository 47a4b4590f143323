#pragma once

#include "app/globalsettings.h"
#include "catalogue/catalogueroles.h"
#include "catalogue/mastermodel.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlRelation>
#include <QStringList>

#include <memory>

class TreeWidget_Editable;

// The elements model set up the way the main window sets it up: location
// tree, the three relations, the empty query, default and stored titles.
inline std::unique_ptr<MasterModel> makeMasterModel(TreeWidget_Editable *locationTree = nullptr)
{
    auto model = std::make_unique<MasterModel>();
    model->setLocationTree(locationTree);
    model->setRelation(Catalogue::UnitTextColumn,
                       QSqlRelation(QStringLiteral("Units"), QStringLiteral("ID"), QStringLiteral("Name")));
    model->setRelation(Catalogue::PackageColumn, QSqlRelation(QStringLiteral("Packages"),
                                                              QStringLiteral("ID"), QStringLiteral("Name")));
    model->setRelation(Catalogue::ProviderColumn, QSqlRelation(QStringLiteral("Providers"),
                                                               QStringLiteral("ID"), QStringLiteral("Name")));
    model->selectNone();
    model->setDefaultHeaders();
    model->loadColumnNames();
    return model;
}

// The settings the model reads, at their "config.ini" defaults.
inline void resetCatalogueSettings()
{
    GlobalSettings::clear();
    GlobalSettings::minimumQuantity = 5;
    GlobalSettings::minimumHighlightColor = Qt::red;
    GlobalSettings::locationFullPath = false;
    GlobalSettings::locationSplitter = QStringLiteral("->");
}

// The field names of the query's columns from the first parameter column on.
inline QStringList parameterFields(const QSqlQueryModel &model)
{
    QStringList fields;
    for (int column = Catalogue::FirstParameterColumn; column < model.columnCount(); ++column)
        fields << model.record().fieldName(column);
    return fields;
}
