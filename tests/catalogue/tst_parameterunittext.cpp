#include "catalogue/parameterunittext.h"
#include "tests/support/testmain.h"

class TestParameterUnitText : public QObject
{
    Q_OBJECT

private slots:
    // Each row applies one change to the text the row before produced, so a
    // sequence of rows is the life of one element's unit text.
    void withUnit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("parameter");
        QTest::addColumn<QVariant>("unit");
        QTest::addColumn<QString>("expected");

        // Each entry is p, the parameter ID, =u, the unit ID and a semicolon.
        QTest::newRow("first unit on an empty text") << QString() << 3 << QVariant(12) << "p3=u12;";
        // A new parameter's entry goes at the end.
        QTest::newRow("a second parameter is appended") << "p3=u12;" << 7 << QVariant(5) << "p3=u12;p7=u5;";
        // Replacing a unit keeps the entry where it was.
        QTest::newRow("a changed unit stays in place")
            << "p3=u12;p7=u5;" << 3 << QVariant(9) << "p3=u9;p7=u5;";
        QTest::newRow("no unit removes the entry") << "p3=u9;p7=u5;" << 3 << QVariant() << "p7=u5;";
        // A SQL NULL arrives as a valid but null variant; it must mean "no unit".
        QTest::newRow("a null unit removes the entry")
            << "p7=u5;" << 7 << QVariant(QVariant::Int) << QString();
        // 3 is appended after p13, so p13 was not taken for p3.
        QTest::newRow("parameter 13 is not parameter 3") << "p13=u5;" << 3 << QVariant(9) << "p13=u5;p3=u9;";
        // Removing 3 leaves p31 alone.
        QTest::newRow("parameter 31 is not parameter 3") << "p31=u5;" << 3 << QVariant() << "p31=u5;";
        // Removing from a null text leaves it null.
        QTest::newRow("removing what is not there") << QString() << 3 << QVariant() << QString();
    }

    void withUnit()
    {
        QFETCH(QString, text);
        QFETCH(int, parameter);
        QFETCH(QVariant, unit);
        QFETCH(QString, expected);
        const QString result = ParameterUnitText::withUnit(text, parameter, unit);
        QCOMPARE(result, expected);
        // No entry left means no unit at all: stored as NULL, not as an empty text.
        QCOMPARE(result.isNull(), expected.isNull());
    }

    void unitOf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("parameter");
        QTest::addColumn<int>("unit");

        QTest::newRow("second entry") << "p13=u5;p3=u9;" << 3 << 9;
        QTest::newRow("first entry") << "p13=u5;p3=u9;" << 13 << 5;
        // A parameter with no entry, or a null text, yields -1.
        QTest::newRow("absent") << "p13=u5;p3=u9;" << 7 << -1;
        QTest::newRow("null text") << QString() << 3 << -1;
        // The junk, empty-unit and non-numeric entries are passed over until p3=u4 is reached.
        QTest::newRow("malformed entries are skipped") << "junk;p3=u;p3=ux;p3=u4;" << 3 << 4;
        // The final entry is read even without its semicolon.
        QTest::newRow("last entry without its semicolon") << "p7=u5;p3=u8" << 3 << 8;
    }

    void unitOf()
    {
        QFETCH(QString, text);
        QFETCH(int, parameter);
        QFETCH(int, unit);
        QCOMPARE(ParameterUnitText::unitOf(text, parameter), unit);
    }

    void restrictedToKeepsTheOrderOfTheEntriesKept()
    {
        // The set {5, 1} is written out of order, yet the kept entries follow the text's order.
        QCOMPARE(ParameterUnitText::restrictedTo(QStringLiteral("p1=u2;p3=u4;p5=u6;"), {5, 1}),
                 QStringLiteral("p1=u2;p5=u6;"));
        // Keeping nothing yields a null string.
        QVERIFY(ParameterUnitText::restrictedTo(QStringLiteral("p1=u2;"), {3}).isNull());
    }

    void withoutRemovesOnlyTheGivenParameters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("removed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("middle entry") << "p1=u2;p3=u4;p5=u6;" << QList<int>{3} << "p1=u2;p5=u6;";
        // Parameter 1 must not take the entry of parameter 13 with it.
        QTest::newRow("prefix of another ID") << "p13=u2;p1=u4;" << QList<int>{1} << "p13=u2;";
        // Entries not in the p=u form are left as they are.
        QTest::newRow("malformed entries stay") << "junk;p1=u2;p7=x;" << QList<int>{1} << "junk;p7=x;";
        // The trailing entry without a semicolon is still found and removed, and the kept entry
        // keeps its own semicolon.
        QTest::newRow("last entry without ;") << "p1=u2;p3=u4" << QList<int>{3} << "p1=u2;";
        QTest::newRow("everything removed") << "p1=u2;p3=u4;" << QList<int>{1, 3} << QString();
        QTest::newRow("null text") << QString() << QList<int>{1} << QString();
    }
    void withoutRemovesOnlyTheGivenParameters()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, removed);
        QFETCH(QString, expected);
        // The list from the data row is turned into the QSet that without takes.
        const QString result = ParameterUnitText::without(text, QSet<int>(removed.cbegin(), removed.cend()));
        QCOMPARE(result, expected);
        QCOMPARE(result.isNull(), expected.isNull());
    }
};

TRELVIK_TEST_MAIN(TestParameterUnitText)
#include "tst_parameterunittext.moc"
