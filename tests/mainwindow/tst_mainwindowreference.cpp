/*
 * Tests the "Reference" action of MainWindow. The package rename in the reference-books dialog is
 * either saved or cancelled, and then the database, the list, the parameters view and the category
 * tree must agree while keeping the same current element. A second test makes the dialog's
 * transaction fail and expects only a warning, no dialog. init gives each test a fresh sample
 * catalogue and cleanup destroys it.
 */
#include "app/globalsettings.h"
#include "catalogue/catalogueroles.h"
#include "catalogue/mastermodel.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "catalogue/tableview_master.h"
#include "mainwindow/mainwindow.h"
#include "reference/dialog_commondata.h"
#include "reference/tableview_base.h"
#include "tests/mainwindow/mainwindowtesting.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"
#include "trees/treewidget_editable.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

using namespace Catalogue;

namespace {

// Renames a package in the reference-books dialog as the user does, and ends
// the dialog with the button.
int renamePackage(QDialog &dialog, const QString &from, const QString &to, const char *button)
{
    // When the name cannot be typed, -1 is returned, which is neither Accepted nor Rejected, so
    // the caller sees the failure.
    if (!typePackageName(dialog, from, to))
        return -1;
    QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
    return dialog.result();
}

} // namespace

// The "Reference" command: the dialog, and the window brought up to date.
class TestMainWindowReference : public QObject
{
    Q_OBJECT

private:
    // Owned per test: created in init and destroyed in cleanup, before the settings are cleared
    // again.
    std::unique_ptr<CatalogueFixture> c;

private slots:
    void init()
    {
        GlobalSettings::clear();
        c = std::make_unique<CatalogueFixture>();
        QVERIFY(c->isOpen());
        c->fillSample();
    }
    void cleanup()
    {
        c.reset();
        GlobalSettings::clear();
    }

    void theWindowShowsWhatTheDatabaseHolds_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shown");
        QTest::newRow("saved") << "pushButton_save"
                               << "0805-X";
        QTest::newRow("cancelled") << "pushButton_cancel"
                                   << "0805";
    }
    void theWindowShowsWhatTheDatabaseHolds()
    {
        QFETCH(QString, button);
        QFETCH(QString, shown);
        MainWindow window;
        auto *categories = child<TreeWidget_Editable>(window, "treeWidget_category");
        auto *common = child<TableView_Master>(window, "tableView_elementsCommon");
        auto *params = child<TableView_Master>(window, "tableView_elementsParameters");
        auto *proxy = qobject_cast<MySortFilterProxyModel *>(common->model());
        // The SMD resistor, current in its category.
        categories->selectItemById(c->catSmdResistors);
        window.setLoadedTreeItem(categories->currentItem());
        window.loadMasterModel(categories->currentItem());
        common->selectElement(c->elements[0]);
        params->selectRowSilently(common->currentIndex().row());
        QCOMPARE(common->currentIndex().siblingAtColumn(PackageColumn).data().toString(),
                 QStringLiteral("0805"));

        ScriptedPrompts prompts;
        // The handler answers the reference-books dialog by renaming 0805 and pressing the button
        // chosen by the data row.
        prompts.expectDialog([&](QDialog &dialog) {
            return renamePackage(dialog, QStringLiteral("0805"), QStringLiteral("0805-X"),
                                 qPrintable(button));
        });
        child<QAction>(window, "actionReference")->trigger();
        VERIFY_PROMPTS(prompts);

        QCOMPARE(c->scalar(QStringLiteral("SELECT Name FROM Packages WHERE ID = ?"), {c->pkg0805}).toString(),
                 shown);
        // After the action the same element is current, its package column shows the stored name,
        // and the parameters view is on the same row.
        QCOMPARE(proxy->index(common->currentIndex().row(), IdColumn).data().toInt(), c->elements[0]);
        QCOMPARE(common->currentIndex().siblingAtColumn(PackageColumn).data().toString(), shown);
        QCOMPARE(params->currentIndex().row(), common->currentIndex().row());
        QCOMPARE(categories->currentItem()->data(0, TreeWidget_Editable::IdRole).toInt(), c->catSmdResistors);
    }

    void aDialogWithoutItsTransactionIsNotShown()
    {
        MainWindow window;
        // A connection that cannot be opened again takes no savepoint.
        QSqlDatabase db = c->db();
        const QString name = db.databaseName();
        const QString options = db.connectOptions();
        db.close();
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(c->folders().path(QStringLiteral("missing/store.sqlite")));
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Dialog_CommonData::beginTransaction()"));
        child<QAction>(window, "actionReference")->trigger();
        // A dialog would have been an unexpected prompt.
        VERIFY_PROMPTS(prompts);
        // The original options and file are restored, so cleanup and later tests find the
        // connection open.
        db.setConnectOptions(options);
        db.setDatabaseName(name);
        QVERIFY(db.open());
    }
};

TRELVIK_TEST_MAIN(TestMainWindowReference)
#include "tst_mainwindowreference.moc"
