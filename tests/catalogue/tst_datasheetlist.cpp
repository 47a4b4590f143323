/*
 * Tests the datasheet list of the element dialog: a StandardItemModel_Movable watched by
 * QAbstractItemModelTester, shown in a ListView_Datasheet whose StyledItemDelegate_DatasheetList
 * draws a remove button on the hovered entry. init builds a fresh model with "a.pdf", "b.pdf" and
 * "c.pdf" and a shown view before each test, and cleanup destroys them, so no test sees another's
 * drops or removals. The tests drive the view with synthetic drag, mouse and leave events and
 * check the model's rows or grabbed pixels. The last test checks that LineEditIcon's clip moves
 * the text margin.
 */
#include "catalogue/lineediticon.h"
#include "catalogue/listview_datasheet.h"
#include "catalogue/standarditemmodel_movable.h"
#include "catalogue/styleditemdelegate_datasheetlist.h"
#include "tests/support/testmain.h"

#include <QAbstractItemModelTester>
#include <QMimeData>

namespace {

// Top-level texts in row order; children are not listed.
QStringList texts(const QStandardItemModel &model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.item(row)->text();
    return result;
}

} // namespace

// The datasheet list of the element dialog: its model, view and delegate.
class TestDatasheetList : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        model = new StandardItemModel_Movable;
        // QtTest mode makes any inconsistent model signal fail the running test.
        tester = new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (const char *name : {"a.pdf", "b.pdf", "c.pdf"})
            model->appendRow(new QStandardItem(QString::fromLatin1(name)));
        view = new ListView_Datasheet;
        view->setModel(model);
        view->setItemDelegate(new StyledItemDelegate_DatasheetList(view));
        view->resize(240, 120);
        view->show();
        // Until the window is exposed, visualRect and grabs do not match the laid-out rows.
        QVERIFY(QTest::qWaitForWindowExposed(view));
    }

    void cleanup()
    {
        // The view goes first, as it still uses the model; the tester goes before the model it
        // watches. The delegate is a child of the view and goes with it.
        delete view;
        delete tester;
        delete model;
    }

    void droppingOntoAnEntryInsertsBesideIt()
    {
        // The drop half of a drag of "a.pdf" onto the middle of "c.pdf": the
        // entry must land next to it, neither replacing it nor becoming its child.
        // Without a running drag the events have no source, which an internal
        // move refuses; the list is opened to outside drops for this test alone.
        view->setDragDropMode(QAbstractItemView::DragDrop);
        // mimeData hands ownership to the caller; the unique_ptr frees it after the three events.
        std::unique_ptr<QMimeData> data(model->mimeData({model->index(0, 0)}));
        const QPoint target = view->visualRect(model->index(2, 0)).center();
        QDragEnterEvent enter(target, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(target, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        // An accepted move means the view will take the drop at that point.
        QVERIFY(move.isAccepted());
        QDropEvent drop(target, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &drop);

        // The drag then removes the original entry.
        model->removeRow(0);
        const QStringList order = texts(*model);
        // A drop on the middle of "c.pdf" may land on either side of it, so both orders pass; only
        // nesting or replacement fails.
        QVERIFY2(order == QStringList({"b.pdf", "a.pdf", "c.pdf"}) ||
                     order == QStringList({"b.pdf", "c.pdf", "a.pdf"}),
                 qPrintable(order.join(QLatin1Char(';'))));
        for (int row = 0; row < model->rowCount(); ++row)
            QVERIFY(!model->item(row)->hasChildren());
    }

    void releaseOnTheRemoveButtonRemovesTheEntry_data()
    {
        QTest::addColumn<int>("fromRightEdge");
        QTest::addColumn<QStringList>("remaining");
        const QStringList all{"a.pdf", "b.pdf", "c.pdf"};
        // The point is entry.right() - fromRightEdge, so buttonWidth lands on the button's
        // leftmost pixel and buttonWidth + 1 lands one pixel outside it.
        QTest::newRow("button's left edge")
            << StyledItemDelegate_DatasheetList::buttonWidth << QStringList{"a.pdf", "c.pdf"};
        QTest::newRow("inside the button") << 5 << QStringList{"a.pdf", "c.pdf"};
        QTest::newRow("just left of it") << StyledItemDelegate_DatasheetList::buttonWidth + 1 << all;
        QTest::newRow("on the name") << 150 << all;
    }

    void releaseOnTheRemoveButtonRemovesTheEntry()
    {
        QFETCH(int, fromRightEdge);
        QFETCH(QStringList, remaining);
        // Row 1 is "b.pdf", so a hit on its button leaves "a.pdf" and "c.pdf".
        const QRect entry = view->visualRect(model->index(1, 0));
        const QPoint at(entry.right() - fromRightEdge, entry.center().y());
        // The move comes first so that the hover state, on which the button's drawing depends, is
        // set before the click.
        QTest::mouseMove(view->viewport(), at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(texts(*model), remaining);
        if (remaining.size() == 3)
            QCOMPARE(view->currentIndex().row(), 1); // a click elsewhere only selects
    }

    void removeButtonFollowsTheMouse()
    {
        const QRect entry = view->visualRect(model->index(1, 0));
        const QRect button(entry.right() - 18, entry.top(), 18, entry.height());
        // In a list 120 pixels high, two pixels above the bottom lies below all three entries,
        // where no button is drawn.
        QTest::mouseMove(view->viewport(), QPoint(5, view->viewport()->height() - 2)); // below the entries
        const QImage plain = view->viewport()->grab(button).toImage();
        QTest::mouseMove(view->viewport(), entry.center());
        // Repainting after hover is queued, so the grab is retried until it differs.
        QTRY_VERIFY(view->viewport()->grab(button).toImage() != plain);
        // Leaving the list takes the button away again.
        QEvent leave(QEvent::Leave);
        QTest::mouseMove(view->viewport(), QPoint(5, view->viewport()->height() - 2));
        // The mouse is moved off the entries before the leave event, so no later move brings the
        // button back.
        QApplication::sendEvent(view, &leave);
        QTRY_COMPARE(view->viewport()->grab(button).toImage(), plain);
    }

    void noteFieldShowsItsClipLeftOfTheText()
    {
        LineEditIcon edit;
        edit.resize(200, 24);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        // The 18 by 18 area at x 2 is where the clip appears once shown.
        const QImage before = edit.grab(QRect(2, 3, 18, 18)).toImage();
        QCOMPARE(edit.textMargins().left(), 0);
        edit.showIcon();
        QVERIFY(edit.isIconShown());
        // The left margin of 20 is the clip's 18 pixels plus its 2-pixel offset, so the text
        // starts right after it.
        QCOMPARE(edit.textMargins(), QMargins(20, 1, 1, 1));
        QVERIFY(edit.grab(QRect(2, 3, 18, 18)).toImage() != before);
    }

private:
    // Raw pointers, created in init and deleted in cleanup for each test.
    StandardItemModel_Movable *model = nullptr;
    QAbstractItemModelTester *tester = nullptr;
    ListView_Datasheet *view = nullptr;
};

TRELVIK_TEST_MAIN(TestDatasheetList)
#include "tst_datasheetlist.moc"
