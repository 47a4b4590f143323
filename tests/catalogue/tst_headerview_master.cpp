#include "catalogue/catalogueroles.h"
#include "catalogue/filteredit.h"
#include "catalogue/headerview_master.h"
#include "catalogue/mastermodel.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "catalogue/plaintextedit_renamer.h"
#include "catalogue/sqlquerymodel_units.h"
#include "catalogue/tableview_master.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/localescope.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"
#include "trees/treewidget_editable.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlRelation>

// A parameters table as the main window builds it: model, proxy, view and header.
class TestHeaderViewMaster : public QObject
{
    Q_OBJECT

private:
    CatalogueFixture c;
    TreeWidget_Editable locations;
    int category = 0;
    QList<int> parameters;
    int volt = 0, millivolt = 0;

    struct Table
    {
        MasterModel model;
        MySortFilterProxyModel proxy;
        TableView_Master view;
        HeaderView_Master *header = nullptr;
    };

    void build(Table &t)
    {
        t.model.setLocationTree(&locations);
        t.model.setRelation(
            Catalogue::UnitTextColumn,
            QSqlRelation(QStringLiteral("Units"), QStringLiteral("ID"), QStringLiteral("Name")));
        t.model.selectNone();
        t.model.setDefaultHeaders();
        t.proxy.setSourceModel(&t.model);
        t.view.setModel(&t.proxy);
        t.header = new HeaderView_Master(&t.view);
        t.view.setHorizontalHeader(t.header);
        t.header->setModel(&t.proxy);
        QVERIFY(t.model.selectByCategories({category}));
        t.header->generateFilters(t.model.parameterCount());
        t.view.initHeaderList();
        t.view.resize(900, 400);
        t.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.view));
    }

    static QWidget *editorOf(HeaderView_Master *header, int index)
    {
        QList<QWidget *> containers;
        for (QComboBox *combo : header->findChildren<QComboBox *>(QStringLiteral("comboOper")))
            containers << combo->parentWidget();
        std::sort(containers.begin(), containers.end(), [](QWidget *a, QWidget *b) {
            return a->findChild<QComboBox *>()->property("column").toInt() <
                   b->findChild<QComboBox *>()->property("column").toInt();
        });
        return containers.value(index);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(c.isOpen());
        category = c.addCategory(QStringLiteral("Supplies"));
        volt = c.addUnit(QStringLiteral("V"), QVariant(), 0, 1);
        millivolt = c.addUnit(QStringLiteral("mV"), volt, -3, 2);
        for (const char *name : {"Voltage", "Ripple", "Current"}) {
            const int p = c.addParameter(QLatin1String(name));
            c.linkCategoryParameter(category, p);
            parameters << p;
        }
        c.linkParameterUnit(parameters[0], volt);
        c.linkParameterUnit(parameters[0], millivolt);
        for (int i = 0; i < 4; ++i) {
            const int e = c.addElement({QStringLiteral("PSU %1").arg(i), category, QVariant(), i});
            c.setValue(e, parameters[0], 2.0 + i, volt);
        }
        QVERIFY(locations.loadTree(QStringLiteral("Location")));
    }

    void filterEditorsFeedTheProxy()
    {
        Table t;
        build(t);
        QCOMPARE(t.header->filterCount(), 3);
        QSignalSpy sent(t.header, &HeaderView_Master::filterChanged);
        connect(t.header, &HeaderView_Master::filterChanged, &t.proxy, &MySortFilterProxyModel::setFilter);

        QWidget *editor = editorOf(t.header, 0);
        auto *value = editor->findChild<FilterEdit *>();
        auto *operators = editor->findChild<QComboBox *>(QStringLiteral("comboOper"));
        auto *units = editor->findChild<QComboBox *>(QStringLiteral("comboUnits"));
        QCOMPARE(units->count(), 3); // the empty entry, V, mV

        operators->setCurrentIndex(2);   // ">"
        QCOMPARE(t.proxy.rowCount(), 4); // an empty value and no unit is no filter
        value->setText(QStringLiteral("3,5"));
        QTest::keyClick(value, Qt::Key_Return);
        const FILTER_DATA sentFilter = sent.last().at(1).value<FILTER_DATA>();
        QCOMPARE(sent.last().at(0).toInt(), Catalogue::FirstParameterColumn);
        QCOMPARE(sentFilter.condition, 2);
        QCOMPARE(sentFilter.value.toString(), QStringLiteral("3.5"));
        QVERIFY(!sentFilter.unitID.isValid());
        QVERIFY(!sentFilter.factor.isValid());
        QCOMPARE(t.proxy.rowCount(), 2);

        units->setCurrentIndex(2); // mV: 3.5 mV is below every value
        QCOMPARE(sent.last().at(1).value<FILTER_DATA>().factor.toInt(), -3);
        QCOMPARE(t.proxy.rowCount(), 4);
        units->setCurrentIndex(0);
        QVERIFY(!sent.last().at(1).value<FILTER_DATA>().unitID.isValid());
        QCOMPARE(t.proxy.rowCount(), 2);

        QTest::mouseClick(value->findChild<QPushButton *>(), Qt::LeftButton);
        QVERIFY(value->text().isEmpty());
        QCOMPARE(t.proxy.rowCount(), 4);
        QVERIFY(t.proxy.filters().isEmpty());
    }

    // Each row: a locale and a value typed into the filter of the voltages
    // 2, 3, 4 and 5 V with "<"; the rows kept, and whether the field shows
    // the value as valid.
    void typedFilterValuesReadAlikeInEveryLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("valid");
        for (const char *locale : {"C", "ru_RU", "de_DE"}) {
            const auto row = [&](const char *typed, int rows, bool valid) {
                QTest::addRow("%s %s", locale, typed) << locale << typed << rows << valid;
            };
            row("4.7", 3, true);
            row("4,7", 3, true);
            row("2,5e0", 1, true);
            row("-0.5", 0, true);
            row("1e-3", 0, true);
            // Not numbers: once filtered as 0, now marked and filtering nothing.
            row("1 000", 4, false);
            row("100n", 4, false);
        }
    }
    void typedFilterValuesReadAlikeInEveryLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(int, rows);
        QFETCH(bool, valid);
        LocaleScope scope(locale);
        Table t;
        build(t);
        connect(t.header, &HeaderView_Master::filterChanged, &t.proxy, &MySortFilterProxyModel::setFilter);
        QWidget *editor = editorOf(t.header, 0);
        auto *value = editor->findChild<FilterEdit *>();
        editor->findChild<QComboBox *>(QStringLiteral("comboOper"))->setCurrentIndex(4); // "<"

        // A valid filter first: a value that is not a number replaces it, and filters nothing.
        QTest::keyClicks(value, QStringLiteral("3"));
        QTest::keyClick(value, Qt::Key_Return);
        QCOMPARE(t.proxy.rowCount(), 1);
        value->clear();
        QTest::keyClicks(value, typed);
        QTest::keyClick(value, Qt::Key_Return);
        QCOMPARE(t.proxy.rowCount(), rows);
        QCOMPARE(value->isValueValid(), valid);
        QCOMPARE(value->toolTip().isEmpty(), valid);
    }

    void sectionsWithoutParameterGetOnlyTheEmptyUnit()
    {
        Table t;
        build(t);
        ScriptedPrompts prompts; // no error box for a section without a parameter
        SqlQueryModel_Units units;
        t.header->loadUnits(Catalogue::NameColumn, &units);
        QCOMPARE(units.rowCount(), 1);
        VERIFY_PROMPTS(prompts);
    }

    void stripHeightAndEditorsFollowScrolling()
    {
        Table t;
        build(t);
        QHeaderView plain(Qt::Horizontal);
        plain.setStyleSheet(t.header->styleSheet());
        plain.setModel(&t.proxy);
        QWidget *editor = editorOf(t.header, 1);
        QCOMPARE(t.header->sizeHint().height(), plain.sizeHint().height() + 13 + editor->sizeHint().height());
        const int section = Catalogue::FirstParameterColumn + 1;
        QCOMPARE(editor->x(), t.header->sectionViewportPosition(section) - 1);
        t.view.horizontalScrollBar()->setValue(t.view.horizontalScrollBar()->maximum());
        QCOMPARE(editor->x(), t.header->sectionViewportPosition(section) - 1);

        t.header->generateFilters(0);
        QCOMPARE(t.header->sizeHint().height(), plain.sizeHint().height() + 13);
    }

    // The editors sit in the strip at the header's foot. The table asks the
    // header for its size as it lays itself out, and that may run the
    // header's own pending layout first (after a reset or a re-sort), which
    // placed the editors from the size hint Qt was still computing: over
    // the titles, until the tab changed.
    void filterEditorsStayInTheStripAtTheFoot()
    {
        Table t;
        build(t);
        const auto inTheStrip = [&] {
            for (int i = 0; i < t.header->filterCount(); ++i) {
                if (editorOf(t.header, i)->geometry().bottom() != t.header->height() - 3)
                    return false;
            }
            return t.header->filterCount() == 3;
        };
        QVERIFY(inTheStrip());
        // A layout pending as after a model reset, and a new sort mark.
        t.header->setRootIndex(QModelIndex());
        QVERIFY(t.proxy.setHeaderData(Catalogue::FirstParameterColumn, Qt::Horizontal,
                                      QStringLiteral("Voltage \u2191(1)"), Qt::EditRole));
        t.header->sizeHint();
        QVERIFY(inTheStrip());
        QCoreApplication::processEvents();
        QVERIFY(inTheStrip());
    }

    void parameterAndCommonSectionsStayApart()
    {
        Table t;
        build(t);
        QSignalSpy moved(t.header, &HeaderView_Master::parametersSequenceChanged);
        const int p0 = Catalogue::FirstParameterColumn;

        auto drag = [&](int from, int to) {
            QWidget *viewport = t.header->viewport();
            const int y = 5;
            const QPoint start(t.header->sectionViewportPosition(from) + t.header->sectionSize(from) / 2, y);
            // The left quarter of the target: a drop there lands before it.
            const QPoint end(t.header->sectionViewportPosition(to) + t.header->sectionSize(to) / 4, y);
            QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, start);
            QMouseEvent move(QEvent::MouseMove, end, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
            QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, end);
        };
        // Every section in sight, so that the mouse can reach it.
        for (int section = 0; section < t.header->count(); ++section)
            t.header->resizeSection(section, 40);
        drag(p0 + 1, Catalogue::NameColumn);
        QCOMPARE(t.header->visualIndex(p0 + 1), p0 + 1);
        drag(Catalogue::NameColumn, p0);
        QCOMPARE(t.header->visualIndex(Catalogue::NameColumn), int(Catalogue::NameColumn));
        QCOMPARE(moved.count(), 0);

        // The same drag within the parameter sections does move, and says so.
        drag(p0 + 1, p0);
        QCOMPARE(t.header->visualIndex(p0 + 1), p0);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.last().at(0).toInt(), p0 + 1);
        t.header->moveSection(t.header->visualIndex(Catalogue::MarkingColumn), 1);
        QCOMPARE(moved.count(), 1);

        // A resize by the mouse at the border still works: the drag starts on
        // the handle between the last common and the first parameter section.
        const int border = 15;
        const int before = t.header->sectionSize(border);
        QWidget *viewport = t.header->viewport();
        const QPoint handle(t.header->sectionViewportPosition(border) + before - 1, 5);
        QMouseEvent hover(QEvent::MouseMove, handle, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &hover);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, handle);
        QMouseEvent widen(QEvent::MouseMove, handle + QPoint(30, 0), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &widen);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, handle + QPoint(30, 0));
        QCOMPARE(t.header->sectionSize(border), before + 30);
    }

    void renamingStoresTheRightColumn()
    {
        Table t;
        build(t);
        // The menu is asked for over the Marking column; the menu itself may
        // open far from it, near the screen's edge.
        const QPoint over(t.header->sectionViewportPosition(Catalogue::MarkingColumn) + 5, 5);
        emit t.header->customContextMenuRequested(over);
        QMenu menu;
        QAction *rename = menu.addAction(QStringLiteral("Rename column"));
        connect(rename, &QAction::triggered, t.header, &HeaderView_Master::showEditor);
        menu.move(5000, 5000);
        rename->trigger();

        auto *editor = t.header->findChild<PlainTextEdit_Renamer *>();
        QVERIFY(editor);
        QCOMPARE(editor->toPlainText(), QStringLiteral("Marking"));
        editor->setPlainText(QStringLiteral("Part\nmarking"));
        emit editor->lostFocus();
        QCOMPARE(t.model.headerData(Catalogue::MarkingColumn, Qt::Horizontal).toString(),
                 QStringLiteral("Part\nmarking"));
        QCOMPARE(c.scalar("SELECT Column_Name FROM Column_Names WHERE Column_Number = ?",
                          {int(Catalogue::MarkingColumn)})
                     .toString(),
                 QStringLiteral("Part\nmarking"));
        QCOMPARE(t.view.labels().at(Catalogue::MarkingColumn), QStringLiteral("Part\nmarking"));

        emit t.header->customContextMenuRequested(
            QPoint(t.header->sectionViewportPosition(Catalogue::NameColumn) + 5, 5));
        // Escape gives the focus back to the table, which the editor must not
        // take for a commit. Only an editor that has the focus can lose it,
        // so the window is made active first.
        t.view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&t.view));
        rename->trigger();
        const QPointer<PlainTextEdit_Renamer> cancelled =
            t.header->findChildren<PlainTextEdit_Renamer *>().last();
        QTRY_VERIFY(cancelled->hasFocus());
        cancelled->selectAll();
        QTest::keyClicks(cancelled, QStringLiteral("never"));
        QTest::keyClick(cancelled, Qt::Key_Escape);
        QTRY_VERIFY(!cancelled);
        QCOMPARE(QApplication::focusWidget(), &t.view);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Column_Names WHERE Column_Number = ?",
                          {int(Catalogue::NameColumn)})
                     .toInt(),
                 0);
        QCOMPARE(t.model.headerData(Catalogue::NameColumn, Qt::Horizontal).toString(),
                 QStringLiteral("Name"));
        QVERIFY(c.exec("DELETE FROM Column_Names"));
        t.model.resetColumnName(Catalogue::MarkingColumn);
    }

    void hiddenSectionsSurviveAReload()
    {
        Table t;
        build(t);
        t.header->hideSectionListed(Catalogue::DescriptionColumn);
        QVERIFY(t.model.selectByCategories({category}));
        t.header->hideListedSections();
        QVERIFY(t.header->isSectionHidden(Catalogue::DescriptionColumn));
        QVERIFY(!t.header->visibleSections().contains(Catalogue::DescriptionColumn));
        t.header->setVisibleSections({2, 3});
        QVERIFY(t.header->isSectionHidden(Catalogue::QuantityColumn));
        QVERIFY(!t.header->isSectionHidden(Catalogue::FirstParameterColumn));
        QCOMPARE(t.header->visibleSections(), QList<int>({2, 3}));
    }
};

TRELVIK_TEST_MAIN(TestHeaderViewMaster)
#include "tst_headerview_master.moc"
