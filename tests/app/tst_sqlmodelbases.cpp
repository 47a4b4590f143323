/*
 * Checks that the program's query and table model bases load every row in one go, and how each
 * reports an error: the query model with a single warning box, the table model with none. One
 * CatalogueFixture is shared by all slots, and initTestCase fills it with 600 categories. That is
 * more than Qt's SQL models fetch at a time from SQLite, so a model that fetched lazily would show
 * fewer rows and report canFetchMore.
 */
#include "app/sqlquerymodel_base.h"
#include "app/sqltablemodel_base.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>

class TestSqlModelBases : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(catalogue.isOpen());
        // One transaction makes the 600 inserts a single commit.
        QVERIFY(catalogue.db().transaction());
        for (int i = 0; i < 600; ++i)
            catalogue.addCategory(QStringLiteral("Category %1").arg(i));
        QVERIFY(catalogue.db().commit());
    }

    void queryModelHoldsEveryRowInOneReset()
    {
        ScriptedPrompts prompts;
        SqlQueryModel_Base model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        model.setQuery(QStringLiteral("SELECT ID, Name FROM Category"));
        QCOMPARE(model.rowCount(), 600);
        QVERIFY(!model.canFetchMore());
        // One reset and no rowsInserted show the rows were all there after setQuery, not appended
        // later by fetchMore.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(inserts.count(), 0);
        VERIFY_PROMPTS(prompts);
    }

    void queryModelReportsAFailedQueryOnce()
    {
        ScriptedPrompts prompts;
        // A second box would fail VERIFY_PROMPTS, so the failure is reported exactly once.
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Error in function: SqlQueryModel_Base::setQuery\n"));
        SqlQueryModel_Base model;
        model.setQuery(QStringLiteral("SELEC nonsense"));
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.lastError().isValid());
        VERIFY_PROMPTS(prompts);
    }

    void tableModelHoldsEveryRow()
    {
        SqlTableModel_Base model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        model.setTable(QStringLiteral("Category"));
        QVERIFY(model.select());
        QCOMPARE(model.rowCount(), 600);
        QCOMPARE(inserts.count(), 0);
    }

    void tableModelFailsSilently()
    {
        ScriptedPrompts prompts; // any box would be a failure
        SqlTableModel_Base model;
        model.setTable(QStringLiteral("Nowhere"));
        QVERIFY(!model.select());
        QCOMPARE(model.rowCount(), 0);
        VERIFY_PROMPTS(prompts);
    }

private:
    CatalogueFixture catalogue;
};

TRELVIK_TEST_MAIN(TestSqlModelBases)
#include "tst_sqlmodelbases.moc"
