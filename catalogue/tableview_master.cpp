#include "catalogue/tableview_master.h"

#include "app/desktopopener.h"
#include "app/errorhandler.h"
#include "app/sqltransaction.h"
#include "catalogue/catalogueroles.h"
#include "catalogue/delegate_master.h"
#include "catalogue/headerview_master.h"
#include "catalogue/mastermodel.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "catalogue/sortmarks.h"
#include "trees/elementdrag.h"

#include <QCursor>
#include <QDrag>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QMouseEvent>
#include <QSet>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QUrl>

#include <algorithm>
#include <vector>

TableView_Master::TableView_Master(QWidget *parent) : QTableView(parent)
{
    verticalHeader()->setDefaultSectionSize(24);
    setMouseTracking(true);
    setStyleSheet(QStringLiteral("QTableView::item:selected:!active {background: lightgray; color: black;}"));
    connect(this, &QAbstractItemView::clicked, this, &TableView_Master::openUrl);
    // The trees accept dropped elements only from a view that says it holds them.
    setProperty("elementTable", true);
}

void TableView_Master::setModel(QAbstractItemModel *model)
{
    m_proxy = qobject_cast<MySortFilterProxyModel *>(model);
    m_master = m_proxy ? qobject_cast<MasterModel *>(m_proxy->sourceModel()) : nullptr;
    QTableView::setModel(model);
}

void TableView_Master::setItemDelegate(Delegate_Master *delegate)
{
    m_delegate = delegate;
    QTableView::setItemDelegate(delegate);
}

void TableView_Master::setHorizontalHeader(HeaderView_Master *header)
{
    QTableView::setHorizontalHeader(header);
    m_header = header;
}

void TableView_Master::leaveEvent(QEvent *event)
{
    if (m_delegate)
        m_delegate->clearHover();
    viewport()->update();
    QTableView::leaveEvent(event);
}

void TableView_Master::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    for (const QModelIndex &index : {previous, current}) {
        if (index.isValid())
            viewport()->update(0, rowViewportPosition(index.row()), viewport()->width(),
                               rowHeight(index.row()));
    }
}

void TableView_Master::mousePressEvent(QMouseEvent *event)
{
    m_pressedOnCell = indexAt(event->pos()).isValid();
    QTableView::mousePressEvent(event);
}

void TableView_Master::mouseMoveEvent(QMouseEvent *event)
{
    // Before a drag starts, Qt lists every selected cell (all columns of
    // thousands of rows) only to learn that one of them can be dragged. Every
    // cell of the catalogue can, so a selection is enough: the view goes into
    // its dragging state at once, and the drag starts once the mouse has
    // moved far enough, as it would have.
    if (m_pressedOnCell && dragEnabled() && state() == NoState && event->buttons() != Qt::NoButton &&
        selectionModel() && selectionModel()->hasSelection())
        setState(DraggingState);
    QTableView::mouseMoveEvent(event);
}

QMimeData *TableView_Master::selectedElementsMimeData() const
{
    if (!selectionModel() || !model())
        return nullptr;
    // Straight from the selection's ranges: the table selects whole rows,
    // and selectedRows() would test each row against every range again.
    std::vector<int> rows;
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    if (rows.empty())
        return nullptr;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QByteArray ids;
    ids.reserve(int(rows.size()) * 8);
    for (int row : rows)
        ids += QByteArray::number(model()->index(row, Catalogue::IdColumn).data().toLongLong()) + '\n';
    auto *data = new QMimeData;
    data->setData(QLatin1String(ElementDrag::MimeType), ids);
    return data;
}

