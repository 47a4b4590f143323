/*
 * Tests the category–package link model and the checkable reference model against a fresh
 * CatalogueFixture database built in each test. For link state, the checks read the database
 * directly with linksOf and the model's cached rows with modelLinksOf, and compare the two. For
 * the checkable model, they use signal spies and database dumps to show that check marks never
 * reach the table. Each test sets the table, edit strategy and select() on its model before using
 * it, and where it changes the database behind the model's back it calls select() again.
 */
#include "reference/sqltablemodel_checkable.h"
#include "reference/sqltablemodel_connective.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>

namespace {

// Reads every stored link from the database as "category-package" pairs in ID order, joined by
// commas; for rows (3,7) and (4,7) the result is "3-7,4-7", and an empty table gives an empty
// string.
QString linksOf()
{
    QStringList pairs;
    QSqlQuery query(QStringLiteral("SELECT Category_ID, Package_ID FROM Category_Packages ORDER BY ID"));
    while (query.next())
        pairs << query.value(0).toString() + QLatin1Char('-') + query.value(1).toString();
    return pairs.join(QLatin1Char(','));
}

// Builds the same string from the model's cached rows, taking columns 1 and 2 in model row order,
// so comparing it with linksOf checks that the cache matches the table pair by pair.
QString modelLinksOf(const SqlTableModel_Connective &model)
{
    QStringList pairs;
    for (int row = 0; row < model.rowCount(); ++row)
        pairs << model.index(row, 1).data().toString() + QLatin1Char('-') +
                     model.index(row, 2).data().toString();
    return pairs.join(QLatin1Char(','));
}

} // namespace

// The link model and the checkable reference model of the reference books.
class TestLinkModels : public QObject
{
    Q_OBJECT

private slots:
    // setLinked writes at once, although the strategy is OnManualSubmit: linksOf sees each change
    // without submitAll.
    void linkingStoresEachPairOnceAndUnlinkingRemovesEveryCopy()
    {
        CatalogueFixture c;
        const int cat = c.addCategory(QStringLiteral("A")), other = c.addCategory(QStringLiteral("B"));
        const int pkg = c.addPackage(QStringLiteral("P"));
        SqlTableModel_Connective model;
        // The tester watches every model signal for the whole test and fails it through QtTest if
        // the model breaks item-model rules.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setTable(QStringLiteral("Category_Packages"));
        model.setEditStrategy(QSqlTableModel::OnManualSubmit);
        QVERIFY(model.select());

        QVERIFY(model.setLinked(cat, pkg, Qt::Checked));
        // Linking an existing pair again (also as "partly checked") keeps one row.
        QVERIFY(model.setLinked(qlonglong(cat), QString::number(pkg), Qt::Checked));
        QVERIFY(model.setLinked(cat, pkg, Qt::PartiallyChecked));
        QCOMPARE(linksOf(), QStringLiteral("%1-%2").arg(cat).arg(pkg));
        QCOMPARE(modelLinksOf(model), linksOf());
        // addLink returns false when the pair already exists, so it cannot add a duplicate behind
        // setLinked's back.
        QVERIFY(!model.addLink(cat, pkg));

        // A pair stored twice (an older database) goes at once, and the model follows.
        c.linkCategoryPackage(other, pkg);
        c.linkCategoryPackage(cat, pkg);
        QVERIFY(model.select());
        // Unchecking removes both stored copies of cat-pkg in one call, so only other-pkg remains
        // in the table and in the model.
        QVERIFY(model.setLinked(cat, pkg, Qt::Unchecked));
        QCOMPARE(linksOf(), QStringLiteral("%1-%2").arg(other).arg(pkg));
        QCOMPARE(modelLinksOf(model), linksOf());
        bool ok = false;
        // ok separates "the query ran and found no link" from a failed query.
        QVERIFY(!model.isLinked(cat, pkg, &ok));
        QVERIFY(ok);
        QVERIFY(model.isLinked(other, pkg, &ok));
    }

    // Links are added as b-p, a-q, a-p, b-p.
    void valueListsFollowTheModelOrder()
    {
        CatalogueFixture c;
        const int a = c.addCategory(QStringLiteral("A")), b = c.addCategory(QStringLiteral("B"));
        const int p = c.addPackage(QStringLiteral("P")), q = c.addPackage(QStringLiteral("Q"));
        c.linkCategoryPackage(b, p);
        c.linkCategoryPackage(a, q);
        c.linkCategoryPackage(a, p);
        c.linkCategoryPackage(b, p); // stored twice: listed twice
        SqlTableModel_Connective model;
        model.setTable(QStringLiteral("Category_Packages"));
        QVERIFY(model.select());

        // The category IDs linked to p come back in model row order with repeats kept, giving b,
        // a, b; the string form of a still matches, giving q then p.
        QCOMPARE(model.firstColumnValuesFor(p), (QList<QVariant>{b, a, b}));
        QCOMPARE(model.secondColumnValuesFor(QString::number(a)), (QList<QVariant>{q, p}));
        // An ID with no link and a null variant both give an empty list.
        QCOMPARE(model.firstColumnValuesFor(999), QList<QVariant>());
        QCOMPARE(model.firstColumnValuesFor(QVariant()), QList<QVariant>());
    }

