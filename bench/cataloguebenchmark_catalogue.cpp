#include "app/sqlquerymodel_base.h"
#include "bench/cataloguebenchmark.h"
#include "bench/rawselect.h"
#include "bench/sqlitefile.h"
#include "catalogue/mastermodel.h"
#include "mainwindow/treewidget_editable.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRelation>

// The catalogue as the user sees it: loading categories into the elements
// model, against SQLite stepping the same statement; searching; deleting.

namespace {

// The process's resident memory in megabytes, or -1 where the system does not
// tell it as Linux does.
double residentMegabytes()
{
#ifdef Q_OS_LINUX
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
#endif
    return -1;
}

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

struct CatalogueBenchmark::Models
{
    TreeWidget_Editable locations;
    MasterModel model;
};

std::unique_ptr<CatalogueBenchmark::Models> CatalogueBenchmark::makeModels()
{
    auto models = std::make_unique<Models>();
    models->locations.loadTree(QStringLiteral("Location"));
    models->model.setLocationTree(&models->locations);
    const QString id = QStringLiteral("ID");
    const QString name = QStringLiteral("Name");
    models->model.setRelation(15, QSqlRelation(QStringLiteral("Units"), id, name));
    models->model.setRelation(3, QSqlRelation(QStringLiteral("Packages"), id, name));
    models->model.setRelation(10, QSqlRelation(QStringLiteral("Providers"), id, name));
    models->model.selectRelations();
    models->model.selectNone();
    models->model.setDefaultHeaders();
    models->model.loadColumnNames();
    return models;
}

void CatalogueBenchmark::measureLoads()
{
    const auto models = makeModels();
    MasterModel &model = models->model;
    SqliteFile raw(catalogueFile(), SqliteFile::Mode::ReadOnly);
    const struct
    {
        const char *name;
        QList<int> categories;
    } loads[] = {
        {"leaf", {CatalogueGenerator::leafCategoryId(0, 0)}},
        {"root", CatalogueGenerator::subtree(CatalogueGenerator::rootCategoryId())},
    };
    const QString modelOnly = QStringLiteral("model only: the filter proxy is not built yet");
    for (const auto &load : loads) {
        const QString suffix = QLatin1String(load.name);
        const QVariantList ids = variants(load.categories);
        if (!measure(
                QStringLiteral("load_") + suffix, [&] { return model.selectByCategories(ids); }, {},
                modelOnly))
            continue;
        if (suffix == QLatin1String("root"))
            m_report.add(QStringLiteral("rss_root_mb"), BenchReport::Kind::Megabytes, residentMegabytes());

        // Exactly the statement the model ran, so that the ratio compares like with like.
        const QString statement = model.query().lastQuery();
        RawSelect::Result result;
        const bool rawOk = measure(QStringLiteral("raw_") + suffix, [&] {
            result = RawSelect::stepThrough(raw, statement);
            return result.ok && result.rows == model.rowCount();
        });
        if (rawOk) {
            m_report.add(QStringLiteral("load_%1_ratio").arg(suffix), BenchReport::Kind::Ratio,
                         m_report.value(QStringLiteral("load_") + suffix) /
                             m_report.value(QStringLiteral("raw_") + suffix));
        }
        m_report.addInfo(
            QStringLiteral("%1: %2 rows of %3 columns.").arg(suffix).arg(result.rows).arg(result.columns));
    }
    for (const char *name : {"sort_3keys", "filter", "reload_sorted"})
        m_report.skip(QLatin1String(name), QStringLiteral("needs the filter proxy, not built yet"));
}

void CatalogueBenchmark::measureSearch()
{
    SqlQueryModel_Base model;
    measure(
        QStringLiteral("search"),
        [&] {
            QSqlQuery query(QSqlDatabase::database());
            if (!query.prepare(QStringLiteral("SELECT [ID],[Name],[Marking],[Description],[Category_ID] FROM "
                                              "[elements] WHERE [Name] LIKE ? OR [Marking] LIKE ? OR "
                                              "[Description] LIKE ? ORDER BY [Name]")))
                return false;
            const QString pattern = QLatin1Char('%') + searchText + QLatin1Char('%');
            for (int i = 0; i < 3; ++i)
                query.addBindValue(pattern);
            if (!query.exec())
                return false;
            model.setQuery(query);
            return !model.lastError().isValid();
        },
        {}, QStringLiteral("the search statement through SqlQueryModel_Base"));
    m_report.addInfo(QStringLiteral("search \"%1\": %2 rows.").arg(searchText).arg(model.rowCount()));
}

void CatalogueBenchmark::measureDelete()
{
    m_report.skip(QStringLiteral("delete_1000"), QStringLiteral("needs TableView_Master, not built yet"));
}
