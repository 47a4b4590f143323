#pragma once

#include "catalogue/elementsearch.h"
#include "catalogue/headerview_master.h"
#include "catalogue/mastermodel.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "catalogue/tableview_master.h"
#include "mainwindow/animated_widget.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/statusbar.h"
#include "reference/lineedit_toolbutton.h"
#include "reference/tableview_base.h"
#include "trees/treewidget_editable.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

// The window's tests reach its widgets the way a user sees them: by the
// object names of the form.

template<typename T> T *child(const QObject &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

inline QAction *action(const QObject &window, const char *name)
{
    return child<QAction>(window, name);
}

// The catalogue parts of a built window.
struct MainWindowParts
{
    explicit MainWindowParts(const MainWindow &window)
        : categories(child<TreeWidget_Editable>(window, "treeWidget_category"))
        , locations(child<TreeWidget_Editable>(window, "treeWidget_location"))
        , common(child<TableView_Master>(window, "tableView_elementsCommon"))
        , params(child<TableView_Master>(window, "tableView_elementsParameters"))
        , search(child<QTableView>(window, "tableView_search"))
        , proxy(qobject_cast<MySortFilterProxyModel *>(common->model()))
        , master(qobject_cast<MasterModel *>(proxy->sourceModel()))
        , masterHeader(qobject_cast<HeaderView_Master *>(common->horizontalHeader()))
        , paramsHeader(qobject_cast<HeaderView_Master *>(params->horizontalHeader()))
        , statusBar(dynamic_cast<StatusBar *>(window.statusBar()))
    {}

    static int currentId(const QTreeWidget *tree)
    {
        return tree->currentItem() ? tree->currentItem()->data(0, TreeWidget_Editable::IdRole).toInt() : 0;
    }
    // The element IDs the tables list, in their order.
    QList<int> listedIds() const
    {
        QList<int> ids;
        for (int row = 0; row < proxy->rowCount(); ++row)
            ids << proxy->index(row, Catalogue::IdColumn).data().toInt();
        return ids;
    }
    int currentElement(const QTableView *table) const
    {
        const QModelIndex current = table->currentIndex();
        return current.isValid() ? current.siblingAtColumn(Catalogue::IdColumn).data().toInt() : 0;
    }
    // Selects the listed elements in the common table, as the user would.
    void selectElements(const QList<int> &ids) const
    {
        common->clearSelection();
        for (int row = 0; row < proxy->rowCount(); ++row) {
            if (ids.contains(proxy->index(row, Catalogue::IdColumn).data().toInt()))
                common->selectionModel()->select(proxy->index(row, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    TreeWidget_Editable *categories;
    TreeWidget_Editable *locations;
    TableView_Master *common;
    TableView_Master *params;
    QTableView *search;
    MySortFilterProxyModel *proxy;
    MasterModel *master;
    HeaderView_Master *masterHeader;
    HeaderView_Master *paramsHeader;
    StatusBar *statusBar;
};

// Searches for the text with the panel open and double-clicks the first result.
inline void searchAndJump(MainWindow &window, const MainWindowParts &parts, const QString &text)
{
    QAction *search = action(window, "actionSearch");
    auto *panel = child<Animated_Widget>(window, "animatedWidget");
    if (!search->isChecked()) {
        search->trigger();
        panel->openingAnimation()->setCurrentTime(panel->openingAnimation()->duration());
    }
    child<QComboBox>(window, "comboBox_searchValue")->setEditText(text);
    QTest::mouseClick(child<QPushButton>(window, "pushButton_search"), Qt::LeftButton);
    QCOMPARE(parts.search->model()->rowCount(), 1);
    const QRect cell = parts.search->visualRect(parts.search->model()->index(0, ElementSearch::NameColumn));
    QVERIFY(cell.isValid());
    // As a user does: the first click makes the row current, the second is the double click.
    QTest::mouseClick(parts.search->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(parts.search->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// Opens a context menu and chooses the entry of that text; false when it is
// not offered. An entry that opens an in-place editor runs once the menu's
// loop has ended: run inside it, the editor would lose its focus to the
// closing menu on the offscreen platform (not on a real display). An entry
// of a menu that lives only for its loop is gone by then, so the caller runs
// its slot; other entries of such a menu run inside the loop.
enum class Run { AfterTheLoop, InsideTheLoop };
inline bool chooseFromMenu(const std::function<void()> &open, const QString &text,
                           Run run = Run::AfterTheLoop)
{
    QPointer<QAction> chosen;
    bool found = false;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *offered : menu->actions()) {
            if (offered->text() == text && offered->isEnabled())
                chosen = offered;
        }
        found = chosen;
        menu->hide();
        if (chosen && run == Run::InsideTheLoop)
            chosen->trigger();
    });
    open();
    if (chosen && run == Run::AfterTheLoop)
        chosen->trigger();
    return found;
}

inline void chooseFromTreeMenu(TreeWidget_Editable *tree, const QString &text)
{
    QVERIFY2(chooseFromMenu(
                 [tree] {
                     emit tree->customContextMenuRequested(
                         tree->visualItemRect(tree->currentItem()).center());
                 },
                 text),
             qPrintable(text));
}

// Brings a dialog up as the user sees it; false when it did not become active.
inline bool showActive(QDialog &dialog)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    return QTest::qWaitForWindowActive(&dialog);
}

// Opens the editor of a table cell as the user does: the cell clicked, then
// double-clicked. Null when no editor opened.
inline QWidget *openCellEditor(QTableView *view, int row, int column)
{
    const QPoint cell = view->visualRect(view->model()->index(row, column)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
    return view->indexWidget(view->currentIndex());
}

// Renames a package in the reference-books dialog as the user does: the
// row clicked, its name double-clicked, the new name typed, Return. False
// when the dialog did not come up or no editor opened.
inline bool typePackageName(QDialog &dialog, const QString &from, const QString &to)
{
    if (!showActive(dialog))
        return false;
    auto *packages = child<TableView_Base>(dialog, "tableView_packages");
    for (int row = 0; row < packages->model()->rowCount(); ++row) {
        if (packages->model()->index(row, 1).data().toString() != from)
            continue;
        auto *editor = qobject_cast<QLineEdit *>(openCellEditor(packages, row, 1));
        if (!editor)
            return false;
        editor->selectAll();
        QTest::keyClicks(editor, to);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    return true;
}

// Gives the first package of the reference-books dialog a picture as the
// user does: its image file double-clicked, the browse button (whose file
// dialog the caller answers), Return. False when the dialog did not come up
// or no editor opened.
inline bool chooseFirstPackageImage(QDialog &dialog)
{
    if (!showActive(dialog))
        return false;
    auto *packages = child<TableView_Base>(dialog, "tableView_packages");
    if (packages->model()->rowCount() == 0)
        return false;
    auto *editor = qobject_cast<LineEdit_ToolButton *>(openCellEditor(packages, 0, 2));
    if (!editor)
        return false;
    QTest::mouseClick(editor->button(), Qt::LeftButton);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits and closes its editor through a queued call.
    QCoreApplication::processEvents();
    return true;
}
