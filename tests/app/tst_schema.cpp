#include "app/sqltransaction.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/testmain.h"

#include <QSqlError>
#include <QSqlQuery>

// The schema of a new catalogue, as the rest of the program relies on it.
class TestSchema : public QObject
{
    Q_OBJECT

private slots:
    // With NULL in the key, SQLite picks the id. The last check fails if the largest deleted id is
    // handed out again: with first = 7, row 8 is inserted and deleted, and the next row must get
    // 9, not 8.
    void nullIdInsertReturnsTheNewId()
    {
        CatalogueFixture c;
        QVERIFY(c.isOpen());
        QSqlQuery query;
        // These are fifteen positional values, so this statement fails if the elements table gains
        // or loses a column.
        QVERIFY(query.exec("INSERT INTO [elements] VALUES "
                           "(NULL,'a','m',NULL,'d',NULL,NULL,1,0.5,1.5,NULL,'',NULL,NULL,NULL)"));
        const int first = query.lastInsertId().toInt();
        QVERIFY(query.exec("INSERT INTO [elements] VALUES "
                           "(NULL,'b','m',NULL,'d',NULL,NULL,1,0.5,1.5,NULL,'',NULL,NULL,NULL)"));
        QCOMPARE(query.lastInsertId().toInt(), first + 1);
        QVERIFY(query.exec("DELETE FROM elements WHERE ID = " + QString::number(first + 1)));
        // Naming only Name requires every other column to accept NULL or a default.
        QVERIFY(query.exec("INSERT INTO [elements] (Name) VALUES ('c')"));
        QCOMPARE(query.lastInsertId().toInt(), first + 2); // never reused
    }

    // With numeric affinity, "0805" would be stored as 805 and "1e3" as 1000.0. Reading back the
    // exact strings, and typeof 'text', shows these columns keep them as typed.
    void textColumnsKeepWhatWasTyped()
    {
        CatalogueFixture c;
        QSqlQuery query;
        QVERIFY(query.prepare("INSERT INTO elements (Name, Marking, Note) VALUES (?, ?, ?)"));
        query.addBindValue(QStringLiteral("1e3"));
        query.addBindValue(QStringLiteral("0805"));
        query.addBindValue(QStringLiteral("007"));
        QVERIFY(query.exec());
        QVERIFY(query.exec("SELECT Name, Marking, Note, typeof(Marking) FROM elements"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("1e3"));
        QCOMPARE(query.value(1).toString(), QStringLiteral("0805"));
        QCOMPARE(query.value(2).toString(), QStringLiteral("007"));
        QCOMPARE(query.value(3).toString(), QStringLiteral("text"));
    }

    void cascadesWithForeignKeysOn()
    {
        CatalogueFixture c;
        c.fillSample();
        const int element = c.elements.first();
        QVERIFY(c.exec("INSERT INTO Files (File) VALUES ('note.txt')"));
        // ID 1 assumes the sample leaves Files empty, so the row just inserted got the first id.
        QVERIFY(c.exec("UPDATE elements SET Note_FileID = 1 WHERE ID = ?", {element}));

        // Emptying Files must leave the element's Note_FileID as NULL, not a dangling id.
        QVERIFY(c.exec("DELETE FROM Files"));
        QVERIFY(c.scalar("SELECT Note_FileID FROM elements WHERE ID = ?", {element}).isNull());

        QVERIFY(c.exec("DELETE FROM elements WHERE ID = ?", {element}));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Parameters WHERE Element_ID = ?", {element}).toInt(), 0);

        QVERIFY(c.exec("DELETE FROM Category WHERE ID = ?", {c.catSmdResistors}));
        for (const char *table : {"Category_Pointers", "Category_Packages", "Category_Providers"})
            QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Category_ID = ?")
                                  .arg(QLatin1String(table)),
                              {c.catSmdResistors})
                         .toInt(),
                     0);

