/*
 * Checks that SqlQueryModel_Units puts one empty row ahead of the rows its query returns. Row 0 is
 * null in every checked column for both display and edit roles. The query rows follow one row
 * lower with every column shifted alike, and a combo box on the model starts on the blank entry. A
 * query that finds nothing, or one that fails and raises a warning, still leaves that single empty
 * row.
 */
#include "catalogue/sqlquerymodel_units.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QAbstractItemModelTester>
#include <QComboBox>

class TestSqlQueryModelUnits : public QObject
{
    Q_OBJECT

private slots:
    void emptyFirstRowThenTheQueryRows()
    {
        CatalogueFixture c;
        c.fillSample();
        SqlQueryModel_Units model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Selects the farad and the units whose parent it is, ordered by Indx. Column 4 is a
        // literal 0 and column 5 the ID.
        model.setQuery(
            QStringLiteral("SELECT Name, Indx, Parent_ID, Factor, 0, ID FROM Units WHERE Parent_ID = %1 "
                           "OR ID = %1 ORDER BY Indx")
                .arg(c.unitFarad));
        // Three query rows plus the leading empty row. The empty row also means F, with its
        // children, appears from row 1 on.
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.rowCount(model.index(1, 0)), 0);
        // Column 4, the literal 0 of the query, is left out of this check.
        for (int column : {0, 1, 2, 3, 5}) {
            QVERIFY(model.index(0, column).data().isNull());
            QVERIFY(model.index(0, column).data(Qt::EditRole).isNull());
        }
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("F"));
        QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("uF"));
        // Row 2 is the second query row, uF, whose Factor column holds -6.
        QCOMPARE(model.index(2, 3).data().toInt(), -6);
        QCOMPARE(model.index(2, 5).data().toInt(), c.unitMicroFarad);
        QCOMPARE(model.index(3, 1).data().toInt(), 5); // every column is shifted alike
        QVERIFY(!model.index(4, 0).isValid());

        // A fresh combo selects row 0, so it starts with no unit shown rather than the first real
        // one.
        QComboBox combo;
        combo.setModel(&model);
        QCOMPARE(combo.currentIndex(), 0);
        QCOMPARE(combo.currentText(), QString());
    }

    void noRowsOrAFailedQueryLeaveOnlyTheEmptyRow()
    {
        CatalogueFixture c;
        SqlQueryModel_Units model;
        // This fixture was never filled, so the query finds no rows and only the empty row
        // remains.
        model.setQuery(QStringLiteral("SELECT Name, Indx, Parent_ID, Factor, 0, ID FROM Units"));
        QCOMPARE(model.rowCount(), 1);

        ScriptedPrompts prompts;
        // The failing query must raise exactly this warning, which VERIFY_PROMPTS then checks. The
        // model still keeps its single empty row.
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("SqlQueryModel_Base::setQuery"));
        model.setQuery(QStringLiteral("SELECT nothing FROM nowhere"));
        QCOMPARE(model.rowCount(), 1);
        VERIFY_PROMPTS(prompts);
    }
};

TRELVIK_TEST_MAIN(TestSqlQueryModelUnits)
#include "tst_sqlquerymodel_units.moc"
