#pragma once

#include "catalogue/mysortfilterproxymodel.h"
#include "reference/delegate_handbook.h"
#include "reference/sqltablemodel_checkable.h"
#include "reference/tableview_base.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

// A reference table set up the way the reference-books dialog sets it up
// (proxy sorted by name, ID column hidden, the handbook delegate's edits
// saved by the view), in a window of its own beside a line edit that
// can take the focus away from an editor.
template<class View> struct ReferenceTable
{
    SqlTableModel_Checkable model;
    MySortFilterProxyModel proxy;
    QWidget window;
    View *view = new View(&window);
    QLineEdit *elsewhere = new QLineEdit(&window);
    Delegate_Handbook *delegate = new Delegate_Handbook(view);

    explicit ReferenceTable(const QString &table)
    {
        model.setTable(table);
        model.select();
        proxy.setSourceModel(&model);
        view->setModel(&proxy);
        view->hideColumn(0);
        proxy.sort(1, Qt::AscendingOrder);
        view->setItemDelegate(delegate);
        delegate->setView(view);
        view->connectSaving(delegate);
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(view);
        layout->addWidget(elsewhere);
        window.resize(560, 260);
    }

    bool show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }

    // The names as the view lists them.
    QStringList names() const
    {
        QStringList result;
        for (int row = 0; row < proxy.rowCount(); ++row)
            result << proxy.index(row, 1).data().toString();
        return result;
    }

    int rowOf(const QString &name) const { return names().indexOf(name); }

    QPoint cellCenter(int row, int column) const
    {
        return view->visualRect(proxy.index(row, column)).center();
    }

    void click(int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, cellCenter(row, column));
    }

    // Double-clicks the cell (which opens its editor) and returns the editor.
    QLineEdit *openEditor(int row, int column)
    {
        // As a user does: the first click makes the cell current, the second is the double click.
        click(row, column);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(row, column));
        return editor();
    }

    QLineEdit *editor() const { return qobject_cast<QLineEdit *>(view->indexWidget(view->currentIndex())); }

    // Replaces the editor's text as the user does and confirms it with Enter.
    static void typeAndConfirm(QLineEdit *editor, const QString &text)
    {
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits and closes its editor through a queued call.
        QCoreApplication::processEvents();
    }
};
