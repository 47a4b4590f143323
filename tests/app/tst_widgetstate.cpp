#include "app/widgetstate.h"
#include "tests/support/testmain.h"

#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QtEndian>

#include <functional>
#include <memory>

namespace {

// A widget of each kind whose layout "config.ini" keeps, shaped like the
// program's own, with a layout that is not the form's.
struct Widgets
{
    QStandardItemModel model{3, 30};
    QTableView table;
    QSplitter splitter;
    QMainWindow window;

    Widgets()
    {
        table.setModel(&model);
        QHeaderView *header = table.horizontalHeader();
        header->moveSection(1, 4);
        header->hideSection(6);
        header->resizeSection(2, 250);
        header->setSortIndicator(3, Qt::DescendingOrder);
        header->setSortIndicatorShown(true);
        for (int i = 0; i < 3; ++i)
            splitter.addWidget(new QLabel(QStringLiteral("part")));
        splitter.setSizes({100, 0, 300});
        window.addToolBar(QStringLiteral("tools"))->setObjectName(QStringLiteral("mainToolBar"));
        window.setCentralWidget(new QLabel(QStringLiteral("centre")));
        window.resize(640, 480);
        window.show();
    }
};

using Check = bool (*)(const QByteArray &);

// The check, and the program's way of restoring (which checks first).
struct Kind
{
    Check check;
    std::function<void(Widgets &, const QByteArray &)> restore;
    std::function<QByteArray(Widgets &)> save;
};

Kind kind(const QString &name)
{
    if (name == QLatin1String("header"))
        return {WidgetState::isSafeHeaderState,
                [](Widgets &w, const QByteArray &s) {
                    WidgetState::restoreHeader(w.table.horizontalHeader(), s);
                },
                [](Widgets &w) { return w.table.horizontalHeader()->saveState(); }};
    if (name == QLatin1String("splitter"))
        return {WidgetState::isSafeSplitterState,
                [](Widgets &w, const QByteArray &s) { WidgetState::restoreSplitter(&w.splitter, s); },
                [](Widgets &w) { return w.splitter.saveState(); }};
    return {WidgetState::isSafeMainWindowState,
            [](Widgets &w, const QByteArray &s) { WidgetState::restoreMainWindow(&w.window, s, 0); },
            [](Widgets &w) { return w.window.saveState(); }};
}

} // namespace

// The saved layouts of "config.ini" are checked before a widget restores them:
// Qt itself crashes on a state whose counts or indices are out of range.
class TestWidgetState : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("header") << "header";
        QTest::newRow("splitter") << "splitter";
        QTest::newRow("main window") << "main window";
    }

    // The check must not cost the user a layout the widget wrote itself.
    void statesTheWidgetsWroteAreKept_data() { kinds_data(); }
    void statesTheWidgetsWroteAreKept()
    {
        QFETCH(QString, name);
        const Kind k = kind(name);
        Widgets widgets;
        QVERIFY(k.check(QByteArray()));
        const QByteArray saved = k.save(widgets);
        QVERIFY(!saved.isEmpty());
        QVERIFY(k.check(saved));
        // A state restored from a kept one writes the same bytes again.
        Widgets other;
        k.restore(other, saved);
        QCOMPARE(k.save(other), saved);
    }

    // Every 32-bit word of a real state overwritten with a value that breaks
    // a count, an index or a size, and every cut-off length: restored the
    // program's way, none crashes or hangs, and the breaking ones are refused.
    // (Unchecked, Qt crashes on header and splitter states and loops for
    // minutes on main window states.)
    void damagedStatesNeverReachTheWidget_data() { kinds_data(); }
    void damagedStatesNeverReachTheWidget()
    {
        QFETCH(QString, name);
        const Kind k = kind(name);
        Widgets source;
        const QByteArray saved = k.save(source);
        auto widgets = std::make_unique<Widgets>();
        int refused = 0;
        int accepted = 0;
        const auto attempt = [&](const QByteArray &state) {
            ++(k.check(state) ? accepted : refused);
            k.restore(*widgets, state);
        };
        for (int offset = 0; offset + 4 <= saved.size(); ++offset) {
            for (const quint32 value : {0x7fffffffu, 0xffffffffu, 0x80000000u, 0x10000000u, 0x00010000u}) {
                QByteArray state = saved;
                qToBigEndian<quint32>(value, reinterpret_cast<uchar *>(state.data()) + offset);
                attempt(state);
            }
        }
        for (int length = 1; length < saved.size(); ++length)
            attempt(saved.left(length));
        qInfo("%s: %d damaged states refused, %d let through", qPrintable(name), refused, accepted);
        QVERIFY(refused > 0);
    }
};

TRELVIK_TEST_MAIN(TestWidgetState)
#include "tst_widgetstate.moc"
