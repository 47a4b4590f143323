/*
 * Tests DB_Manipulator::clearDatabase() and the confirmation dialog Dialog_ClearWarning. Clearing
 * must empty the element, parameter, category, location and link tables, keep the reference tables
 * and the Parameters column layout, shrink the file, and leave foreign keys enforced. The failure
 * cases block the deletion with a trigger or by clearing inside an open transaction; they expect a
 * warning and a database dump equal to the one taken before. The dialog test clicks its check box
 * and buttons and reads the dialog result.
 */
#include "app/db_manipulator.h"
#include "app/dialog_clearwarning.h"
#include "app/sqltransaction.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Enough rows that deleting them frees many pages of the file.
void addManyElements(CatalogueFixture &c)
{
    // One transaction around 300 inserts; each 2000-character description adds about 600000 bytes
    // in total, which clearing must give back.
    SqlTransaction transaction;
    const QString description(2000, QLatin1Char('x'));
    for (int i = 0; i < 300; ++i) {
        CatalogueFixture::Element element;
        element.name = "bulk " + QString::number(i);
        element.categoryId = c.catResistors;
        element.locationId = c.locDrawer1;
        element.description = description;
        c.addElement(element);
    }
    QVERIFY(transaction.commit());
}

// The table name is pasted into the SQL, so only fixed names are passed.
int count(CatalogueFixture &c, const QString &table)
{
    return c.scalar("SELECT COUNT(*) FROM " + table).toInt();
}

} // namespace

class TestDbManipulator : public QObject
{
    Q_OBJECT

private slots:
    void clearingKeepsTheReferenceBooks_data()
    {
        QTest::addColumn<bool>("filled");
        QTest::addColumn<bool>("unfinishedStatement");
        QTest::newRow("catalogue") << true << false;
        // A statement a model has not read to its end makes VACUUM fail.
        QTest::newRow("with an unfinished statement") << true << true;
        QTest::newRow("already empty") << false << false;
    }

    void clearingKeepsTheReferenceBooks()
    {
        QFETCH(bool, filled);
        QFETCH(bool, unfinishedStatement);
        CatalogueFixture c;
        c.fillSample();
        if (filled)
            addManyElements(c);
        else
            QVERIFY(c.exec("DELETE FROM elements") && c.exec("DELETE FROM Category") &&
                    c.exec("DELETE FROM Location"));
        // One row each in Column_Names and Files, so keeping these tables is observable.
        QVERIFY(c.exec("INSERT INTO Column_Names (Column_Number, Column_Name) VALUES (1, 'Title')"));
        QVERIFY(c.exec("INSERT INTO Files (File) VALUES ('note.txt')"));
        const QStringList kept = {"Packages",       "Providers",    "Pointers", "Units",
                                  "Units_Pointers", "Column_Names", "Files"};
        QList<int> keptCounts;
        for (const QString &table : kept)
            keptCounts << count(c, table);
        // Compared afterwards to show Parameters is emptied, not rebuilt with other columns.
        const QSqlRecord parameterColumns = c.db().record("Parameters");
        const qint64 sizeBefore = QFileInfo(c.folders().databasePath()).size();

        // The query stays alive across clearDatabase(); after next() it is still mid-result in the
        // second row.
        QSqlQuery unfinished(c.db());
        if (unfinishedStatement) {
            QVERIFY(unfinished.exec("SELECT ID FROM Packages"));
            QVERIFY(unfinished.next());
        }

        ScriptedPrompts prompts;
        QVERIFY(DB_Manipulator().clearDatabase());
        VERIFY_PROMPTS(prompts);

        for (const char *table : {"elements", "Parameters", "Category", "Location", "Category_Pointers",
                                  "Category_Packages", "Category_Providers"})
            QCOMPARE(count(c, table), 0);
        for (int i = 0; i < kept.size(); ++i)
            QCOMPARE(count(c, kept[i]), keptCounts[i]);
        QCOMPARE(c.db().record("Parameters"), parameterColumns);
        const qint64 sizeAfter = QFileInfo(c.folders().databasePath()).size();
        // The roughly 600 KB of bulk descriptions must be released, which leaves the file under a
        // quarter of its size.
        if (filled)
            QVERIFY2(sizeAfter < sizeBefore / 4,
                     qPrintable(QString("%1 -> %2").arg(sizeBefore).arg(sizeAfter)));
        else
            QVERIFY(sizeAfter <= sizeBefore);

        // The connection still enforces the cascades, and a new element can be added at once.
        QCOMPARE(c.scalar("PRAGMA foreign_keys").toInt(), 1);
        CatalogueFixture::Element element;
        element.name = "first again";
        element.categoryId = c.addCategory("New");
        // A new category and element can be added right after clearing.
        QVERIFY(c.addElement(element) > 0);
    }

    // reported is the text the warning must contain: the trigger's message, or a note that a
    // transaction is open.
    void failedClearingChangesNothing_data()
    {
        QTest::addColumn<bool>("insideTransaction");
        QTest::addColumn<QString>("reported");
        // The last deletion fails after the first two succeeded.
        QTest::newRow("deletion aborted") << false << "no deleting locations";
        QTest::newRow("inside a transaction") << true << "within a transaction";
    }

    void failedClearingChangesNothing()
    {
        QFETCH(bool, insideTransaction);
        QFETCH(QString, reported);
        CatalogueFixture c;
        c.fillSample();
        // The trigger aborts every delete from Location, so the last deletion fails after the
        // earlier ones succeeded.
        QVERIFY(c.exec("CREATE TRIGGER keep_locations BEFORE DELETE ON Location "
                       "BEGIN SELECT RAISE(ABORT, 'no deleting locations'); END"));
        const QStringList before = CatalogueFixture::dump();

        // In the "deletion aborted" row the transaction is rolled back at once so clearing runs on
        // its own; otherwise a pending insert keeps it open.
        SqlTransaction outer;
        if (insideTransaction)
            QVERIFY(c.exec("INSERT INTO Category (Name) VALUES ('pending')"));
        else
            outer.rollback();
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, reported);
        QVERIFY(!DB_Manipulator().clearDatabase());
        VERIFY_PROMPTS(prompts);
        // The warning names the method that failed.
        QVERIFY(prompts.messages().first().text.contains("DB_Manipulator::clearDatabase()"));
        // Undoes the pending insert so the dump can be compared with the state before.
        outer.rollback();
        QCOMPARE(CatalogueFixture::dump(), before);
    }

    // The Clear button stays disabled until the box is ticked; cancel rejects and clear accepts.
    void warningDialogClearsOnlyWhenTicked()
    {
        Dialog_ClearWarning dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("Dialog_ClearWarning"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Clear database"));
        auto *box = dialog.findChild<QCheckBox *>("checkBox_clear");
        auto *clear = dialog.findChild<QPushButton *>("pushButton_clear");
        auto *cancel = dialog.findChild<QPushButton *>("pushButton_cancel");
        QVERIFY(box && clear && cancel);
        QVERIFY(!box->isChecked());
        QVERIFY(!clear->isEnabled());

        dialog.show();
        box->click();
        QVERIFY(clear->isEnabled());
        box->click();
        QVERIFY(!clear->isEnabled());
        cancel->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        dialog.show();
        box->click();
        clear->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

TRELVIK_TEST_MAIN(TestDbManipulator)
#include "tst_db_manipulator.moc"
