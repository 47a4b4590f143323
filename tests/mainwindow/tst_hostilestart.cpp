#include "app/catalogueschema.h"
#include "app/globalsettings.h"
#include "app/startup.h"
#include "app/widgetstate.h"
#include "tests/mainwindow/mainwindowtesting.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/tempfolders.h"
#include "tests/support/testmain.h"
#include "viewer/datasheetpreviewwindow.h"

#include <QAbstractButton>
#include <QDataStream>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidgetItemIterator>

namespace {

bool build(const QString &path, const QStringList &statements)
{
    if (!CatalogueSchema::createCatalogue(path))
        return false;
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("build"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        for (const QString &statement : statements) {
            if (ok && !query.exec(statement)) {
                qWarning("%s failed", qPrintable(statement));
                ok = false;
            }
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("build"));
    return ok;
}

// A sample catalogue: two categories with an element each, one location.
const QStringList sample = {
    "INSERT INTO Category (ID, Name) VALUES (1, 'Resistors'), (2, 'Capacitors')",
    "INSERT INTO Location (ID, Name) VALUES (1, 'Drawer')",
    "INSERT INTO elements (ID, Name, Category_ID, Location_ID, Quantity) VALUES (1, 'R1', 1, 1, 3), "
    "(2, 'C1', 2, 1, 8)",
    "INSERT INTO Parameters (Element_ID) VALUES (1), (2)",
};

QByteArray hex(const char *digits)
{
    return QByteArray::fromHex(digits);
}

QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

using Values = QMap<QString, QVariant>;

// Every key of config.ini that holds a saved layout or geometry.
const QStringList layoutKeys = {
    "MainWindow/MainWindowGeometry",
    "MainWindow/MainWindowState",
    "Tables/ElementsTable",
    "Tables/ElementsParametersTable",
    "Tables/SearchTable",
    "Splitters/SplitterSizes",
    "Splitters/Splitter_2Sizes",
    "Dialogs/CommonDataGeometry",
    "Dialogs/SplitterSizes",
    "Dialogs/AddElementGeometry",
    "Dialogs/MainDataSplitterSizes",
    "Dialogs/PreviewGeometry",
};
// Every key that holds a number or a switch.
const QStringList numberKeys = {
    "Tables/MinimumQuantity",
    "Tables/LocationFullPath",
    "FilesAndFolders/FileBehavorDatasheet",
    "FilesAndFolders/FileBehavorPreview",
    "FilesAndFolders/FileBehavorImagesLocation",
    "FilesAndFolders/FileBehavorImagesPackage",
    "Dialogs/CommonDataLink",
    "Dialogs/PreviewOn",
    "Global/BackupPeriod",
    "Global/UseInternalPDFviewer",
    "Global/HidePrices",
};
// Every key that holds a folder.
const QStringList folderKeys = {
    "FilesAndFolders/DefaultFolderDatasheet",
    "FilesAndFolders/DefaultFolderPreview",
    "FilesAndFolders/DefaultFolderImagesLocation",
    "FilesAndFolders/DefaultFolderImagesPackage",
    "Dialogs/CurrentPreviewPath",
    "Dialogs/CurrentDatasheetPath",
    "Dialogs/CurrentImagesLocationPath",
    "Dialogs/CurrentImagesPackagePath",
};

Values allOf(const QStringList &keys, const QVariant &value)
{
    Values values;
    for (const QString &key : keys)
        values.insert(key, value);
    return values;
}

// A geometry as QWidget::saveGeometry() writes it: the window at client, its
// frame around it, the size it returns to from maximized at normal, saved on
// a screen as wide as the one there is now (or Qt itself would refuse it).
QByteArray savedGeometry(const QRect &client, const QRect &normal, bool maximized = false)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_0);
    out << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << client << normal << qint32(0)
        << quint8(maximized) << quint8(0) << qint32(QGuiApplication::primaryScreen()->geometry().width())
        << client;
    return bytes;
}
QByteArray savedGeometry(const QRect &client)
{
    return savedGeometry(client, client);
}

