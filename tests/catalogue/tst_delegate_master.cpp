#include "app/decimaltext.h"
#include "app/globalsettings.h"
#include "catalogue/catalogueroles.h"
#include "catalogue/delegate_master.h"
#include "catalogue/doublespinbox_nullable.h"
#include "catalogue/mastermodel.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "catalogue/parametereditor.h"
#include "catalogue/qtooltipper.h"
#include "catalogue/tableview_master.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/localescope.h"
#include "tests/support/numbertyping.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"
#include "trees/treewidget_editable.h"

#include <QComboBox>
#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlRelation>
#include <QStandardItemModel>
#include <QToolTip>
#include <QVBoxLayout>

class TestDelegateMaster : public QObject
{
    Q_OBJECT

private:
    struct Table
    {
        MasterModel model;
        MySortFilterProxyModel proxy;
        TableView_Master view;
        Delegate_Master *delegate = nullptr;
    };

    CatalogueFixture c;
    TreeWidget_Editable locations;

    void build(Table &t, const QVariantList &categories)
    {
        t.model.setLocationTree(&locations);
        for (const auto &[column, table] : {std::pair<int, const char *>{Catalogue::UnitTextColumn, "Units"},
                                            {Catalogue::PackageColumn, "Packages"},
                                            {Catalogue::ProviderColumn, "Providers"}})
            t.model.setRelation(
                column, QSqlRelation(QLatin1String(table), QStringLiteral("ID"), QStringLiteral("Name")));
        QVERIFY(t.model.selectByCategories(categories));
        t.proxy.setSourceModel(&t.model);
        t.view.setModel(&t.proxy);
        t.delegate = new Delegate_Master(&t.view);
        t.delegate->setNameColumn(Catalogue::NameColumn);
        t.delegate->setDatasheetColumn(Catalogue::DatasheetColumn);
        t.delegate->setProviderColumn(Catalogue::ProviderColumn);
        t.delegate->setPackageColumn(Catalogue::PackageColumn);
        t.delegate->setLocationColumn(Catalogue::LocationColumn);
        t.view.setItemDelegate(t.delegate);
        t.view.viewport()->installEventFilter(new QToolTipper(&t.view));
        t.view.resize(1200, 400);
        t.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.view));
    }

    int viewRow(Table &t, int elementId)
    {
        return t.proxy.mapFromSource(t.model.index(t.model.rowOfId(elementId), 0)).row();
    }

    QString toolTipAt(Table &t, int row, int column, int x)
    {
        // A hidden tooltip lingers for a moment: wait until it is gone.
        QToolTip::hideText();
        for (int i = 0; i < 100 && QToolTip::isVisible(); ++i)
            QTest::qWait(20);
        const QRect cell = t.view.visualRect(t.proxy.index(row, column));
        const QPoint local(cell.left() + x, cell.center().y());
        QHelpEvent event(QEvent::ToolTip, local, t.view.viewport()->mapToGlobal(local));
        QApplication::sendEvent(t.view.viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    // The first element's resistance, as the sample stores it unless a test changes it.
    void setResistance(const QVariant &value, const QVariant &unit)
    {
        QVERIFY(c.exec(
            QStringLiteral("UPDATE Parameters SET Parameter_%1 = ?, ParamID_UnitID = ? WHERE Element_ID = ?")
                .arg(c.parResistance),
            {value,
             unit.isNull() ? QVariant()
                           : QVariant(QStringLiteral("p%1=u%2;").arg(c.parResistance).arg(unit.toInt())),
             c.elements[0]}));
    }
    QVariant storedResistance()
    {
        return c.scalar(
            QStringLiteral("SELECT Parameter_%1 FROM Parameters WHERE Element_ID = ?").arg(c.parResistance),
            {c.elements[0]});
    }
    QString storedUnits()
    {
        return c.scalar("SELECT ParamID_UnitID FROM Parameters WHERE Element_ID = ?", {c.elements[0]})
            .toString();
    }

    // Opens the editor of the first element's resistance, as a double-click does.
    DoubleSpinBox_Nullable *editResistance(Table &t)
    {
        const QModelIndex cell = t.proxy.index(viewRow(t, c.elements[0]), Catalogue::FirstParameterColumn);
        t.view.setCurrentIndex(cell);
        t.view.edit(cell);
        auto *editor = t.view.findChild<ParameterEditor *>();
        return editor ? editor->findChild<DoubleSpinBox_Nullable *>() : nullptr;
    }

    // Puts the table into a window beside another widget, to which the focus
    // can move, and returns that widget.
    QWidget *placeInWindow(QWidget &window, Table &t)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(&t.view);
        auto *other = new QLineEdit(&window);
        layout->addWidget(other);
        window.show();
        [&] { QVERIFY(QTest::qWaitForWindowActive(&window)); }();
        return other;
    }

    // Types into the first element's resistance in place of its value and
    // ends the edit: "focus" moves the focus to the other widget, "return"
    // and "escape" press the key. Returns when the editor has closed.
    void typeIntoResistance(Table &t, QWidget *other, const QString &typed, const QString &ending)
    {
        DoubleSpinBox_Nullable *field = editResistance(t);
        QVERIFY(field);
        QTRY_VERIFY(field->hasFocus());
        field->selectAll();
        QTest::keyClicks(field, typed);
        if (ending == QLatin1String("focus"))
            QTest::mouseClick(other, Qt::LeftButton);
        else
            QTest::keyClick(field, ending == QLatin1String("return") ? Qt::Key_Return : Qt::Key_Escape);
        QTRY_VERIFY(!t.view.findChild<ParameterEditor *>());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(c.isOpen());
        c.fillSample();
        QVERIFY(locations.loadTree(QStringLiteral("Location")));
        GlobalSettings::defaultFolderDatasheet = QStringLiteral("%AppDir%/Datasheet");
        GlobalSettings::defaultFolderPreview = QStringLiteral("%AppDir%/Preview");
        GlobalSettings::defaultFolderImagesPackage = QStringLiteral("%AppDir%/Images_Package");
    }

    void documentButtonClicks_data()
    {
        QTest::addColumn<QString>("datasheets");
        QTest::addColumn<int>("single");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("two names") << "a.pdf;b.pdf" << 0 << QStringList({"a.pdf", "b.pdf"});
        QTest::newRow("one name") << "a.pdf" << 1 << QStringList();
        QTest::newRow("a trailing separator counts") << "a.pdf;" << 0 << QStringList({"a.pdf", ""});
        QTest::newRow("none: no button") << "" << 0 << QStringList();
    }
    void documentButtonClicks()
    {
        QFETCH(QString, datasheets);
        QFETCH(int, single);
        QFETCH(QStringList, list);
        QVERIFY(c.exec("UPDATE elements SET Datasheet = ? WHERE ID = ?",
                       {datasheets.isEmpty() ? QVariant() : QVariant(datasheets), c.elements[0]}));
        Table t;
        build(t, {c.catSmdResistors});
        QSignalSpy one(t.delegate, &Delegate_Master::documentClicked);
        QSignalSpy several(t.delegate, &Delegate_Master::documentListClicked);
        const QRect cell = t.view.visualRect(t.proxy.index(viewRow(t, c.elements[0]), Catalogue::NameColumn));
        QTest::mouseClick(t.view.viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(cell.left() + 8, cell.center().y()));
        QCOMPARE(one.count(), single);
        if (single)
            QCOMPARE(one.first().first().toString(), datasheets);
        QCOMPARE(several.count(), list.isEmpty() ? 0 : 1);
        if (!list.isEmpty())
            QCOMPARE(several.first().first().toStringList(), list);
        // Beyond the button zone nothing is reported.
        QTest::mouseClick(t.view.viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(cell.left() + 40, cell.center().y()));
        QCOMPARE(one.count() + several.count(), single + (list.isEmpty() ? 0 : 1));
    }

    // The mark of an element's datasheets fits its own row: the document
    // pixmap of several datasheets (32 pixels) once spilt into the rows below.
    void documentMarkStaysInItsRow_data()
    {
        QTest::addColumn<QString>("datasheets");
        QTest::newRow("several datasheets") << "a.pdf;b.pdf";
        QTest::newRow("one datasheet") << "a.pdf";
    }
    void documentMarkStaysInItsRow()
    {
        QFETCH(QString, datasheets);
        QCursor::setPos(QPoint(-1000, -1000)); // no button drawn under the cursor
        const auto paintedTable = [&](const QVariant &stored) {
            [&] {
                QVERIFY(c.exec("UPDATE elements SET Datasheet = ? WHERE ID = ?", {stored, c.elements[0]}));
            }();
            Table t;
            build(t, {c.catSmdResistors, c.catThtResistors});
            const QImage image = t.view.viewport()->grab().toImage();
            const QRect cell =
                t.view.visualRect(t.proxy.index(viewRow(t, c.elements[0]), Catalogue::NameColumn));
            return std::make_pair(image, cell);
        };
        const auto [plain, cell] = paintedTable(QVariant());
        const auto [marked, markedCell] = paintedTable(datasheets);
        QCOMPARE(markedCell, cell);
        QCOMPARE(marked.size(), plain.size());
        // Down the name column; the datasheet column shows the names as text.
        QRect changed;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                if (plain.pixel(x, y) != marked.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY(!changed.isEmpty());
        QVERIFY2(cell.contains(changed), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                        .arg(changed.x())
                                                        .arg(changed.y())
                                                        .arg(changed.width())
                                                        .arg(changed.height())));
        QVERIFY(c.exec("UPDATE elements SET Datasheet = NULL WHERE ID = ?", {c.elements[0]}));
    }

    // A single datasheet whose file is missing has no type to show: it is
    // marked like several datasheets, with the document mark; it used to get
    // the disk drive that the icon provider gives for an empty path.
    void aMissingDatasheetIsMarkedAsADocument()
    {
        QCursor::setPos(QPoint(-1000, -1000)); // no button drawn under the cursor
        QVERIFY(c.exec("UPDATE elements SET Datasheet = ? WHERE ID = ?", {"missing.pdf", c.elements[0]}));
        QVERIFY(c.exec("UPDATE elements SET Datasheet = ? WHERE ID = ?", {"a.pdf;b.pdf", c.elements[1]}));
        Table t;
        build(t, {c.catSmdResistors, c.catThtResistors});
        t.view.selectionModel()->clear();
        const QImage image = t.view.viewport()->grab().toImage();
        const auto mark = [&](int element) {
            const QRect cell = t.view.visualRect(t.proxy.index(viewRow(t, element), Catalogue::NameColumn));
            return image.copy(cell.left() + 4, cell.top() + (cell.height() - 16) / 2 + 1, 16, 16);
        };
        QCOMPARE(mark(c.elements[0]), mark(c.elements[1]));
        QVERIFY(c.exec("UPDATE elements SET Datasheet = NULL WHERE ID IN (?, ?)",
                       {c.elements[0], c.elements[1]}));
    }

    void clearingACellStoresNullAndDropsItsUnit()
    {
        Table t;
        build(t, {c.catSmdResistors});
        const int row = viewRow(t, c.elements[0]);
        const QModelIndex cell = t.proxy.index(row, Catalogue::FirstParameterColumn); // resistance, 4.7 kOhm
        t.view.setCurrentIndex(cell);
        t.view.edit(cell);
        auto *editor = t.view.findChild<ParameterEditor *>();
        QVERIFY(editor);
        auto *field = editor->findChild<DoubleSpinBox_Nullable *>();
        QTest::mouseClick(field->findChild<QPushButton *>(), Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(!t.view.findChild<ParameterEditor *>()); // the commit is queued
        QVERIFY(c.scalar(QStringLiteral("SELECT Parameter_%1 FROM Parameters WHERE Element_ID = ?")
                             .arg(c.parResistance),
                         {c.elements[0]})
                    .isNull());
        QCOMPARE(c.scalar("SELECT ParamID_UnitID FROM Parameters WHERE Element_ID = ?", {c.elements[0]})
                     .toString(),
                 QString());
        QVERIFY(!t.model.parameterUnit(t.model.rowOfId(c.elements[0]), Catalogue::FirstParameterColumn)
                     .isValid());
    }

    void anUntouchedEditorWritesNothing()
    {
        QVERIFY(c.exec(QStringLiteral("UPDATE Parameters SET Parameter_%1 = 0.0004 WHERE Element_ID = ?")
                           .arg(c.parPower),
                       {c.elements[1]}));
        Table t;
        build(t, {c.catThtResistors});
        const QModelIndex cell =
            t.proxy.index(viewRow(t, c.elements[1]), Catalogue::FirstParameterColumn + 1);
        t.view.edit(cell);
        auto *editor = t.view.findChild<ParameterEditor *>();
        QVERIFY(editor);
        QTest::keyClick(editor->findChild<DoubleSpinBox_Nullable *>(), Qt::Key_Return);
        QTRY_VERIFY(!t.view.findChild<ParameterEditor *>());
        QCOMPARE(
            c.scalar(
                 QStringLiteral("SELECT Parameter_%1 FROM Parameters WHERE Element_ID = ?").arg(c.parPower),
                 {c.elements[1]})
                .toDouble(),
            0.0004);
    }

    // Each row: how the edit of a parameter cell ends, and the value then stored.
    void anEditorCommitsLikeEveryItemEditor_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<double>("stored");
        // The value field is the editor's focus proxy: its focus loss once
        // never reached the delegate, and the typed value was lost.
        QTest::newRow("focus moves to another widget") << "focus" << 63.0;
        QTest::newRow("Return") << "return" << 63.0;
        QTest::newRow("Escape cancels") << "escape" << 4.7;
    }
    void anEditorCommitsLikeEveryItemEditor()
    {
        QFETCH(QString, ending);
        QFETCH(double, stored);
        setResistance(4.7, c.unitKiloOhm);
        QWidget window; // outlives the table, whose view it holds
        Table t;
        build(t, {c.catSmdResistors});
        QWidget *other = placeInWindow(window, t);
        typeIntoResistance(t, other, QStringLiteral("63"), ending);
        QCOMPARE(storedResistance().toDouble(), stored);
        QCOMPARE(storedUnits(), QStringLiteral("p%1=u%2;").arg(c.parResistance).arg(c.unitKiloOhm));
    }

    void anUntouchedCellKeepsAUnitWithoutValue()
    {
        // An editor on a cell with a unit and no value gives back no value:
        // written, it would drop the unit with it.
        setResistance(QVariant(), c.unitKiloOhm);
        Table t;
        build(t, {c.catSmdResistors});
        DoubleSpinBox_Nullable *field = editResistance(t);
        QVERIFY(field);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(!t.view.findChild<ParameterEditor *>());
        QVERIFY(storedResistance().isNull());
        QCOMPARE(storedUnits(), QStringLiteral("p%1=u%2;").arg(c.parResistance).arg(c.unitKiloOhm));
    }

    // Typed into a parameter cell of a table, ended with Return or by moving
    // the focus to another widget: the cell stores exactly the text typed, or
    // keeps its value while a message says why.
    void typedValuesAreStoredAsTypedOrRefused_data()
    {
        // German too: Qt's own field took "4.7" for the grouped 47 there.
        NumberTyping::addRows({NumberTyping::Parameter},
                              {QStringLiteral("C"), QStringLiteral("ru_RU"), QStringLiteral("de_DE")});
    }
    void typedValuesAreStoredAsTypedOrRefused()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, ending);
        QFETCH(double, stored);
        LocaleScope scope(locale);
        setResistance(4.7, c.unitKiloOhm);
        QWidget window; // outlives the table, whose view it holds
        Table t;
        build(t, {c.catSmdResistors});
        QWidget *other = placeInWindow(window, t);

        const bool refused = NumberTyping::isRefused(stored);
        ScriptedPrompts prompts;
        // The message names the text as the field holds it: a blank is refused as it is typed.
        if (refused)
            prompts.expectMessage(QMessageBox::Warning,
                                  QStringLiteral("\"%1\"").arg(QString(typed).remove(QLatin1Char(' '))));
        typeIntoResistance(t, other, typed, ending);
        QTRY_COMPARE(prompts.pending(), 0); // said once the editor has closed
        VERIFY_PROMPTS(prompts);
        if (refused) {
            // With the range the field takes.
            const QString message = prompts.messages().constFirst().text;
            QVERIFY2(message.contains(DecimalText::show(-999999999999.999)) &&
                         message.contains(DecimalText::show(999999999999.999)),
                     qPrintable(message));
        }
        QCOMPARE(storedResistance().toDouble(), refused ? 4.7 : stored);
        QCOMPARE(storedUnits(), QStringLiteral("p%1=u%2;").arg(c.parResistance).arg(c.unitKiloOhm));
        // Shown with the locale's separator, as the editor showed it.
        const QString shown =
            t.proxy.index(viewRow(t, c.elements[0]), Catalogue::FirstParameterColumn).data().toString();
        QCOMPARE(shown, DecimalText::show(refused ? 4.7 : stored) + QStringLiteral("kOhm"));
    }

    // Values with the noise of binary arithmetic, as conversions of units
    // and imported sheets leave them, once filled the cell with digits and
    // pushed its unit out of sight. Each row: the value, its column (with the
    // unit kOhm for the parameter) and the text shown in the cell and in its
    // tooltip. The stored value stays exact for editing and sorting.
    void noisyValuesAreShownWithFifteenDigits_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("column");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        const int parameter = Catalogue::FirstParameterColumn, price = Catalogue::PriceInputColumn;
        QTest::newRow("220.00000000000003 kOhm") << "C" << parameter << 220.00000000000003 << "220kOhm";
        QTest::newRow("8199.999999999999 kOhm") << "ru_RU" << parameter << 8199.999999999999 << "8200kOhm";
        QTest::newRow("0.30000000000000004 kOhm") << "ru_RU" << parameter << 0.1 + 0.2 << "0,3kOhm";
        QTest::newRow("negative") << "C" << parameter << -(0.1 + 0.2) << "-0.3kOhm";
        QTest::newRow("tiny") << "C" << parameter << 3.0000000000000004e-07 << "3e-07kOhm";
        QTest::newRow("16 digits rounded to 15")
            << "C" << parameter << 123456789012.34567 << "123456789012.346kOhm";
        QTest::newRow("15 digits kept") << "C" << parameter << 0.123456789012345 << "0.123456789012345kOhm";
        QTest::newRow("price 3897.2999999999997") << "ru_RU" << price << 1299.1 * 3 << "3897,3";
    }
    void noisyValuesAreShownWithFifteenDigits()
    {
        QFETCH(QString, locale);
        QFETCH(int, column);
        QFETCH(double, value);
        QFETCH(QString, shown);
        LocaleScope scope(locale);
        if (column == Catalogue::PriceInputColumn)
            QVERIFY(c.exec("UPDATE elements SET Price_Input = ? WHERE ID = ?", {value, c.elements[0]}));
        else
            setResistance(value, c.unitKiloOhm);
        Table t;
        build(t, {c.catSmdResistors});
        const int row = viewRow(t, c.elements[0]);
        const QModelIndex cell = t.proxy.index(row, column);
        QCOMPARE(cell.data().toString(), shown);
        QCOMPARE(cell.data(Qt::EditRole).toDouble(), value);
        // The tooltip of a cell too narrow for its text shows the same.
        t.view.setColumnWidth(column, 12);
        QCOMPARE(toolTipAt(t, row, column, 6), QStringLiteral("<p>%1</p>").arg(shown)); // as plain text
    }

    void mapperWritesNullForTheEmptyEntry()
    {
        Table t;
        build(t, {c.catSmdResistors});
        // The element dialog's mapper hands its package combo to a delegate that
        // sits in no table.
        Delegate_Master mapperDelegate;
        QStandardItemModel packages;
        packages.appendRow(new QStandardItem(QString()));
        packages.appendRow(new QStandardItem(QString::number(c.pkg0805)));
        QComboBox combo;
        combo.setModel(&packages);
        combo.setCurrentIndex(0);
        const QModelIndex index = t.model.index(t.model.rowOfId(c.elements[0]), Catalogue::PackageColumn);
        mapperDelegate.setModelData(&combo, &t.model, index);
        const QVariant written = index.data(Qt::EditRole);
        QVERIFY2(written.isNull(), qPrintable(written.toString()));
    }

    void toolTips()
    {
        const QString packageImage =
            c.folders().programDir() + QStringLiteral("/Images_Package/it's <0805>.png");
        QVERIFY(QDir().mkpath(c.folders().programDir() + QStringLiteral("/Images_Package")));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(packageImage));
        QVERIFY(c.exec("UPDATE Packages SET Image = ? WHERE ID = ?",
                       {QStringLiteral("it's <0805>.png"), c.pkg0805}));
        QVERIFY(c.exec("UPDATE elements SET Preview = 'missing.png', Description = ? WHERE ID = ?",
                       {QStringLiteral("<b>a very long description that cannot fit</b>"), c.elements[0]}));
        Table t;
        build(t, {c.catSmdResistors});
        const int row = viewRow(t, c.elements[0]);

        const QString package = toolTipAt(t, row, Catalogue::PackageColumn, 8);
        QVERIFY2(package.startsWith(QStringLiteral("<img src=")), qPrintable(package));
        QVERIFY(!package.contains(QStringLiteral("<0805>")));
        QVERIFY(toolTipAt(t, row, Catalogue::NameColumn, 30).isEmpty()); // the preview file is missing

        t.view.setColumnWidth(Catalogue::DescriptionColumn, 40);
        const QString text = toolTipAt(t, row, Catalogue::DescriptionColumn, 20);
        QVERIFY2(text.contains(QStringLiteral("&lt;b&gt;")), qPrintable(text));
        t.view.setColumnWidth(Catalogue::DescriptionColumn, 900);
        QVERIFY(toolTipAt(t, row, Catalogue::DescriptionColumn, 20).isEmpty());
    }
};

TRELVIK_TEST_MAIN(TestDelegateMaster)
#include "tst_delegate_master.moc"
