// Changing the elements model: parameter values and units written at once,
// element fields on submit, new and cloned elements, column order and titles.

#include "tests/catalogue/mastermodeltesting.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QAbstractItemModelTester>
#include <QDataWidgetMapper>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QSqlQuery>

using namespace Catalogue;

// Qt Test class whose slots run as test functions; init and cleanup wrap each one, so every
// function starts from a new catalogue holding one category, one parameter linked to it and one
// element with quantity 10.
class TestMasterModelEditing : public QObject
{
    Q_OBJECT

private:
    // Owned fixture database, built again in init and destroyed in cleanup, so no rows, triggers
    // or saved titles carry over from one test function to the next.
    std::unique_ptr<CatalogueFixture> catalogue;
    // IDs handed back by the fixture in init; tests compare them with database rows and with the
    // model's ID column, and one test relies on the first parameter getting ID 1.
    int category = 0;
    int resistance = 0;
    int element = 0;

    // Runs a query that returns one value and binds id to its single placeholder; the three
    // helpers below share it.
    QVariant stored(const QString &statement, const QVariant &id)
    {
        return catalogue->scalar(statement, {id});
    }
    QVariant quantityOf(const QVariant &id)
    {
        return stored(QStringLiteral("SELECT Quantity FROM elements WHERE ID = ?"), id);
    }
    QVariant unitTextOf(const QVariant &id)
    {
        return stored(QStringLiteral("SELECT ParamID_UnitID FROM Parameters WHERE Element_ID = ?"), id);
    }

    // Selects only the fixture's category, so the loaded rows are the elements of that category; a
    // failed selection is reported as a test failure and the model is still returned.
    std::unique_ptr<MasterModel> loadedModel()
    {
        auto model = makeMasterModel();
        if (!model->selectByCategories({category}))
            QTest::qFail("cannot load the category", __FILE__, __LINE__);
        return model;
    }

private slots:
    // The category and the parameter must exist before they are linked, and the link before the
    // element is added, so the loaded model has one parameter column for R.
    void init()
    {
        resetCatalogueSettings();
        catalogue = std::make_unique<CatalogueFixture>();
        QVERIFY(catalogue->isOpen());
        category = catalogue->addCategory(QStringLiteral("Resistors"));
        resistance = catalogue->addParameter(QStringLiteral("R"));
        catalogue->linkCategoryParameter(category, resistance);
        element = catalogue->addElement({QStringLiteral("R1"), category, QVariant(), 10});
    }

    void cleanup() { catalogue.reset(); }

    // The unit entries keep their order: a new one is appended, a changed one
    // replaced in place, a removed one dropped; each step is in the database.
    void unitTextFollowsEveryUnitChange()
    {
        // With R at ID 1, the twelve parameters added next get IDs 2 to 13, so the unit entries
        // can be written with known IDs, including a two-digit one.
        QCOMPARE(resistance, 1);
        for (int id = 2; id <= 13; ++id)
            QCOMPARE(catalogue->addParameter(QStringLiteral("P%1").arg(id)), id);
        // Only 3, 7 and 13 are linked; mid(1) skips R's field, which stays first, so the parameter
        // columns read R, 3, 7, 13.
        for (int id : {3, 7, 13})
            catalogue->linkCategoryParameter(category, id);
        auto model = loadedModel();
        QCOMPARE(parameterFields(*model).mid(1),
                 QStringList({QStringLiteral("Parameter_3"), QStringLiteral("Parameter_7"),
                              QStringLiteral("Parameter_13")}));
        // Parameter 3 is the second parameter column, one past R.
        const int column3 = FirstParameterColumn + 1;
        const QModelIndex row = model->index(0, 0);

        // Each step sets one unit and gives the full text expected afterwards. For example,
        // setting parameter 3 to unit 9 when the text is "p3=u12;p7=u5;" gives "p3=u9;p7=u5;": the
        // entry keeps its place. A null unit, plain or typed, removes the entry.
        const struct
        {
            int parameter;
            QVariant unit;
            QString text;
        } steps[] = {
            {3, 12, QStringLiteral("p3=u12;")},
            {7, 5, QStringLiteral("p3=u12;p7=u5;")},
            {3, 9, QStringLiteral("p3=u9;p7=u5;")},
            {13, 4, QStringLiteral("p3=u9;p7=u5;p13=u4;")},
            {3, QVariant(), QStringLiteral("p7=u5;p13=u4;")},
            {7, QVariant(QVariant::Int), QStringLiteral("p13=u4;")},
            {13, QVariant(), QString()},
        };
        for (const auto &step : steps) {
            // The column argument stays FirstParameterColumn in every step; the expected texts
            // show that step.parameter alone picks the entry that changes.
            QVERIFY(model->setParameterUnit(FirstParameterColumn, row, step.parameter, step.unit));
            QCOMPARE(unitTextOf(element).toString(), step.text);
            // The last entry gone, the text is NULL: no value has a unit.
            QCOMPARE(unitTextOf(element).isNull(), step.text.isNull());
            // The model's own unit text column must match the database at once, with no reload
            // between steps.
            QCOMPARE(model->data(model->index(0, UnitTextColumn)).toString(), step.text);
            // Only parameter 3 is checked through parameterUnit; after a null unit it must read
            // back as an invalid QVariant, whichever kind of null was passed.
            if (step.parameter == 3)
                QCOMPARE(model->parameterUnit(0, column3), step.unit.isNull() ? QVariant() : step.unit);
        }
    }