    // Setting up with OnManualSubmit lets isDirty show at the end that no refused call left a
    // pending row behind.
    void invalidIdsRunNoStatement()
    {
        CatalogueFixture c;
        const int cat = c.addCategory(QStringLiteral("A"));
        SqlTableModel_Connective model;
        model.setTable(QStringLiteral("Category_Packages"));
        model.setEditStrategy(QSqlTableModel::OnManualSubmit);
        QVERIFY(model.select());

        // No row is current in the table: the dialog passes an invalid ID. It is
        // refused before any statement ("... = 1 AND Package_ID =  ...") is built.
        ScriptedPrompts prompts;
        // The bad values are a null variant, a null LongLong variant and a string that is not a
        // number; each must be refused in either argument position.
        for (const QVariant &bad :
             {QVariant(), QVariant(QVariant::LongLong), QVariant(QStringLiteral("1 OR 1=1"))}) {
            // ignoreMessage must be set again before each call, because each refused call has to
            // log exactly one matching warning or the test fails.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no link between")));
            QVERIFY(!model.setLinked(cat, bad, Qt::Checked));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no link between")));
            QVERIFY(!model.setLinked(bad, cat, Qt::Unchecked));
        }
        // ok starts true so the test can see isLinked set it to false for an invalid ID.
        bool ok = true;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no link between")));
        QVERIFY(!model.isLinked(cat, QVariant(), &ok));
        QVERIFY(!ok);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.isDirty());
        VERIFY_PROMPTS(prompts);
    }

    // Starts from an empty link table, so any row left in the model after a failure would show as
    // a nonzero rowCount.
    void failedStatementsAreReportedAndLeaveNoPendingRow()
    {
        CatalogueFixture c;
        const int cat = c.addCategory(QStringLiteral("A"));
        const int pkg = c.addPackage(QStringLiteral("P"));
        SqlTableModel_Connective model;
        model.setTable(QStringLiteral("Category_Packages"));
        model.setEditStrategy(QSqlTableModel::OnManualSubmit);
        QVERIFY(model.select());

        // A refused write: reported, false, and no row left in the model that
        // the table does not hold.
        QVERIFY(c.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Category_Packages "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        {
            ScriptedPrompts prompts;
            prompts.expectMessage(QMessageBox::Warning,
                                  QStringLiteral("SqlTableModel_Connective::setLinked()"));
            QVERIFY(!model.setLinked(cat, pkg, Qt::Checked));
            VERIFY_PROMPTS(prompts);
        }
        // The refused insert leaves nothing in the model cache, the table or the pending changes.
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.isDirty());
        QCOMPARE(linksOf(), QString());

        // A failed "is linked" query is a failure, not "not linked": nothing is added.
        QVERIFY(c.exec(QStringLiteral("DROP TRIGGER refuse")));
        // Renaming the table makes every statement on Category_Packages fail, while the model
        // keeps the old table name.
        QVERIFY(c.exec(QStringLiteral("ALTER TABLE Category_Packages RENAME TO Moved_away")));
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("SqlTableModel_Connective::isLinked()"));
        // Linking first asks isLinked; its failure is reported under isLinked() and stops the
        // insert, rather than being read as "not linked".
        QVERIFY(!model.setLinked(cat, pkg, Qt::Checked));
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("SqlTableModel_Connective::removeLink()"));
        // Unlinking reports its failure under removeLink().
        QVERIFY(!model.setLinked(cat, pkg, Qt::Unchecked));
        VERIFY_PROMPTS(prompts);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.isDirty());
    }

    // Check marks come from a list of IDs kept in the model; they need setCheckable before any
    // state is answered and setUserCheckable before the flags offer a box.
    void checkMarksLiveInTheListNotInTheTable()
    {
        CatalogueFixture c;
        const int p = c.addPackage(QStringLiteral("P")), q = c.addPackage(QStringLiteral("Q"));
        SqlTableModel_Checkable model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setTable(QStringLiteral("Packages"));
        QVERIFY(model.select());
        const QStringList before = CatalogueFixture::dump();

        // Without check boxes shown, no check state is answered.
        model.setCheckedList({p});
        // The list already holds p, but no check state is answered until setCheckable(true).
        QVERIFY(!model.index(0, 1).data(Qt::CheckStateRole).isValid());
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable));

        model.setCheckable(true);
        model.setUserCheckable(true);
        QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable);
        // The checkable flag is set on column 2 as well, yet only column 1 answers CheckStateRole,
        // as the check below shows.
        QVERIFY(model.flags(model.index(1, 2)) & Qt::ItemIsUserCheckable);
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsDragEnabled));
        model.setDragDropEnabled(true);
        QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsDropEnabled);

        // A listed ID that is no row here (999) shows nothing and stays listed;
        // an ID listed twice (a link stored twice) is still cleared by one click.
        model.setCheckedList({QString::number(p), 999, qlonglong(p)});
        QCOMPARE(model.index(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model.index(1, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(!model.index(0, 2).data(Qt::CheckStateRole).isValid());

        QSignalSpy changes(&model, &SqlTableModel_Checkable::checkStateChanged);
        QSignalSpy repaints(&model, &QAbstractItemModel::dataChanged);
        // Each accepted CheckStateRole edit emits one checkStateChanged with the row's ID and new
        // state, plus one dataChanged, even when the state is unchanged: the three edits below
        // give three of each.
        QVERIFY(model.setData(model.index(0, 1), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(model.index(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(model.setData(model.index(1, 1), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(model.setData(model.index(1, 1), Qt::Checked, Qt::CheckStateRole));
        // Unchecking p removed both copies of p, and checking q twice stored q once, so the list
        // is 999 and q.
        QCOMPARE(model.checkedList().size(), 2);
        QVERIFY(model.checkedList().contains(999));
        QCOMPARE(changes.size(), 3);
        QCOMPARE(changes.at(0).at(0).toInt(), p);
        QCOMPARE(changes.at(0).at(1).toInt(), int(Qt::Unchecked));
        QCOMPARE(changes.at(1).at(0).toInt(), q);
        QCOMPARE(changes.at(1).at(1).toInt(), int(Qt::Checked));
        QCOMPARE(repaints.size(), 3);

        // A mark taken back after its link failed: repainted, not reported.
        model.setChecked(q, false);
        QCOMPARE(model.index(1, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(repaints.size(), 4);
        QCOMPARE(changes.size(), 3);
        model.setChecked(q, true);
        QCOMPARE(model.index(1, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // The database dump is unchanged and nothing is pending, so none of the check edits
        // reached the table.
        QVERIFY(!model.isDirty());
        QCOMPARE(CatalogueFixture::dump(), before);

        // A row not yet stored has no ID to mark.
        model.setEditStrategy(QSqlTableModel::OnManualSubmit);
        QVERIFY(model.insertRow(model.rowCount()));
        QVERIFY(!model.setData(model.index(2, 1), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(changes.size(), 3);
        model.revertAll();

        // Other roles still edit the table.
        QVERIFY(model.setData(model.index(0, 1), QStringLiteral("P2")));
        QVERIFY(model.submitAll());
        QCOMPARE(c.scalar(QStringLiteral("SELECT Name FROM Packages WHERE ID = ?"), {p}).toString(),
                 QStringLiteral("P2"));
    }

    // rowCountChanged fires after select() only when the number of rows differs from the last
    // count; the first select reports 2.
    void checkListSurvivesSelectAndRowCountSignalsOnlyRealChanges()
    {
        CatalogueFixture c;
        const int p = c.addPackage(QStringLiteral("P"));
        c.addPackage(QStringLiteral("Q"));
        SqlTableModel_Checkable model;
        model.setTable(QStringLiteral("Packages"));
        QSignalSpy counts(&model, &SqlTableModel_Checkable::rowCountChanged);
        QVERIFY(model.select());
        QCOMPARE(counts.size(), 1);
        QCOMPARE(counts.takeFirst().at(0).toInt(), 2);
        model.setCheckable(true);
        model.setCheckedList({p});

        // Same number of rows, other rows: no signal.
        QVERIFY(c.exec(QStringLiteral("DELETE FROM Packages WHERE ID = ?"), {p}));
        const int r = c.addPackage(QStringLiteral("R"));
        QVERIFY(model.select());
        QCOMPARE(counts.size(), 0);

        c.addPackage(QStringLiteral("S"));
        QVERIFY(model.select());
        QCOMPARE(counts.size(), 1);
        QCOMPARE(counts.takeFirst().at(0).toInt(), 3);
        // select() keeps the check list even though p no longer has a row.
        QCOMPARE(model.checkedList(), QList<QVariant>{p});

        model.setCheckedList({r});
        QVERIFY(model.select());
        QCOMPARE(counts.size(), 0);
        // After the selects the rows are Q, R and S, so R is the second row, and it shows as
        // checked from the new list.
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("R"));
        QCOMPARE(model.index(1, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model.supportedDropActions(), Qt::CopyAction | Qt::MoveAction);
    }
};

// TestLinkModels is declared in this .cpp, so its moc output is included below the main macro.
TRELVIK_TEST_MAIN(TestLinkModels)
#include "tst_linkmodels.moc"
