/*
 * Times the elements table loading categories through the same models the main window uses, and
 * compares each load with stepping the model's own statement through SQLite directly. Models
 * bundles a location tree, the master model, its sort and filter proxy and the table view;
 * makeModels wires them together, and each measurement builds its own set. measureLoads goes on
 * from the whole-catalogue load to time a three-key sort, a sorted reload and a unit-aware filter
 * on one family. measureSearch times the search panel's statement. measureDelete restores the
 * catalogue file before every run, since deleting changes it.
 */
#include "app/processmemory.h"
#include "app/sqlquerymodel_base.h"
#include "bench/cataloguebenchmark.h"
#include "bench/rawselect.h"
#include "bench/sqlitefile.h"
#include "catalogue/elementsearch.h"
#include "catalogue/filter_data.h"
#include "catalogue/mastermodel.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "catalogue/tableview_master.h"
#include "trees/treewidget_editable.h"

#include <QItemSelectionModel>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRelation>

// The catalogue as the user sees it: loading categories into the elements
// model, against SQLite stepping the same statement; searching; deleting.

namespace {

// Keeps the ids' order and any duplicates, in the variant form selectByCategories takes.
QVariantList variants(const QList<int> &ids)
{
    QVariantList list;
    for (int id : ids)
        list << id;
    return list;
}

// The text searched for "Everywhere": two letters that occur in names,
// markings and descriptions alike.
const QString searchText = QStringLiteral("al");

} // namespace

// Members are destroyed in reverse order, so the view goes before the proxy it shows, and the
// model goes before the location tree it was handed.
struct CatalogueBenchmark::Models
{
    TreeWidget_Editable locations;
    MasterModel model;
    MySortFilterProxyModel proxy;
    TableView_Master view;

    // Loads the categories as choosing a tree entry does: the model loads,
    // the filters of the previous columns go.
    bool load(const QList<int> &categoryIds)
    {
        const bool ok = model.selectByCategories(variants(categoryIds));
        proxy.clearFilters();
        // The load counts only when the select succeeded and the proxy shows every model row. Rows
        // still hidden by a filter would make the timing cover less than the whole load.
        return ok && proxy.rowCount() == model.rowCount();
    }
};

std::unique_ptr<CatalogueBenchmark::Models> CatalogueBenchmark::makeModels()
{
    auto models = std::make_unique<Models>();
    models->locations.loadTree(QStringLiteral("Location"));
    models->model.setLocationTree(&models->locations);
    const QString id = QStringLiteral("ID");
    const QString name = QStringLiteral("Name");
    // Columns 15, 3 and 10 show the Name of the Units, Packages and Providers row whose ID they
    // hold.
    models->model.setRelation(15, QSqlRelation(QStringLiteral("Units"), id, name));
    models->model.setRelation(3, QSqlRelation(QStringLiteral("Packages"), id, name));
    models->model.setRelation(10, QSqlRelation(QStringLiteral("Providers"), id, name));
    models->model.selectRelations();
    models->model.selectNone();
    models->model.setDefaultHeaders();
    models->model.loadColumnNames();
    models->proxy.setSourceModel(&models->model);
    models->view.setModel(&models->proxy);
    return models;
}

