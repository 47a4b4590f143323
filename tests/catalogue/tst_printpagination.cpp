/*
 * Checks that PrintPagination::groups splits a list of item heights into inclusive index spans,
 * one for each page of the given room. Each data row gives sizes, room and the spans expected, and
 * groups() compares the result directly. The rows cover an empty list, an exact fit, an item
 * larger than the page at the start, middle or end, and a room of zero.
 */
#include "catalogue/printpagination.h"
#include "tests/support/testmain.h"

using PrintPagination::Span;
// Lets QVector<Span> be stored in a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(QVector<Span>)

class TestPrintPagination : public QObject
{
    Q_OBJECT

private slots:
    void groups_data()
    {
        QTest::addColumn<QVector<int>>("sizes");
        QTest::addColumn<int>("room");
        QTest::addColumn<QVector<Span>>("expected");

        QTest::newRow("nothing") << QVector<int>{} << 100 << QVector<Span>{};
        // Spans are inclusive, so {0, 2} holds all three items: 90 of the 100 fit on one page.
        QTest::newRow("all fit") << QVector<int>{30, 30, 30} << 100 << QVector<Span>{{0, 2}};
        // 50 + 50 reaches the room exactly, yet the second item still opens a new span.
        QTest::newRow("exactly full starts a new group") << QVector<int>{50, 50} << 100 << QVector<Span>{{0, 0}, {1, 1}};
        QTest::newRow("two pages") << QVector<int>{40, 40, 40, 40} << 100 << QVector<Span>{{0, 1}, {2, 3}};
        // A first item larger than the page must not leave an empty page before it.
        QTest::newRow("oversized first") << QVector<int>{150, 20} << 100 << QVector<Span>{{0, 0}, {1, 1}};
        // The 20 cannot share a span with the 150, since 20 + 150 exceeds 100, so each item stands
        // alone.
        QTest::newRow("oversized middle") << QVector<int>{20, 150, 20} << 100
                                          << QVector<Span>{{0, 0}, {1, 1}, {2, 2}};
        QTest::newRow("oversized last") << QVector<int>{20, 20, 150} << 100 << QVector<Span>{{0, 1}, {2, 2}};
        // With no room at all, every item still gets a span of its own, and none is dropped.
        QTest::newRow("no room at all") << QVector<int>{10, 10} << 0 << QVector<Span>{{0, 0}, {1, 1}};
    }
    void groups()
    {
        QFETCH(QVector<int>, sizes);
        QFETCH(int, room);
        QFETCH(QVector<Span>, expected);
        QCOMPARE(PrintPagination::groups(sizes, room), expected);
    }
};

TRELVIK_TEST_MAIN(TestPrintPagination)
#include "tst_printpagination.moc"