void TableView_Master::startDrag(Qt::DropActions supportedActions)
{
    QMimeData *data = selectedElementsMimeData();
    if (!data)
        return;
    m_pressedOnCell = false;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);

    // Only the rows in sight are looked at for the picture.
    const int first = qMax(0, rowAt(0));
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = model()->rowCount() - 1;
    QRect shown;
    for (int row = first; row <= last; ++row) {
        if (selectionModel()->isRowSelected(row, rootIndex()))
            shown |= QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    }
    shown &= viewport()->rect();
    if (!shown.isEmpty()) {
        drag->setPixmap(viewport()->grab(shown));
        drag->setHotSpot(viewport()->mapFromGlobal(QCursor::pos()) - shown.topLeft());
    }

    Qt::DropAction action = defaultDropAction();
    if (action == Qt::IgnoreAction || !(supportedActions & action))
        action = (supportedActions & Qt::CopyAction) ? Qt::CopyAction : Qt::IgnoreAction;
    // Whatever the drop answers, the rows stay: the tree's host moves the
    // elements in the catalogue and lists them anew.
    drag->exec(supportedActions, action);
}

void TableView_Master::initHeaderList()
{
    m_labels.clear();
    if (!model())
        return;
    for (int section = 0; section < model()->columnCount(); ++section)
        m_labels << SortMarks::strip(model()->headerData(section, Qt::Horizontal).toString());
}

void TableView_Master::updateHeaderParamsList(const QStringList &parameterNames)
{
    m_labels.clear();
    if (m_master) {
        for (int section = 0; section < Catalogue::FirstParameterColumn; ++section)
            m_labels << SortMarks::strip(m_master->headerData(section, Qt::Horizontal).toString());
    }
    m_labels << parameterNames;
}

void TableView_Master::onHeaderClicked(int section)
{
    const Qt::SortOrder indicator = horizontalHeader()->sortIndicatorOrder();
    const bool ctrl = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
    int position = -1;
    for (int i = 0; i < m_sortKeys.size(); ++i) {
        if (m_sortKeys.at(i).first == section)
            position = i;
    }
    if (!ctrl || m_sortKeys.isEmpty()) {
        m_sortKeys = {{section, indicator}};
    } else if (position >= 0) {
        const Qt::SortOrder order = position == m_sortKeys.size() - 1 ? indicator : Qt::AscendingOrder;
        m_sortKeys.removeAt(position);
        m_sortKeys.append({section, order});
    } else {
        m_sortKeys.append({section, Qt::AscendingOrder});
    }
    emit sortIndicatorChanged(section, indicator);
    updateSortMarks();
}

void TableView_Master::updateSortMarks()
{
    if (!m_proxy || !m_master)
        return;
    // The other table, or a rename, may have changed a title since the labels
    // were taken: take them afresh so that an old title never comes back.
    initHeaderList();
    const int columns = m_proxy->columnCount();
    QStringList marked = m_labels;
    QList<SortKey> keys;
    for (const SortKey &key : qAsConst(m_sortKeys)) {
        // A key whose column went away with a reload is kept but neither marked nor sorted.
        if (key.first >= columns || key.first >= marked.size())
            continue;
        keys.append(key);
        marked[key.first] =
            SortMarks::mark(marked.at(key.first), key.second == Qt::AscendingOrder, keys.size());
    }
    const int marks = qMin(int(marked.size()), columns);
    {
        const QSignalBlocker blocker(m_master);
        for (int section = 0; section < marks; ++section)
            m_master->setHeaderData(section, Qt::Horizontal, marked.at(section), Qt::EditRole);
    }
    // One notice for all the titles: the headers make room for the marks.
    if (marks > 0)
        emit m_master->headerDataChanged(Qt::Horizontal, 0, marks - 1);
    m_proxy->setSortKeys(keys);
    horizontalHeader()->viewport()->update();
}

void TableView_Master::openUrl(const QModelIndex &index)
{
    if (!index.isValid() || !m_proxy || !m_master)
        return;
    const QModelIndex source = m_proxy->mapToSource(index);
    if (source.column() != Catalogue::ProviderColumn)
        return;
    const QVariant link = m_master->data(source, Catalogue::RelatedRowRole);
    if (link.isNull() || link.toString().trimmed().isEmpty())
        return;
    // "www.example.com" is a web address; a file or another program never is.
    DesktopOpener::openWebPage(QUrl::fromUserInput(link.toString().trimmed()));
}

