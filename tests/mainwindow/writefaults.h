#pragma once

#include "catalogue/catalogueroles.h"
#include "mainwindow/mainwindow.h"
#include "tests/mainwindow/mainwindowtesting.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/faultinjection.h"
#include "tests/support/scriptedprompts.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <optional>

// A write path of the program run again and again against a fresh catalogue,
// with the first, the second, ... row write refused, until the path runs
// through without reaching the refused write. After every run the file is
// sound, holds all or nothing of the change, the user heard of a failure,
// and the window shows what the file holds.
namespace WriteFaults {

struct Path
{
    // Fills the catalogue beyond the sample, before the window opens.
    std::function<void(CatalogueFixture &)> fill;
    // Brings the window to where the user starts the command.
    using Prepare = std::function<void(CatalogueFixture &, MainWindow &, const MainWindowParts &)>;
    Prepare prepare;
    // Queues the prompts and runs the command as the user does.
    using Act = std::function<void(CatalogueFixture &, MainWindow &, const MainWindowParts &, ScriptedPrompts &)>;
    Act act;
    // The import goes row by row: a row or a name that cannot be written is
    // left out and counted, and the user is told. Elsewhere a change is whole.
    bool rowsLeftOutAndReported = false;
    // Checks what else the path leaves (files, column titles), knowing
    // whether the change was stored.
    std::function<void(CatalogueFixture &, const MainWindowParts &, bool stored)> checkMore;
    // The user tries once more after a refused write: the change is then
    // stored whole, as in the clean run.
    bool triedAgain = false;
};

// What a view shows: every row of the elements model, in ID order.
inline QStringList shownElements(const MainWindowParts &parts)
{
    QStringList rows;
    const QAbstractItemModel *model = parts.master;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data(Qt::DisplayRole).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A tree's entries as "ID:name:parent ID:image", sorted.
inline QStringList shownTree(const QTreeWidget *tree)
{
    QStringList entries;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it) {
        const QTreeWidgetItem *parent = (*it)->parent();
        entries << QStringLiteral("%1:%2:%3:%4")
                       .arg((*it)->data(0, TreeWidget_Editable::IdRole).toString(), (*it)->text(0),
                            parent ? parent->data(0, TreeWidget_Editable::IdRole).toString() : QString(),
                            (*it)->data(0, TreeWidget_Editable::ImageRole).toString());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

inline QStringList storedTree(const QString &table)
{
    QStringList entries;
    QSqlQuery query(QStringLiteral("SELECT ID, Name, Parent_ID, Image FROM [%1]").arg(table));
    while (query.next())
        entries << QStringLiteral("%1:%2:%3:%4")
                       .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                            query.value(3).toString());
    std::sort(entries.begin(), entries.end());
    return entries;
}

inline QString difference(const QStringList &actual, const QStringList &expected)
{
    QStringList lines;
    for (const QString &line : actual) {
        if (!expected.contains(line))
            lines << QStringLiteral("+ ") + line;
    }
    for (const QString &line : expected) {
        if (!actual.contains(line))
            lines << QStringLiteral("- ") + line;
    }
    return lines.mid(0, 12).join(QLatin1Char('\n'));
}

// The window's trees and list against the file: the trees entry by entry,
// the list against the same list loaded again.
inline void checkWindowMatchesFile(const MainWindowParts &parts, const QString &when)
{
    QVERIFY2(shownTree(parts.categories) == storedTree(QStringLiteral("Category")),
             qPrintable(when + QStringLiteral(": category tree\n") +
                        difference(shownTree(parts.categories), storedTree(QStringLiteral("Category")))));
    QVERIFY2(shownTree(parts.locations) == storedTree(QStringLiteral("Location")),
             qPrintable(when + QStringLiteral(": location tree\n") +
                        difference(shownTree(parts.locations), storedTree(QStringLiteral("Location")))));
    const QStringList shown = shownElements(parts);
    QVERIFY(parts.master->refresh());
    const QStringList stored = shownElements(parts);
    QVERIFY2(shown == stored,
             qPrintable(when + QStringLiteral(": element list\n") + difference(shown, stored)));
}

// The file is sound and no reference dangles.
inline void checkSound(const QString &when)
{
    const QStringList problems = FaultInjection::soundness();
    QVERIFY2(problems.isEmpty(),
             qPrintable(when + QStringLiteral(": ") + problems.join(QStringLiteral("; "))));
}

// Where the common table shows its columns: each one's place, width and
// visibility (the parameter columns follow the listed category).
inline QStringList commonColumnsLayout(const MainWindowParts &parts)
{
    const QHeaderView *header = parts.common->horizontalHeader();
    QStringList columns;
    for (int section = 0; section < Catalogue::FirstParameterColumn; ++section) {
        columns << QStringLiteral("%1:%2:%3:%4")
                       .arg(section)
                       .arg(header->visualIndex(section))
                       .arg(header->sectionSize(section))
                       .arg(header->isSectionHidden(section));
    }
    return columns;
}

// Small pages fill (and split) after a few rows, so that every write path
// needs new pages part-way through.
inline void useSmallPages(CatalogueFixture &catalogue)
{
    QVERIFY(catalogue.exec(QStringLiteral("PRAGMA page_size = 512")));
    QVERIFY(catalogue.exec(QStringLiteral("VACUUM")));
}

// A fresh catalogue filled for the path, and the main window open on it.
struct Stage
{
    CatalogueFixture catalogue;
    std::optional<MainWindow> window;
    std::optional<MainWindowParts> parts;

    // Fills the catalogue, opens the window and brings it to where the path
    // starts. A failure is the test's: ask QTest::currentTestFailed().
    void open(const Path &path, bool smallPages = false)
    {
        QVERIFY(catalogue.isOpen());
        catalogue.fillSample();
        if (smallPages)
            useSmallPages(catalogue);
        if (path.fill)
            path.fill(catalogue);
        if (QTest::currentTestFailed())
            return;
        window.emplace();
        parts.emplace(*window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(&*window));
        if (path.prepare)
            path.prepare(catalogue, *window, *parts);
    }
};

// Runs the path while another connection holds the write lock (or, with an
// exclusive lock, keeps the file from being read too): nothing is written
// (before: the file as the path starts on it; empty: read it first),
// the user hears in plain words that another program uses the catalogue, and
// the window shows the file with its column layout as it was.
inline void runAgainstALock(const Path &path, QStringList before, WriteLock::Kind kind)
{
    const QString when =
        kind == WriteLock::Exclusive ? QStringLiteral("exclusive lock") : QStringLiteral("write lock");
    Stage stage;
    stage.open(path);
    if (QTest::currentTestFailed())
        return;
    CatalogueFixture &catalogue = stage.catalogue;
    MainWindow &window = *stage.window;
    const MainWindowParts &parts = *stage.parts;
    if (before.isEmpty())
        before = CatalogueFixture::dump();
    else
        QCOMPARE(CatalogueFixture::dump(), before);
    ScriptedPrompts prompts;
    prompts.tolerateErrors();
    const QStringList layout = commonColumnsLayout(parts);
    {
        WriteLock lock(catalogue.folders().databasePath(), QSqlDatabase::database(), kind);
        QVERIFY(lock.isHeld());
        path.act(catalogue, window, parts, prompts);
        QCoreApplication::processEvents();
        if (QTest::currentTestFailed())
            return;
    }
    checkSound(when);
    const QStringList after = CatalogueFixture::dump();
    QVERIFY2(after == before,
             qPrintable(when + QStringLiteral(": written anyway\n") + difference(after, before)));
    QVERIFY2(!prompts.unexpectedErrors().isEmpty(),
             qPrintable(when + QStringLiteral(": the failure was not reported")));
    for (const Prompt::Message &message : prompts.unexpectedErrors()) {
        QVERIFY2(message.text.contains(QStringLiteral("in use by another program")),
                 qPrintable(when + QStringLiteral(": told ") + message.text));
    }
    QVERIFY2(commonColumnsLayout(parts) == layout,
             qPrintable(when + QStringLiteral(": the columns' layout changed")));
    checkWindowMatchesFile(parts, when);
    if (path.checkMore)
        path.checkMore(catalogue, parts, false);
}

// Runs the path clean, then with each of its writes refused in turn, then
// against a lock; adds the runs that held to *points.
inline void sweep(const Path &path, int *points)
{
    QStringList before;
    QStringList clean;
    int writes = 0;
    for (int refused = 0; refused == 0 || refused <= writes; ++refused) {
        const QString when = refused ? QStringLiteral("write %1 of %2 refused").arg(refused).arg(writes)
                                     : QStringLiteral("clean run");
        Stage stage;
        stage.open(path);
        if (QTest::currentTestFailed())
            return;
        CatalogueFixture &catalogue = stage.catalogue;
        MainWindow &window = *stage.window;
        const MainWindowParts &parts = *stage.parts;
        const QStringList start = CatalogueFixture::dump();
        if (refused == 0)
            before = start;
        else
            QVERIFY2(start == before,
                     qPrintable(when + QStringLiteral(": another start\n") + difference(start, before)));

        ScriptedPrompts prompts;
        {
            FaultInjection faults;
            QVERIFY(faults.isInstalled());
            faults.failAt(refused);
            if (refused)
                prompts.tolerateErrors();
            path.act(catalogue, window, parts, prompts);
            // Queued reloads run before the window is compared to the file.
            QCoreApplication::processEvents();
            if (QTest::currentTestFailed())
                return;
            if (refused == 0) {
                writes = faults.writes();
            } else {
                QVERIFY2(faults.fired(),
                         qPrintable(when + QStringLiteral(": the path wrote less than when clean")));
            }
        }
        checkSound(when);
        const QStringList after = CatalogueFixture::dump();
        if (refused == 0) {
            VERIFY_PROMPTS(prompts);
            QVERIFY2(writes > 0, "the path wrote nothing");
            QVERIFY2(after != before, "the clean run changed nothing");
            clean = after;
            if (qEnvironmentVariableIsSet("TRELVIK_SHOW_CLEAN"))
                qInfo("%s", qPrintable(difference(after, before)));
        } else {
            const bool whole = after == clean || (after == before && !path.triedAgain);
            QVERIFY2(whole || path.rowsLeftOutAndReported,
                     qPrintable(when + QStringLiteral(": part of the change is stored\n") +
                                difference(after, clean)));
            if (after != clean)
                QVERIFY2(!prompts.unexpectedErrors().isEmpty(),
                         qPrintable(when + QStringLiteral(": the failure was not reported")));
        }
        checkWindowMatchesFile(parts, when);
        if (path.checkMore)
            path.checkMore(catalogue, parts, after == clean);
        if (QTest::currentTestFailed())
            return;
        if (refused)
            ++*points;
    }
    qInfo("%d injection points held", writes);
    runAgainstALock(path, before, WriteLock::Reserved);
    if (!QTest::currentTestFailed())
        ++*points;
}

// Lets the catalogue file grow by at most `slack` pages, as a disk with that
// much room left would: the write that needs one more fails with
// SQLITE_FULL, after which SQLite may undo the whole transaction by itself.
// A negative slack lifts the limit.
inline bool limitPages(int slack)
{
    QSqlQuery query;
    if (!query.exec(QStringLiteral("PRAGMA page_count")) || !query.next())
        return false;
    const qint64 pages = query.value(0).toLongLong();
    query.finish();
    const qint64 limit = slack < 0 ? qint64(1073741823) : pages + slack;
    return query.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(limit));
}

// Runs the path clean, then with the file allowed to grow by 0, 1, 2, 4, ...
// pages until the path stores its change whole. Every run leaves a sound
// file holding all of the change or nothing of it, with no transaction left
// open; a run that stored nothing told the user in plain words.
inline void sweepFullDisk(const Path &path)
{
    QStringList before;
    QStringList clean;
    int refused = 0;
    for (int slack = -1;; slack = slack < 2 ? slack + 1 : slack * 2) {
        const QString when =
            slack < 0 ? QStringLiteral("clean run") : QStringLiteral("%1 pages left").arg(slack);
        QVERIFY2(slack < 4096, "the path never stored its change");
        Stage stage;
        stage.open(path, true);
        if (QTest::currentTestFailed())
            return;
        CatalogueFixture &catalogue = stage.catalogue;
        MainWindow &window = *stage.window;
        const MainWindowParts &parts = *stage.parts;
        const QStringList start = CatalogueFixture::dump();
        if (slack < 0)
            before = start;
        else
            QVERIFY2(start == before, qPrintable(when + QStringLiteral(": another start")));

        ScriptedPrompts prompts;
        if (slack >= 0)
            prompts.tolerateErrors();
        QVERIFY(limitPages(slack));
        path.act(catalogue, window, parts, prompts);
        QCoreApplication::processEvents();
        QVERIFY(limitPages(-1));
        if (QTest::currentTestFailed())
            return;

        checkSound(when);
        const QStringList after = CatalogueFixture::dump();
        checkWindowMatchesFile(parts, when);
        if (QTest::currentTestFailed())
            return;
        if (slack < 0) {
            VERIFY_PROMPTS(prompts);
            QVERIFY2(after != before, "the clean run changed nothing");
            clean = after;
            continue;
        }
        if (after == clean)
            break;
        QVERIFY2(after == before, qPrintable(when + QStringLiteral(": part of the change is stored\n") +
                                             difference(after, clean)));
        bool told = false;
        for (const Prompt::Message &message : prompts.unexpectedErrors())
            told = told || message.text.contains(QStringLiteral("disk that holds the catalogue is full"));
        QVERIFY2(told, qPrintable(when + QStringLiteral(": the user was not told that the disk is full")));
        ++refused;
    }
    QVERIFY2(refused > 0, "no write of the path needed a new page");
    qInfo("the change failed whole with 0 to %d pages left", refused - 1);
}

} // namespace WriteFaults