        QVERIFY(c.exec("DELETE FROM Units WHERE ID = ?", {c.unitKiloOhm}));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Units_Pointers WHERE Unit_ID = ?", {c.unitKiloOhm}).toInt(),
                 0);

        QVERIFY(c.exec("DELETE FROM Pointers WHERE ID = ?", {c.parCapacitance}));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Category_Pointers WHERE Pointer_ID = ?", {c.parCapacitance})
                     .toInt(),
                 0);
        QCOMPARE(
            c.scalar("SELECT COUNT(*) FROM Units_Pointers WHERE Pointer_ID = ?", {c.parCapacitance}).toInt(),
            0);
    }

    void linksStayWithForeignKeysOff()
    {
        CatalogueFixture c;
        c.fillSample();
        QVERIFY(c.exec("PRAGMA foreign_keys = OFF"));
        QVERIFY(c.exec("DELETE FROM Category WHERE ID = ?", {c.catCapacitors}));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Category_Pointers WHERE Category_ID = ?", {c.catCapacitors})
                     .toInt(),
                 2);
    }

    // After the highest link id is deleted, a new link must get a larger id than the deleted one.
    // For example, with a maximum of 12 removed, the new row gets 13 or more, never 12 again.
    void newLinkBecomesTheLastColumn()
    {
        CatalogueFixture c;
        c.fillSample();
        const int before = c.scalar("SELECT MAX(ID) FROM Category_Pointers").toInt();
        QVERIFY(c.exec("DELETE FROM Category_Pointers WHERE ID = ?", {before}));
        c.linkCategoryParameter(c.catCapacitors, c.parPower);
        QVERIFY(c.scalar("SELECT MAX(ID) FROM Category_Pointers").toInt() > before);
    }

    void parametersAreIndexedByElement()
    {
        CatalogueFixture c;
        QSqlQuery query;
        // Element_ID = 5 need not exist, because the plan depends only on the schema. The plan's
        // rows carry their detail text in column 3, which must name the index; otherwise deleting
        // an element's parameters scans the whole table.
        QVERIFY(query.exec("EXPLAIN QUERY PLAN DELETE FROM Parameters WHERE Element_ID = 5"));
        QString plan;
        while (query.next())
            plan += query.value(3).toString();
        QVERIFY2(plan.contains("Parameters_Element_ID"), qPrintable(plan));
    }

    // The inner guard ends without a commit and undoes only 'dropped'. The outer commit keeps
    // 'kept', and the abandoned guard undoes 'dropped too', leaving one row.
    void transactionRollsBackUnlessCommitted()
    {
        CatalogueFixture c;
        {
            SqlTransaction outer;
            QVERIFY(outer.isActive());
            QVERIFY(c.exec("INSERT INTO Category (Name) VALUES ('kept')"));
            {
                SqlTransaction inner;
                QVERIFY(c.exec("INSERT INTO Category (Name) VALUES ('dropped')"));
            }
            QVERIFY(outer.commit());
        }
        {
            SqlTransaction abandoned;
            QVERIFY(c.exec("INSERT INTO Category (Name) VALUES ('dropped too')"));
        }
        QCOMPARE(c.column("SELECT Name FROM Category"), QVariantList{QStringLiteral("kept")});
    }

    // A reader in the middle of a statement keeps a writer from committing.
    // The commit can be tried again once the reader has finished, or given
    // up; either way no transaction stays open.
    void aBusyCommitKeepsTheChanges_data()
    {
        QTest::addColumn<bool>("triedAgain");
        QTest::newRow("committed once the reader has finished") << true;
        QTest::newRow("given up") << false;
    }
    void aBusyCommitKeepsTheChanges()
    {
        QFETCH(bool, triedAgain);
        CatalogueFixture c;
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        reader.setDatabaseName(c.folders().databasePath());
        QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        // A 10 ms busy timeout makes the refused commit return almost at once instead of waiting.
        writer.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10"));
        writer.setDatabaseName(c.folders().databasePath());
        QVERIFY(reader.open() && writer.open());
        {
            QSqlQuery(writer).exec(QStringLiteral("INSERT INTO Category (Name) VALUES ('a'), ('b')"));
            QSqlQuery reading(reader);
            // Two rows are there, so after one next() the SELECT is still in progress and keeps
            // its read lock on the file.
            QVERIFY(reading.exec(QStringLiteral("SELECT Name FROM Category")) && reading.next());

            SqlTransaction transaction(writer);
            QVERIFY(QSqlQuery(writer).exec(QStringLiteral("INSERT INTO Category (Name) VALUES ('waited')")));
            // The insert went through; only the commit is refused, and the guard stays active with
            // the change pending.
            QVERIFY(!transaction.commit());
            QVERIFY(transaction.isBusy());
            QVERIFY(transaction.isActive());
            QVERIFY(transaction.lastError().isValid());
            reading.finish();
            if (triedAgain)
                QVERIFY2(transaction.commit(), qPrintable(transaction.lastError().text()));
            else
                transaction.rollback();
            QVERIFY(!transaction.isBusy());
            // A new transaction can begin: none stayed open.
            QSqlQuery begin(writer);
            QVERIFY2(begin.exec(QStringLiteral("BEGIN")), qPrintable(begin.lastError().text()));
            QVERIFY(begin.exec(QStringLiteral("ROLLBACK")));
        }
        // The fixture's own connection sees only committed rows: 1 after the retry, 0 after giving
        // up.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Category WHERE Name = 'waited'")).toInt(),
                 triedAgain ? 1 : 0);
        reader.close();
        writer.close();
        // All handles must be gone before removeDatabase, or Qt warns that the connection is still
        // in use.
        reader = writer = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("reader"));
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    }

    // A full disk makes SQLite undo the whole transaction by itself. No guard
    // may then go on as if it held one: a savepoint opened now would begin a
    // transaction of its own, and a statement would commit at once.
    void aTransactionUndoneBySqliteIsNotContinued()
    {
        CatalogueFixture c;
        // Capping the file at its current page count makes any insert that needs a new page fail
        // with a full-disk error.
        QVERIFY(c.exec(QStringLiteral("PRAGMA max_page_count = %1")
                           .arg(c.scalar(QStringLiteral("PRAGMA page_count")).toInt())));
        {
            SqlTransaction outer;
            QVERIFY(outer.isActive());
            QVERIFY(c.exec(QStringLiteral("INSERT INTO Category (Name) VALUES ('first')")));
            QSqlQuery large;
            large.prepare(QStringLiteral("INSERT INTO Category (Name) VALUES (?)"));
            // 20000 characters cannot fit in the pages already there.
            large.addBindValue(QString(20000, QLatin1Char('x')));
            QVERIFY(!large.exec());
            // Masking with 0xff reduces an extended result code to its primary code.
            QCOMPARE(large.lastError().nativeErrorCode().toInt() & 0xff, 13); // SQLITE_FULL
            // SQLite has undone 'first' as well, which is why the count below is 0.
            QVERIFY(outer.isLost());
            QVERIFY(!outer.isActive());
            {
                SqlTransaction inner;
                // A guard opened after the loss starts nothing and reports the loss as its error.
                QVERIFY(!inner.isActive());
                QVERIFY(SqlTransaction::isLostError(inner.lastError()));
                QVERIFY(!inner.commit());
            }
            QVERIFY(!QSqlQuery().exec(QStringLiteral("INSERT INTO Category (Name) VALUES ('stray')")));
            QVERIFY(!outer.commit());
            QVERIFY(SqlTransaction::isLostError(outer.lastError()));
        }
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Category")).toInt(), 0);
        // Once the outermost guard has ended, the next change goes through.
        SqlTransaction next;
        // With the outer guard gone, a new guard begins a real transaction again.
        QVERIFY(next.isActive());
        QVERIFY(c.exec(QStringLiteral("INSERT INTO Category (Name) VALUES ('later')")));
        QVERIFY(next.commit());
        QCOMPARE(c.column(QStringLiteral("SELECT Name FROM Category")),
                 QVariantList{QStringLiteral("later")});
    }
};

TRELVIK_TEST_MAIN(TestSchema)
#include "tst_schema.moc"