void TableView_Master::makeRowCurrentAndSelected(int row)
{
    // Not selectRow(): it reads the keyboard modifiers still held from the
    // user's last click, so a held Ctrl would toggle the row and a held Shift
    // extend the selection. The row alone is selected, whatever is held.
    QItemSelectionModel *selection = selectionModel();
    if (!selection || !model() || row < 0 || row >= model()->rowCount())
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    selection->setCurrentIndex(model()->index(row, column),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TableView_Master::selectRowWithoutSignals(int row)
{
    QItemSelectionModel *selection = selectionModel();
    if (!selection || row < 0)
        return;
    {
        const QSignalBlocker blocker(selection);
        makeRowCurrentAndSelected(row);
    }
    // The view learns of the new selection only through the blocked signals.
    viewport()->update();
    verticalHeader()->viewport()->update();
}

void TableView_Master::selectElement(const QVariant &elementId)
{
    if (!m_proxy || !m_master)
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    const int sourceRow = m_master->rowOfId(elementId);
    if (sourceRow < 0)
        return;
    const QModelIndex index = m_proxy->mapFromSource(m_master->index(sourceRow, 0));
    if (!index.isValid())
        return;
    selectRowWithoutSignals(index.row());
    scrollToRow(m_proxy->index(index.row(), column), QAbstractItemView::EnsureVisible);
}

void TableView_Master::selectRowSilently(int row)
{
    selectRowWithoutSignals(row);
    scrollToRow(currentIndex(), QAbstractItemView::PositionAtCenter);
}

void TableView_Master::scrollToRow(const QModelIndex &index, ScrollHint hint)
{
    // A view does not scroll to a cell of a hidden column, and the current
    // cell is often one: the hidden ID column. A column in sight takes its
    // place, so the view keeps its horizontal position.
    QModelIndex cell = index;
    if (cell.isValid() && isColumnHidden(cell.column())) {
        const int shown = columnAt(0);
        if (shown < 0)
            return;
        cell = cell.siblingAtColumn(shown);
    }
    scrollTo(cell, hint);
}

bool TableView_Master::deleteSelectedElements()
{
    if (!m_master || !selectionModel())
        return false;
    const int currentRow = currentIndex().row();
    QSet<int> rowSet;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    for (const QModelIndex &index : selected)
        rowSet.insert(index.row());
    QList<int> rows = rowSet.values();
    std::sort(rows.begin(), rows.end());

    bool ok = true;
    {
        SqlTransaction transaction;
        const bool began = transaction.isActive();
        QSqlQuery query;
        ok = began && query.prepare(QStringLiteral("DELETE FROM [elements] WHERE [ID] = ?"));
        for (int row : qAsConst(rows)) {
            if (!ok)
                break;
            query.addBindValue(model()->index(row, 0).data());
            ok = query.exec();
        }
        // A statement that failed may also have ended the transaction: its
        // own error says why.
        if (!began) {
            ErrorHandler::showSqlError(QStringLiteral("TableView_Master::deleteSelectedElements()"),
                                       transaction.lastStatement(), transaction.lastError(), this);
        } else if (!ok) {
            ErrorHandler::showSqlError(QStringLiteral("TableView_Master::deleteSelectedElements()"), query,
                                       this);
        } else if (!transaction.commit()) {
            ok = false;
            ErrorHandler::showSqlError(QStringLiteral("TableView_Master::deleteSelectedElements()"),
                                       transaction.lastStatement(), transaction.lastError(), this);
        }
    }
    // A failed deletion changed nothing, so the table already shows what the
    // file holds; reading it again would only wait once more for a lock.
    if (!ok)
        return false;
    m_master->refresh();
    const int rowCount = model()->rowCount();
    if (rowCount > 0)
        makeRowCurrentAndSelected(qMin(currentRow, rowCount - 1));
    return ok;
}
