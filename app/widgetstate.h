#pragma once

#include <QByteArray>

class QHeaderView;
class QMainWindow;
class QSplitter;
class QWidget;

// Checks the saved layouts kept in "config.ini" before a widget restores them.
// Qt trusts the counts and indices in these byte arrays: a count larger than
// the data makes it reserve gigabytes, an index out of range makes it read
// outside its lists; either ends the program at start-up. Each check reads the
// state the way the widget will and accepts it only when every count fits the
// bytes that follow and every index and size is in range. An empty state is
// accepted: restoring it changes nothing. The restore functions hand a safe
// state to the widget and leave the widget as it is otherwise; true when the
// widget took the state.
namespace WidgetState {

// QHeaderView::saveState().
bool isSafeHeaderState(const QByteArray &state);
// QSplitter::saveState().
bool isSafeSplitterState(const QByteArray &state);
// QMainWindow::saveState() of a window with tool bars and no dock widgets.
bool isSafeMainWindowState(const QByteArray &state);
// QWidget::saveGeometry(). Qt takes the saved size as it stands, however
// large: a window of tens of thousands of pixels a side takes gigabytes and
// ends the program. A geometry is accepted only when the window's rectangles
// each lie on one of the screens there are now; a window that does not fit
// keeps its default size and place.
bool isSafeGeometry(const QByteArray &geometry);

bool restoreHeader(QHeaderView *header, const QByteArray &state);
bool restoreSplitter(QSplitter *splitter, const QByteArray &state);
bool restoreMainWindow(QMainWindow *window, const QByteArray &state, int version);
// For every window that remembers where it was.
bool restoreGeometry(QWidget *window, const QByteArray &geometry);

} // namespace WidgetState