    // Neither call is followed by submit: the value and its unit reach the Parameters row as soon
    // as each call returns. The tester checks that the model's signals stay consistent.
    void aParameterValueIsWrittenAtOnce()
    {
        const int kilo = catalogue->addUnit(QStringLiteral("k"));
        auto model = loadedModel();
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QModelIndex cell = model->index(0, FirstParameterColumn);
        QSignalSpy changes(model.get(), &QAbstractItemModel::dataChanged);
        QVERIFY(model->setData(cell, 2.2));
        QVERIFY(model->setParameterUnit(cell.column(), cell, resistance, kilo));
        QCOMPARE(
            stored(QStringLiteral("SELECT Parameter_%1 FROM Parameters WHERE Element_ID = ?").arg(resistance),
                   element)
                .toDouble(),
            2.2);
        // The cell's display text joins the stored value 2.2 with the unit name "k".
        QCOMPARE(model->data(cell).toString(), QStringLiteral("2.2k"));
        QVERIFY(!changes.isEmpty());
        // Cleared in the editor: no value, and no unit either.
        QVERIFY(model->setData(cell, QVariant(QVariant::Double)));
        QVERIFY(model->setParameterUnit(cell.column(), cell, resistance, QVariant()));
        QVERIFY(unitTextOf(element).isNull());
        // Without a value the cell has no display data at all, not an empty string.
        QVERIFY(!model->data(cell).isValid());
    }