// Where each window that remembers its place comes up, with what config.ini
// holds: the main window, its datasheet viewer, the element dialog and the
// reference books.
QList<QRect> windowGeometries()
{
    QList<QRect> geometries;
    MainWindow window;
    geometries << window.geometry();
    auto *viewer = window.findChild<DatasheetPreviewWindow *>();
    viewer->show();
    geometries << viewer->geometry();
    viewer->hide();
    ScriptedPrompts prompts;
    for (int i = 0; i < 2; ++i) {
        prompts.expectDialog([&](QDialog &dialog) {
            geometries << dialog.geometry();
            return int(QDialog::Rejected);
        });
    }
    action(window, "actionAdd_element")->trigger();
    action(window, "actionReference")->trigger();
    QString report;
    if (!prompts.verify(&report))
        qWarning("%s", qPrintable(report));
    return geometries;
}

} // namespace

Q_DECLARE_METATYPE(Values)

// The program's start on a config.ini or a catalogue that no version of it
// wrote: it comes up with sane values and a usable window, or, where it must
// refuse, says so once and leaves the file alone.
class TestHostileStart : public QObject
{
    Q_OBJECT

private slots:
    void init() { GlobalSettings::clear(); }
    void cleanup() { QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection)); }

    void wrongSettingsStillStartAUsableWindow_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<QString>("warning"); // the one box expected, empty for none

        Values wrongTypes = allOf(layoutKeys, QStringList{"a", "b"});
        wrongTypes.insert(allOf(numberKeys, QStringLiteral("many")));
        wrongTypes.insert(allOf(folderKeys, QStringList{"x", "y"}));
        wrongTypes.insert("Tables/MinimumHighlihgtColor", "not a colour");
        wrongTypes.insert("Tables/LocationSplitter", QStringList{"-", ">"});
        wrongTypes.insert("Global/Language", QStringList{"trelvik_ru.qm", "x"});
        wrongTypes.insert("Global/BackupDir", 17);
        QTest::newRow("wrong types") << wrongTypes << QString();

        Values numbers = allOf(numberKeys, QStringLiteral("99999999999999999999999"));
        numbers.insert("Tables/MinimumQuantity", -2147483647 - 1);
        numbers.insert("Global/BackupPeriod", -36500);
        numbers.insert("FilesAndFolders/FileBehavorPreview", 2147483647);
        numbers.insert("Tables/LocationFullPath", true);
        numbers.insert("Tables/LocationSplitter", QString(100000, QLatin1Char('>')));
        QTest::newRow("huge and negative numbers") << numbers << QString();

        Values garbage;
        for (int i = 0; i < layoutKeys.size(); ++i)
            garbage.insert(layoutKeys.at(i), randomBytes(300, quint32(i)));
        QTest::newRow("random layouts") << garbage << QString();

        // Real layouts whose counts, sizes or rectangles were made absurd:
        // Qt itself crashes or loops on the first three.
        Values layouts;
        const QByteArray hugeSplitter = hex("000000ff000000017fffffff");
        layouts.insert("Splitters/SplitterSizes", hugeSplitter);
        layouts.insert("Splitters/Splitter_2Sizes",
                       hex("000000ff0000000100000002800000007fffffff01ffffffff0100000001"));
        layouts.insert("Dialogs/SplitterSizes", hugeSplitter);
        layouts.insert("Dialogs/MainDataSplitterSizes", hugeSplitter);
        const QByteArray hugeHeader = hex("000000ff0000000000000001000000010000000000"
                                          "7fffffff");
        for (const char *key :
             {"Tables/ElementsTable", "Tables/ElementsParametersTable", "Tables/SearchTable"})
            layouts.insert(key, hugeHeader);
        layouts.insert("MainWindow/MainWindowState", hex("000000ff00000000fc7fffffff"));
        // A geometry of the current format whose rectangles lie far outside any screen.
        const QByteArray farGeometry = hex("01d9d0cb00030000"
                                           "80000000800000007fffffff7fffffff"
                                           "80000000800000007fffffff7fffffff"
                                           "000000000000ffffffff"
                                           "80000000800000007fffffff7fffffff");
        for (const char *key : {"MainWindow/MainWindowGeometry", "Dialogs/CommonDataGeometry",
                                "Dialogs/AddElementGeometry", "Dialogs/PreviewGeometry"})
            layouts.insert(key, farGeometry);
        layouts.insert("Dialogs/PreviewOn", true);
        QTest::newRow("absurd layouts") << layouts << QString();

        Values folders = allOf(folderKeys, QStringLiteral("/no/such/folder/anywhere"));
        folders.insert("Global/BackupDir", QStringLiteral("/no/such/folder/Backup"));
        folders.insert("Global/Language", QStringLiteral("../../no/such/file.qm"));
        QTest::newRow("missing folders") << folders << QStringLiteral("Error creating backup!");
    }

    void wrongSettingsStillStartAUsableWindow()
    {
        QFETCH(Values, values);
        QFETCH(QString, warning);
        TempFolders folders;
        QVERIFY(build(folders.databasePath(), sample));
        {
            QSettings settings(QStringLiteral("config.ini"), QSettings::IniFormat);
            for (auto value = values.cbegin(); value != values.cend(); ++value)
                settings.setValue(value.key(), value.value());
        }

        ScriptedPrompts prompts;
        if (!warning.isEmpty())
            prompts.expectMessage(QMessageBox::Warning, warning);
        // The element dialog and the reference books restore their own layouts.
        QStringList opened;
        for (int i = 0; i < 2; ++i) {
            prompts.expectDialog([&](QDialog &dialog) {
                dialog.show();
                opened << QLatin1String(dialog.metaObject()->className());
                return int(QDialog::Rejected);
            });
        }
        QStringList shown;
        QRect geometry;
        const int code = runApplication(*qApp, [&] {
            auto window = std::make_unique<MainWindow>(nullptr);
            QTimer::singleShot(0, qApp, [&, w = window.get()] {
                geometry = w->geometry();
                // The user picks the other category: its element is listed.
                const MainWindowParts parts(*w);
                parts.categories->setCurrentItem(parts.categories->itemById(2));
                for (int row = 0; row < parts.proxy->rowCount(); ++row)
                    shown << parts.proxy->index(row, Catalogue::NameColumn).data().toString();
                action(*w, "actionAdd_element")->trigger();
                action(*w, "actionReference")->trigger();
                QCoreApplication::quit();
            });
            return window;
        });
        QCOMPARE(code, 0);
        VERIFY_PROMPTS(prompts);
        QCOMPARE(shown, QStringList("C1"));
        QCOMPARE(opened, QStringList({"Dialog_EditElement", "Dialog_CommonData"}));
        // The window lies where a screen can show it, at a size it can have.
        const QRect screen = QGuiApplication::primaryScreen()->availableVirtualGeometry();
        QVERIFY2(geometry.width() > 100 && geometry.height() > 100 &&
                     geometry.width() <= 2 * screen.width() && geometry.height() <= 2 * screen.height() &&
                     screen.intersects(geometry),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(geometry.x())
                                .arg(geometry.y())
                                .arg(geometry.width())
                                .arg(geometry.height())));
        // The layouts the window wrote back are its own and are kept.
        {
            QSettings written(QStringLiteral("config.ini"), QSettings::IniFormat);
            const QByteArray state = written.value("MainWindow/MainWindowState").toByteArray();
            QVERIFY(!state.isEmpty() && WidgetState::isSafeMainWindowState(state));
            for (const char *key :
                 {"Tables/ElementsTable", "Tables/ElementsParametersTable", "Tables/SearchTable"}) {
                const QByteArray header = written.value(key).toByteArray();
                QVERIFY2(!header.isEmpty() && WidgetState::isSafeHeaderState(header), key);
            }
            for (const char *key : {"Splitters/SplitterSizes", "Splitters/Splitter_2Sizes"}) {
                const QByteArray splitter = written.value(key).toByteArray();
                QVERIFY2(!splitter.isEmpty() && WidgetState::isSafeSplitterState(splitter), key);
            }
        }
        // What the window wrote back at the end starts it again without a word.
        ScriptedPrompts again;
        if (!warning.isEmpty())
            again.expectMessage(QMessageBox::Warning, warning);
        QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
        QCOMPARE(runApplication(*qApp,
                                [] {
                                    auto window = std::make_unique<MainWindow>(nullptr);
                                    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
                                    return window;
                                }),
                 0);
        VERIFY_PROMPTS(again);
    }

    // A window comes up where it was only when it fits a screen there is
    // now; otherwise it takes its default size and place, as on a first start.
    void savedGeometriesAreRestoredOnlyOnAScreen_data()
    {
        QTest::addColumn<QByteArray>("geometry");
        QTest::addColumn<bool>("restored");
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect fitting = screen.adjusted(10, 20, -30, -40);
        QTest::newRow("on the screen") << savedGeometry(fitting) << true;
        QTest::newRow("huge") << savedGeometry(QRect(0, 0, 39999, 39999)) << false;
        QTest::newRow("negative place") << savedGeometry(fitting.translated(-20000, -20000)) << false;
        QTest::newRow("negative size") << savedGeometry(QRect(fitting.topLeft(), QSize(-400, -300))) << false;
        QTest::newRow("off every screen")
            << savedGeometry(fitting.translated(3 * screen.width(), 0)) << false;
        QTest::newRow("maximized, back to a huge size")
            << savedGeometry(screen, QRect(0, 0, 39999, 39999), true) << false;
        QTest::newRow("cut short") << savedGeometry(fitting).left(40) << false;
        QTest::newRow("random bytes") << randomBytes(66, 36) << false;
    }
    void savedGeometriesAreRestoredOnlyOnAScreen()
    {
        QFETCH(QByteArray, geometry);
        QFETCH(bool, restored);
        CatalogueFixture catalogue;
        catalogue.fillSample();
        const QList<QRect> defaults = windowGeometries();
        QCOMPARE(defaults.size(), 4);

        const QStringList keys{"MainWindow/MainWindowGeometry", "Dialogs/PreviewGeometry",
                               "Dialogs/AddElementGeometry", "Dialogs/CommonDataGeometry"};
        {
            QSettings settings(QStringLiteral("config.ini"), QSettings::IniFormat);
            for (const QString &key : keys)
                settings.setValue(key, geometry);
        }
        GlobalSettings::clear();
        const QList<QRect> geometries = windowGeometries();
        QCOMPARE(geometries.size(), 4);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        for (int i = 0; i < keys.size(); ++i) {
            const QRect &window = geometries.at(i);
            const QString shown = QStringLiteral("%1: %2,%3 %4x%5")
                                      .arg(keys.at(i))
                                      .arg(window.x())
                                      .arg(window.y())
                                      .arg(window.width())
                                      .arg(window.height());
            if (restored)
                QVERIFY2(window == screen.adjusted(10, 20, -30, -40), qPrintable(shown));
            else
                QVERIFY2(window == defaults.at(i), qPrintable(shown));
        }
    }

    // Parent chains that loop, written by another tool or a damaged file: the
    // program starts, says once per tree which entries it put at the top
    // level (not again in the element dialog, the reference-books dialog, or
    // when the window loads its trees anew after a clearing that was
    // refused), loses none of them, lists the elements below a loop member,
    // and writes nothing to repair the file behind the user's back.
    void treesWithLoopsStartAndLoseNothing()
    {
        TempFolders folders;
        QVERIFY(
            build(folders.databasePath(),
                  {"INSERT INTO Category (ID, Name, Parent_ID) VALUES (1, 'Top', NULL), (2, 'LoopA', 3), "
                   "(3, 'LoopB', 2), (4, 'Self', 4), (5, 'Below', 2), (6, 'Deep', 5)",
                   "INSERT INTO Location (ID, Name, Parent_ID) VALUES (1, 'Ring1', 3), (2, 'Ring2', 1), "
                   "(3, 'Ring3', 2), (4, 'Shelf', 3)",
                   "INSERT INTO elements (ID, Name, Category_ID, Location_ID, Quantity) VALUES "
                   "(1, 'In loop', 2, 4, 1), (2, 'Below loop', 6, 1, 1), (3, 'Top one', 1, 2, 1)",
                   "INSERT INTO Parameters (Element_ID) VALUES (1), (2), (3)",
                   "CREATE TRIGGER kept BEFORE DELETE ON Location BEGIN SELECT RAISE(ABORT, 'kept'); END"}));
        {
            QSettings settings(QStringLiteral("config.ini"), QSettings::IniFormat);
            settings.setValue("Tables/LocationFullPath", true); // location paths walk up the loop
        }
        const auto treeRows = [](const QString &table) {
            QSqlQuery query;
            query.exec(QStringLiteral("SELECT group_concat(ID || ':' || Parent_ID, ',') FROM %1").arg(table));
            return query.next() ? query.value(0).toString() : QString();
        };

        ScriptedPrompts prompts;
        // Each warning names its tree, not the table behind it.
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("category tree:\nLoopA, LoopB, Self"));
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("location tree:\nRing1, Ring2, Ring3"));
        // The element dialog shows the same entries and does not report them again.
        int dialogEntries = 0;
        prompts.expectDialog([&](QDialog &dialog) {
            for (const char *name : {"treeWidget_category", "treeWidget_location"}) {
                for (QTreeWidgetItemIterator it(child<QTreeWidget>(dialog, name)); *it; ++it)
                    ++dialogEntries;
            }
            return int(QDialog::Rejected);
        });
        prompts.expectDialog([](QDialog &) { return int(QDialog::Rejected); }); // reference books
        prompts.expectDialog([](QDialog &dialog) {
            child<QAbstractButton>(dialog, "checkBox_clear")->click();
            child<QAbstractButton>(dialog, "pushButton_clear")->click();
            return dialog.result();
        });
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("kept"));
        int categories = 0, locations = 0;
        QStringList listed, paths;
        QString before, after;
        const int code = runApplication(*qApp, [&] {
            before = treeRows("Category") + ';' + treeRows("Location");
            auto window = std::make_unique<MainWindow>(nullptr);
            QTimer::singleShot(0, qApp, [&, w = window.get()] {
                const MainWindowParts parts(*w);
                for (QTreeWidgetItemIterator it(parts.categories); *it; ++it)
                    ++categories;
                for (QTreeWidgetItemIterator it(parts.locations); *it; ++it)
                    ++locations;
                parts.categories->setCurrentItem(parts.categories->itemById(2));
                for (int row = 0; row < parts.proxy->rowCount(); ++row) {
                    listed << parts.proxy->index(row, Catalogue::NameColumn).data().toString();
                    paths << parts.proxy->index(row, Catalogue::LocationColumn).data().toString();
                }
                action(*w, "actionAdd_element")->trigger();
                action(*w, "actionReference")->trigger();
                action(*w, "actionClear_database")->trigger();
                after = treeRows("Category") + ';' + treeRows("Location");
                QCoreApplication::quit();
            });
            return window;
        });
        QCOMPARE(code, 0);
        VERIFY_PROMPTS(prompts);
        QCOMPARE(categories, 6);
        QCOMPARE(locations, 4);
        QCOMPARE(dialogEntries, 10);
        listed.sort();
        QCOMPARE(listed, QStringList({"Below loop", "In loop"}));
        paths.sort();
        QCOMPARE(paths, QStringList({"Ring1", "Ring3->Shelf"}));
        QCOMPARE(after, before);
    }
};

TRELVIK_TEST_MAIN(TestHostileStart)
#include "tst_hostilestart.moc"