void CatalogueBenchmark::measureLoads()
{
    // Two loads are measured: the first leaf of the first family, and the root with every category
    // below it, which is the whole catalogue.
    const auto models = makeModels();
    MasterModel &model = models->model;
    MySortFilterProxyModel &proxy = models->proxy;
    SqliteFile raw(catalogueFile(), SqliteFile::Mode::ReadOnly);
    const struct
    {
        const char *name;
        QList<int> categories;
    } loads[] = {
        {"leaf", {CatalogueGenerator::leafCategoryId(0, 0)}},
        {"root", CatalogueGenerator::subtree(CatalogueGenerator::rootCategoryId())},
    };
    for (const auto &load : loads) {
        const QString suffix = QLatin1String(load.name);
        // A failed load skips its raw counterpart and its ratio, because there would be no model
        // statement or row count to compare against.
        if (!measure(QStringLiteral("load_") + suffix, [&] { return models->load(load.categories); }))
            continue;
        // Memory is read once, right after the root runs, while the whole catalogue is still
        // loaded.
        if (suffix == QLatin1String("root"))
            m_report.add(QStringLiteral("rss_root_mb"), BenchReport::Kind::Megabytes,
                         ProcessMemory::residentMegabytes());

        // Exactly the statement the model ran, so that the ratio compares like with like.
        const QString statement = model.statement();
        // The result is declared outside the lambda so the info line below can report the rows and
        // columns of the last raw run.
        RawSelect::Result result;
        const bool rawOk = measure(QStringLiteral("raw_") + suffix, [&] {
            result = RawSelect::stepThrough(raw, statement);
            return result.ok && result.rows == model.rowCount();
        });
        if (rawOk) {
            // Both medians exist here. For example, a 120 ms model load against 40 ms of raw
            // stepping gives a ratio of 3.0.
            m_report.add(QStringLiteral("load_%1_ratio").arg(suffix), BenchReport::Kind::Ratio,
                         m_report.value(QStringLiteral("load_") + suffix) /
                             m_report.value(QStringLiteral("raw_") + suffix));
        }
        m_report.addInfo(
            QStringLiteral("%1: %2 rows of %3 columns.").arg(suffix).arg(result.rows).arg(result.columns));
    }

    // The root is loaded now: the whole catalogue with its shared parameter columns.
    const int firstParameter = Catalogue::FirstParameterColumn;
    measure(
        QStringLiteral("sort_3keys"),
        [&] {
            // The setup clears the keys before every run, so each run sorts from an unsorted proxy
            // rather than re-applying keys it already has.
            proxy.setSortKeys({{firstParameter, Qt::AscendingOrder},
                               {Catalogue::NameColumn, Qt::AscendingOrder},
                               {Catalogue::QuantityColumn, Qt::DescendingOrder}});
            return proxy.rowCount() == model.rowCount();
        },
        [&] {
            proxy.setSortKeys({});
            return true;
        });

    // The keys stay set across the timed refreshes and are cleared afterwards, so later loads run
    // unsorted.
    proxy.setSortKeys({{firstParameter, Qt::AscendingOrder}, {Catalogue::NameColumn, Qt::AscendingOrder}});
    measure(QStringLiteral("reload_sorted"),
            [&] { return model.refresh() && proxy.rowCount() == model.rowCount(); });
    proxy.setSortKeys({});

    // A family: ten leaves sharing ten parameter columns. The filter is ">= 4.7"
    // in the unit of 10^3 on the first column that only this family has.
    const int family = 0;
    // familyParameterIds lists the global parameters first, so the entry at index globalParameters
    // is the family's first own parameter. Its column sits the same distance after
    // FirstParameterColumn.
    const int parameterId =
        CatalogueGenerator::familyParameterIds(family).at(CatalogueGenerator::globalParameters);
    const int column = firstParameter + CatalogueGenerator::globalParameters;
    FILTER_DATA filter;
    filter.condition = 3;
    filter.value = QStringLiteral("4.7");
    // unitId with power 3 picks this parameter's unit of 10^3, and with power 0 its base unit,
    // from the same quantity's unit block.
    filter.unitID = CatalogueGenerator::unitId(parameterId, 3);
    filter.factor = 3;
    filter.baseUnitID = CatalogueGenerator::unitId(parameterId, 0);
    int accepted = 0;
    // Only family 0 is loaded: its own category plus its leaves.
    if (models->load(CatalogueGenerator::subtree(CatalogueGenerator::familyCategoryId(family)))) {
        measure(QStringLiteral("filter"), [&] {
            // The filter is set and cleared within each run, so the next run starts unfiltered. A
            // run succeeds only when clearing brings back every row.
            proxy.setFilter(column, filter);
            accepted = proxy.rowCount();
            proxy.setFilter(column, FILTER_DATA());
            return proxy.rowCount() == model.rowCount();
        });
        m_report.addInfo(QStringLiteral("filter: %1 of %2 rows of the family accepted.")
                             .arg(accepted)
                             .arg(model.rowCount()));
    } else {
        m_report.fail(QStringLiteral("filter"), QStringLiteral("the family did not load"));
    }
}

void CatalogueBenchmark::measureSearch()
{
    SqlQueryModel_Base model;
    measure(
        QStringLiteral("search"),
        [&] {
            // Uses the default connection. The model keeps the last run's rows for the count
            // reported below.
            QSqlQuery query(QSqlDatabase::database());
            if (!ElementSearch::exec(query, ElementSearch::Everywhere, searchText))
                return false;
            model.setQuery(query);
            return !model.lastError().isValid();
        },
        {}, QStringLiteral("the search panel's statement into its model"));
    m_report.addInfo(QStringLiteral("search \"%1\": %2 rows.").arg(searchText).arg(model.rowCount()));
}

void CatalogueBenchmark::measureDelete()
{
    // The whole catalogue is listed, as after start-up, and the first 1,000
    // rows are selected; the deletion ends with the table reloaded.
    std::unique_ptr<Models> models;
    // The count is capped by the catalogue size. A 500-element catalogue deletes all 500 and
    // expects an empty table.
    const int count = qMin(1000, m_generator.elements());
    measure(
        QStringLiteral("delete_1000"),
        [&] {
            // With 10,000 elements, the reloaded model must hold exactly 9,000 rows afterwards.
            return models->view.deleteSelectedElements() &&
                   models->model.rowCount() == m_generator.elements() - count;
        },
        [&] {
            // The previous run's models go before the file is replaced. The setup then rebuilds
            // them, loads the root and selects, untimed, before every run, the warm-up included.
            models.reset();
            if (!restoreCatalogue())
                return false;
            models = makeModels();
            if (!models->load(CatalogueGenerator::subtree(CatalogueGenerator::rootCategoryId())))
                return false;
            // Proxy rows 0 to count-1 are selected. Rows widens the selection to whole rows, and
            // ClearAndSelect drops any earlier selection.
            const QItemSelection rows(models->proxy.index(0, 0), models->proxy.index(count - 1, 0));
            models->view.selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
            return true;
        });
    // The catalogue is put back so later measurements see the generated data unchanged.
    models.reset();
    restoreCatalogue();
}