    // The value 1.5 is stored before the trigger exists; afterwards every update of a Parameters
    // row is aborted, so both writes below must fail.
    void aFailedParameterWriteIsReportedAndChangesNothing()
    {
        catalogue->setValue(element, resistance, 1.5);
        QVERIFY(catalogue->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Parameters "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        auto model = loadedModel();
        const QModelIndex cell = model->index(0, FirstParameterColumn);

        ScriptedPrompts prompts;
        // One warning is expected for each failed call, the unit write included, both under the
        // same title.
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("MasterModel::setData"));
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("MasterModel::setData"));
        QVERIFY(!model->setData(cell, 9.9));
        QVERIFY(!model->setParameterUnit(cell.column(), cell, resistance, 1));
        VERIFY_PROMPTS(prompts);
        // After the failures the model still shows the old value and no unit, matching the
        // unchanged database.
        QCOMPARE(model->data(cell).toString(), QStringLiteral("1.5"));
        QVERIFY(!model->parameterUnit(0, cell.column()).isValid());
        QCOMPARE(
            stored(QStringLiteral("SELECT Parameter_%1 FROM Parameters WHERE Element_ID = ?").arg(resistance),
                   element)
                .toDouble(),
            1.5);
        QVERIFY(unitTextOf(element).isNull());
    }

    // Taking three of the ten in stock writes 7 through a proxy, as a view would. The edit stays
    // pending until submit, and the proxy passes submit on to the model.
    void takingThreeOfTenStoresSeven()
    {
        auto model = loadedModel();
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(model.get());
        QVERIFY(proxy.setData(proxy.index(0, QuantityColumn), 10 - 3));
        // Before submit, the pending value is what the edit role returns.
        QCOMPARE(proxy.data(proxy.index(0, QuantityColumn), Qt::EditRole).toInt(), 7);
        QVERIFY(proxy.submit());
        QCOMPARE(quantityOf(element).toInt(), 7);
        QCOMPARE(model->data(model->index(0, QuantityColumn)).toInt(), 7);
    }

    // Each edits list is flat triples of row, column and value; every row here must make submit
    // fail and write nothing.
    void submitRefusesWhatIsNotOneElementsFields_data()
    {
        QTest::addColumn<QVariantList>("edits"); // row, column, value, ...

        // With nothing pending, submit has nothing to write and reports failure.
        QTest::newRow("nothing cached") << QVariantList();
        // A single value used to be written as the quantity, whatever its column.
        QTest::newRow("a single value that is not the quantity") << QVariantList{0, int(MarkingColumn), 99};
        // Pending values on two rows are not one element's fields.
        QTest::newRow("values of two elements")
            << QVariantList{0, int(QuantityColumn), 1, 1, int(QuantityColumn), 2};
        // Editing the ID is refused even when a proper field is edited along with it.
        QTest::newRow("the ID") << QVariantList{0, int(IdColumn),   77,
                                                0, int(NameColumn), QStringLiteral("x")};
    }

    void submitRefusesWhatIsNotOneElementsFields()
    {
        QFETCH(QVariantList, edits);
        // A second element gives row 1 a target for the two-element case.
        catalogue->addElement({QStringLiteral("R2"), category, QVariant(), 20});
        // Quantity, marking and name are joined into one value per row, so a single comparison
        // shows that none of them changed on any row.
        const QVariantList before =
            catalogue->column(QStringLiteral("SELECT Quantity || Marking || Name FROM elements"));
        auto model = loadedModel();
        // The loop stops when fewer than three items remain; each setData succeeds because it only
        // caches the value until submit.
        for (int i = 0; i + 2 < edits.size(); i += 3)
            QVERIFY(
                model->setData(model->index(edits.at(i).toInt(), edits.at(i + 1).toInt()), edits.at(i + 2)));
        QVERIFY(!model->submit());
        QCOMPARE(catalogue->column(QStringLiteral("SELECT Quantity || Marking || Name FROM elements")),
                 before);
        // Nothing stale is left for the next take or put.
        QCOMPARE(model->data(model->index(0, QuantityColumn), Qt::EditRole).toInt(), 10);
        // The ID column still shows the element's real ID, not the cached 77.
        QCOMPARE(model->data(model->index(0, IdColumn), Qt::EditRole).toInt(), element);
    }

    // The trigger aborts every update of an element row, so the submit fails with a warning titled
    // MasterModel::submit.
    void aFailedSubmitIsReportedAndForgotten()
    {
        QVERIFY(catalogue->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON elements "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        auto model = loadedModel();
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("MasterModel::submit"));
        QVERIFY(model->setData(model->index(0, QuantityColumn), 4));
        QVERIFY(!model->submit());
        VERIFY_PROMPTS(prompts);
        // The pending quantity is dropped, not kept for a retry, and the row carries no foreground
        // colour afterwards.
        QCOMPARE(model->data(model->index(0, QuantityColumn), Qt::EditRole).toInt(), 10);
        QVERIFY(!model->data(model->index(0, NameColumn), Qt::ForegroundRole).isValid());

        // Once the trigger is gone, a new edit on the same model is written, so the failure did
        // not leave the model stuck.
        QVERIFY(catalogue->exec(QStringLiteral("DROP TRIGGER refuse")));
        QVERIFY(model->setData(model->index(0, QuantityColumn), 8));
        QVERIFY(model->submit());
        QCOMPARE(quantityOf(element).toInt(), 8);
    }

    // After revert the pending 1 is gone: the cell shows 10 again and submit finds nothing to
    // write.
    void revertForgetsPendingValues()
    {
        auto model = loadedModel();
        QVERIFY(model->setData(model->index(0, QuantityColumn), 1));
        model->revert();
        QCOMPARE(model->data(model->index(0, QuantityColumn), Qt::EditRole).toInt(), 10);
        QVERIFY(!model->submit());
        QCOMPARE(quantityOf(element).toInt(), 10);
    }

    // A view submits its model whenever its current row moves, and reverts
    // it when an editor is cancelled, also while the element dialog fills
    // the new row: only the dialog's own calls end that row.
    void theNewRowIsEndedOnlyByItsOwnCalls()
    {
        // The tester watches row insertion and removal while the new row is added and dropped.
        auto model = loadedModel();
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(model.get());
        // The new row is appended as row 1, after the one loaded element.
        QVERIFY(model->insertNewRow(model->rowCount()));
        QVERIFY(model->setData(model->index(1, NameColumn), QStringLiteral("New")));
        // The proxy forwards a view's submit and revert to the model; neither may write or drop
        // the new row, which keeps its name and adds no element to the database.
        QVERIFY(!proxy.submit());
        proxy.revert();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->data(model->index(1, NameColumn), Qt::EditRole).toString(), QStringLiteral("New"));
        QCOMPARE(catalogue->scalar(QStringLiteral("SELECT COUNT(*) FROM elements")).toInt(), 1);

        // Only revertNewRow removes the row; after it submitNewRow has nothing to write and
        // returns false.
        model->revertNewRow();
        QCOMPARE(model->rowCount(), 1);
        QVERIFY(!model->submitNewRow());
        QCOMPARE(catalogue->scalar(QStringLiteral("SELECT COUNT(*) FROM elements")).toInt(), 1);

        // Second round: a view's submit between edit and submitNewRow still does not end the row,
        // and submitNewRow then inserts it under the ID from lastInsertId.
        QVERIFY(model->insertNewRow(model->rowCount()));
        QVERIFY(model->setData(model->index(1, NameColumn), QStringLiteral("Kept")));
        QVERIFY(!proxy.submit());
        QVERIFY(model->submitNewRow());
        QCOMPARE(stored(QStringLiteral("SELECT Name FROM elements WHERE ID = ?"), model->lastInsertId())
                     .toString(),
                 QStringLiteral("Kept"));
    }

    // Every field of row 0 is set and written with a single submit. The values list is indexed by
    // column minus one, so it runs from NameColumn to NoteFileColumn in the order of the table's
    // columns.
    void theFormsFieldsAreWrittenTogether()
    {
        const int other = catalogue->addCategory(QStringLiteral("Other"));
        const int package = catalogue->addPackage(QStringLiteral("SO8"));
        const int provider = catalogue->addProvider(QStringLiteral("Shop"));
        const int location = catalogue->addLocation(QStringLiteral("Box"));
        const QVariantList values{QStringLiteral("Name"),
                                  QStringLiteral("Marking"),
                                  package,
                                  QStringLiteral("Text"),
                                  location,
                                  other,
                                  42,
                                  1.5,
                                  2.5,
                                  provider,
                                  QStringLiteral("a.pdf;b.pdf"),
                                  QStringLiteral("p.png"),
                                  QStringLiteral("Note"),
                                  QVariant(QVariant::Int)};
        auto model = loadedModel();
        for (int column = NameColumn; column <= NoteFileColumn; ++column)
            QVERIFY(model->setData(model->index(0, column), values.at(column - 1)));
        QVERIFY(model->submit());

        QSqlQuery row(catalogue->db());
        QVERIFY(row.exec(QStringLiteral("SELECT * FROM elements WHERE ID = %1").arg(element)) && row.next());
        // The model's column numbers are used as positions in SELECT *, so each value is compared
        // as text with what was set, for example 42 with "42" and 1.5 with "1.5".
        for (int column = NameColumn; column < NoteFileColumn; ++column)
            QCOMPARE(row.value(column).toString(), values.at(column - 1).toString());
        QVERIFY(row.value(NoteFileColumn).isNull());
        // Moved to another category, the element leaves the loaded list.
        QCOMPARE(model->rowCount(), 0);
    }

    // With ManualSubmit the mapper writes nothing until submit, and then sets its four fields on
    // row 0 one after another.
    void aFormMapperKeepsEveryFieldItWrites()
    {
        // A widget mapper writes its fields one after another; a change that
        // reported more than its own cell made it reload (and lose) the later ones.
        auto model = loadedModel();
        QDataWidgetMapper mapper;
        mapper.setModel(model.get());
        mapper.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
        QLineEdit name, quantity, price, note;
        mapper.addMapping(&name, NameColumn);
        mapper.addMapping(&quantity, QuantityColumn);
        mapper.addMapping(&price, PriceInputColumn);
        mapper.addMapping(&note, NoteColumn);
        mapper.setCurrentIndex(0);
        name.setText(QStringLiteral("R2"));
        quantity.setText(QStringLiteral("3"));
        price.setText(QStringLiteral("0.25"));
        note.setText(QStringLiteral("kept"));
        // All four fields must arrive, the last one as much as the first.
        QVERIFY(mapper.submit());
        QSqlQuery row(catalogue->db());
        QVERIFY(
            row.exec(QStringLiteral("SELECT Name, Quantity, Price_Input, Note FROM elements WHERE ID = %1")
                         .arg(element)) &&
            row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("R2"));
        QCOMPARE(row.value(1).toInt(), 3);
        QCOMPARE(row.value(2).toDouble(), 0.25);
        QCOMPARE(row.value(3).toString(), QStringLiteral("kept"));
    }

    // A new row gets its fields, is inserted, and must come back with its own Parameters row.
    void insertingCreatesTheElementAndItsParameterRow()
    {
        auto model = loadedModel();
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(model->insertNewRow(model->rowCount()));
        const int pending = model->rowCount() - 1;
        QCOMPARE(pending, 1);
        QVERIFY(model->setData(model->index(pending, NameColumn), QStringLiteral("New")));
        QVERIFY(model->setData(model->index(pending, CategoryColumn), category));
        QVERIFY(model->setData(model->index(pending, QuantityColumn), 3));
        QCOMPARE(model->data(model->index(pending, NameColumn), Qt::EditRole).toString(),
                 QStringLiteral("New"));
        // The pending row returns its name for editing but shows no display text until it is
        // inserted.
        QVERIFY(!model->data(model->index(pending, NameColumn)).isValid());
        QVERIFY(model->submitNewRow());

        const QVariant id = model->lastInsertId();
        QVERIFY(!id.isNull());
        QCOMPARE(stored(QStringLiteral("SELECT Name FROM elements WHERE ID = ?"), id).toString(),
                 QStringLiteral("New"));
        QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM Parameters WHERE Element_ID = ?"), id).toInt(),
                 1);
        // The new element is in the loaded category, so after insertion it stays in the model as a
        // second row, found by its ID.
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->data(model->index(model->rowOfId(id), QuantityColumn)).toInt(), 3);
    }

    // The trigger refuses any new Parameters row, so the element's own insert must be undone too:
    // the elements table keeps its single row.
    void aFailedInsertLeavesNoHalfElement()
    {
        QVERIFY(catalogue->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Parameters "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        auto model = loadedModel();
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("MasterModel::submit"));
        QVERIFY(model->insertNewRow(model->rowCount()));
        QVERIFY(model->setData(model->index(1, NameColumn), QStringLiteral("New")));
        QVERIFY(!model->submitNewRow());
        VERIFY_PROMPTS(prompts);
        // No ID is reported and the pending row is removed from the model.
        QVERIFY(model->lastInsertId().isNull());
        QCOMPARE(catalogue->scalar(QStringLiteral("SELECT COUNT(*) FROM elements")).toInt(), 1);
        QCOMPARE(model->rowCount(), 1);
        // Nothing to clone into.
        QVERIFY(!model->cloneParam(category, category, element));
    }

    // P and U are linked after R, so they load in the order R, P, U. Each move of a header section
    // is passed to updateParametersSequence, which stores the new order.
    void movedParameterColumnsKeepTheirOrder()
    {
        const int power = catalogue->addParameter(QStringLiteral("P"));
        const int voltage = catalogue->addParameter(QStringLiteral("U"));
        catalogue->linkCategoryParameter(category, power);
        catalogue->linkCategoryParameter(category, voltage);
        const auto field = [](int id) { return QStringLiteral("Parameter_%1").arg(id); };

        auto model = loadedModel();
        QHeaderView header(Qt::Horizontal);
        header.setModel(model.get());
        connect(&header, &QHeaderView::sectionMoved, model.get(), &MasterModel::updateParametersSequence);
        ScriptedPrompts prompts;
        // The third parameter column before the first: U, R, P.
        header.moveSection(FirstParameterColumn + 2, FirstParameterColumn);
        // A model loaded afresh reads the stored order, so the move was written at once.
        auto fresh = loadedModel();
        QCOMPARE(parameterFields(*fresh), QStringList({field(voltage), field(resistance), field(power)}));
        // A further move before the next load works from the same loaded links: U, P, R.
        header.moveSection(FirstParameterColumn + 2, FirstParameterColumn + 1);
        QVERIFY(model->selectByCategories({category}));
        QCOMPARE(parameterFields(*model), QStringList({field(voltage), field(power), field(resistance)}));
        VERIFY_PROMPTS(prompts);
    }

    void cloningCopiesValuesAndTheirUnits_data()
    {
        QTest::addColumn<bool>("sameCategory");
        QTest::newRow("within the category") << true;
        QTest::newRow("into another category") << false;
    }

    // Values with units are copied from the fixture's element into a new element, either in the
    // same category or in one that links only R and Power.
    void cloningCopiesValuesAndTheirUnits()
    {
        QFETCH(bool, sameCategory);
        const int ohm = catalogue->addUnit(QStringLiteral("Ohm"));
        // The "k" unit is added with "Ohm" as its base; the element's 4.7 uses "k", and its 5 for
        // Tolerance uses "n".
        const int kilo = catalogue->addUnit(QStringLiteral("k"), ohm, 3);
        const int nano = catalogue->addUnit(QStringLiteral("n"));
        const int tolerance = catalogue->addParameter(QStringLiteral("Tolerance"));
        const int power = catalogue->addParameter(QStringLiteral("Power"));
        catalogue->linkCategoryParameter(category, tolerance);
        const int target = sameCategory ? category : catalogue->addCategory(QStringLiteral("Precise"));
        if (!sameCategory) {
            catalogue->linkCategoryParameter(target, power);
            catalogue->linkCategoryParameter(target, resistance);
        }
        catalogue->setValue(element, resistance, 4.7, kilo);
        catalogue->setValue(element, tolerance, 5, nano);

        auto model = loadedModel();
        QVERIFY(model->insertNewRow(model->rowCount()));
        QVERIFY(model->setData(model->index(1, NameColumn), QStringLiteral("Clone")));
        QVERIFY(model->setData(model->index(1, CategoryColumn), target));
        // The clone is inserted first; cloneParam then copies from the source category's values
        // into the target category for the row given by lastInsertId.
        QVERIFY(model->submitNewRow());
        QVERIFY(model->cloneParam(category, target, element));

        const QVariant clone = model->lastInsertId();
        const auto valueOf = [&](int parameter) {
            return stored(
                QStringLiteral("SELECT Parameter_%1 FROM Parameters WHERE Element_ID = ?").arg(parameter),
                clone);
        };
        // 4.7 kOhm stays 4.7 kOhm in either category.
        QCOMPARE(valueOf(resistance).toDouble(), 4.7);
        if (sameCategory) {
            // In the same category every value and the whole unit text are copied.
            QCOMPARE(valueOf(tolerance).toDouble(), 5.0);
            QCOMPARE(unitTextOf(clone).toString(), unitTextOf(element).toString());
        } else {
            // Tolerance is not linked to the other category and Power has no value to copy, so
            // both stay NULL and only R's entry is left in the unit text.
            QVERIFY(valueOf(tolerance).isNull());
            QVERIFY(valueOf(power).isNull());
            QCOMPARE(unitTextOf(clone).toString(), QStringLiteral("p%1=u%2;").arg(resistance).arg(kilo));
        }
    }

    // The pointer row 99 names a value column that the Parameters table does not have, and it is
    // linked to the category so that cloneParam has to copy it.
    void aCloneThatCannotCopyFails()
    {
        // A parameter linked to the category whose value column is missing.
        QVERIFY(
            catalogue->exec(QStringLiteral("INSERT INTO Pointers (ID, Column_Name) VALUES (99, 'Broken')")));
        catalogue->linkCategoryParameter(category, 99);
        auto model = makeMasterModel();
        // Selecting location 0 loads no rows here, so the new row is row 0.
        QVERIFY(model->selectByLocations({0}));
        QVERIFY(model->insertNewRow(model->rowCount()));
        QVERIFY(model->setData(model->index(0, NameColumn), QStringLiteral("Clone")));
        // Inserting the element does not touch the broken link; only copying its values does.
        QVERIFY(model->submitNewRow());
        ScriptedPrompts prompts;
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("MasterModel::cloneParam"));
        QVERIFY(!model->cloneParam(category, category, element));
        VERIFY_PROMPTS(prompts);
    }

    // A title saved by one model must be seen by the next one, both before and after it loads
    // rows, until the default is put back and saved.
    void aUsersColumnTitleIsKeptUntilTheDefaultIsRestored()
    {
        {
            auto model = makeMasterModel();
            QVERIFY(model->isDefaultColumnName(MarkingColumn));
            QVERIFY(
                model->setHeaderData(MarkingColumn, Qt::Horizontal, QStringLiteral("Code"), Qt::EditRole));
            // saveColumnName stores the edited header title; the model then no longer reports the
            // column's default.
            QVERIFY(model->saveColumnName(MarkingColumn));
            QVERIFY(!model->isDefaultColumnName(MarkingColumn));
        }
        auto model = makeMasterModel();
        QCOMPARE(model->headerData(MarkingColumn, Qt::Horizontal).toString(), QStringLiteral("Code"));
        QVERIFY(model->selectByCategories({category}));
        QCOMPARE(model->headerData(MarkingColumn, Qt::Horizontal).toString(), QStringLiteral("Code"));

        QSignalSpy changed(model.get(), &MasterModel::columnNameChanged);
        model->resetColumnName(MarkingColumn);
        // resetColumnName brings back the default title and signals it once.
        QCOMPARE(changed.count(), 1);
        QVERIFY(model->saveColumnName(MarkingColumn));
        QCOMPARE(model->headerData(MarkingColumn, Qt::Horizontal).toString(), QStringLiteral("Marking"));
        // Once the default is saved, the Column_Names table holds one row, the default title
        // "Marking".
        QCOMPARE(catalogue->column(QStringLiteral("SELECT Column_Name FROM Column_Names")),
                 QVariantList{QStringLiteral("Marking")});
        // The sort marks of the views are not part of the title.
        QVERIFY(model->setHeaderData(MarkingColumn, Qt::Horizontal, QStringLiteral("Marking \u2191(1)"),
                                     Qt::EditRole));
        // A title that differs from the default only by the arrow and number that views add still
        // counts as the default.
        QVERIFY(model->isDefaultColumnName(MarkingColumn));
    }
};

// The moc include below is needed because this Q_OBJECT class is declared in a .cpp file.
TRELVIK_TEST_MAIN(TestMasterModelEditing)
#include "tst_mastermodel_editing.moc"
