#pragma once

#include "viewer/datasheetpreviewwindow.h"
#include "viewer/label_datasheet.h"
#include "viewer/scrollarea_datasheet.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

// The window with handles on the widgets a user sees, found as a user would:
// by what they show.
struct Viewer
{
    Viewer()
    {
        window.resize(600, 500);
        toolBar = window.findChild<QToolBar *>(QStringLiteral("myToolBar"));
        for (QAction *action : toolBar->actions())
            if (!action->text().isEmpty())
                actions.insert(action->text(), action);
        pageField = toolBar->findChild<QLineEdit *>();
        const auto labels = toolBar->findChildren<QLabel *>();
        for (QLabel *label : labels)
            if (label->text().startsWith(QLatin1String("  /")))
                pageCount = label;
        scrollArea = qobject_cast<ScrollArea_Datasheet *>(window.centralWidget());
        picture = window.findChild<Label_Datasheet *>(QStringLiteral("picture"));
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    void trigger(const char *text) { actions.value(QLatin1String(text))->trigger(); }
    // Clicks the action's tool button, as the user does.
    void click(const char *text)
    {
        QTest::mouseClick(toolBar->widgetForAction(actions.value(QLatin1String(text))), Qt::LeftButton);
    }
    // Paints the page and waits until every tile it needs has been rendered
    // (on the viewer's workers) and painted; false when that never happens.
    bool waitUntilPainted()
    {
        picture->repaint();
        for (int waited = 0; picture->pendingRenders() > 0 && waited < 30000; waited += 10)
            QTest::qWait(10);
        picture->repaint();
        return picture->pendingRenders() == 0;
    }
    bool enabled(const char *text) const { return actions.value(QLatin1String(text))->isEnabled(); }
    // What the tool bar says: page field, count label, previous and next enabled.
    QString state() const
    {
        return QStringLiteral("%1%2 %3%4")
            .arg(pageField->text(), pageCount->text().trimmed(),
                 enabled("Previous page") ? QStringLiteral("<") : QStringLiteral("-"),
                 enabled("Next page") ? QStringLiteral(">") : QStringLiteral("-"));
    }
    void wheel(QPoint angle)
    {
        QWheelEvent event(QPointF(50, 50), QPointF(50, 50), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(scrollArea->viewport(), &event);
    }
    // The page or image on display; empty while a message is shown.
    QSize pictureSize() const
    {
        return picture->hasPage() ? picture->size() : picture->pixmap(Qt::ReturnByValue).size();
    }
    QSize viewport() const { return scrollArea->maximumViewportSize(); }
    // The picture as painted, whole: only for one that fits the view.
    QImage shownPicture()
    {
        waitUntilPainted();
        return picture->grab().toImage();
    }
    // Types into the page field as the user does: click, select all, type.
    void typePage(const QString &text)
    {
        QTest::mouseClick(pageField, Qt::LeftButton);
        QTest::keyClick(pageField, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pageField, text);
    }
    // Types a page number and confirms it.
    void goToPage(const QString &number)
    {
        typePage(number);
        QTest::keyClick(pageField, Qt::Key_Return);
    }

    DatasheetPreviewWindow window;
    QToolBar *toolBar = nullptr;
    QHash<QString, QAction *> actions;
    QLineEdit *pageField = nullptr;
    QLabel *pageCount = nullptr;
    ScrollArea_Datasheet *scrollArea = nullptr;
    Label_Datasheet *picture = nullptr;
};
