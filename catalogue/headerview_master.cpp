/*
 * A horizontal header whose parameter sections each carry a filter editor (operator box, value
 * edit, units box) in a strip along its foot. The strip's height is reserved through the
 * viewport's bottom margin. adjustPositions moves the editors after every resize, move or scroll,
 * and fitSection widens sections to their titles and editors whenever a title changes. Editor
 * input is gathered into a FILTER_DATA and emitted with the section number. Hidden sections are
 * kept in m_hidden so they can be hidden again, and dragging is kept from carrying a section
 * across the boundary between common and parameter sections.
 */
#include "catalogue/headerview_master.h"

#include "app/textroom.h"
#include "app/widgetstate.h"
#include "catalogue/catalogueroles.h"
#include "catalogue/filteredit.h"
#include "catalogue/mastermodel.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "catalogue/plaintextedit_renamer.h"
#include "catalogue/sortmarks.h"
#include "catalogue/sqlquerymodel_units.h"
#include "catalogue/tableview_master.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGridLayout>
#include <QMouseEvent>
#include <QScrollBar>

namespace {
constexpr int firstParameterSection = Catalogue::FirstParameterColumn;
// Added to the base header height in sizeHint, on top of the filter strip.
constexpr int extraHeight = 13;
// Columns of the units query.
constexpr int unitBaseColumn = 2;
// These follow the SELECT list in loadUnits: Parent_ID is column 2, Factor column 3 and Unit_ID
// column 5.
constexpr int unitFactorColumn = 3;
constexpr int unitIdColumn = 5;

bool isParameterSection(int section)
{
    return section >= firstParameterSection;
}

// A SQL NULL comes back as a typed null. Turning it into an invalid variant keeps "no unit" in the
// single form FILTER_DATA expects.
QVariant nonNull(const QVariant &value)
{
    return value.isNull() ? QVariant() : value;
}
} // namespace

HeaderView_Master::HeaderView_Master(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setSortIndicatorShown(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setStyleSheet(QStringLiteral(
        "QHeaderView::down-arrow {width: 14px; height: 14px; subcontrol-position: top;} QHeaderView::section "
        "{padding-left: 0px; padding-top: 10px;} QHeaderView::up-arrow {width: 14px; height: 14px; "
        "subcontrol-position: top;}"));
    // Editors follow section widths; a moved section triggers checkSectionState, which repositions
    // them too.
    connect(this, &QHeaderView::sectionResized, this, &HeaderView_Master::adjustPositions);
    connect(this, &QHeaderView::sectionMoved, this, &HeaderView_Master::checkSectionState);
    // A section shown again gets room for its title; new sections have new titles.
    connect(this, &QHeaderView::sectionResized, this, [this](int section, int oldSize) {
        if (oldSize == 0)
            fitSection(section);
    });
    connect(this, &QHeaderView::sectionCountChanged, this, [this](int oldCount, int newCount) {
        // Indexes that appear or disappear lose their remembered title, so fitChangedTitles treats
        // them as changed. For example, going from 20 to 18 sections, or from 18 to 20, drops
        // entries 18 and 19.
        for (int section = qMin(oldCount, newCount); section < qMax(oldCount, newCount); ++section)
            m_titles.remove(section);
        fitChangedTitles();
    });
    // The section is taken when the menu is asked for: the menu itself may be
    // moved away from the click near a screen edge.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { m_menuSection = logicalIndexAt(position); });
    // Editor x positions depend on the header offset, so scrolling the table must move them as
    // well.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(parent)) {
        connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                &HeaderView_Master::adjustPositions);
        connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this,
                &HeaderView_Master::adjustPositions);
    }
}

void HeaderView_Master::loadUnits(int section, SqlQueryModel_Units *model) const
{
    if (!model)
        return;
    // Cleared first, so a section with no parameter ID ends up with no query loaded.
    model->clear();
    bool isNumber = false;
    const QVariant id = this->model()
                            ? this->model()->headerData(section, Qt::Horizontal, Catalogue::ParameterIdRole)
                            : QVariant();
    const qlonglong parameter = id.toLongLong(&isNumber);
    // The isNull test rejects a typed NULL even when the conversion reports success, so it can
    // never become a parameter 0.
    if (!isNumber || id.isNull())
        return; // no parameter: only the empty entry, and no query
    // The ID is a converted integer, not user text. Units are ordered by their Indx column.
    model->setQuery(
        QStringLiteral("SELECT DISTINCT [Units].[Name],[Units].[Indx],[Units].[Parent_ID],[Units].[Factor],"
                       "[Units_Pointers].[Pointer_ID],[Units_Pointers].[Unit_ID] FROM [Units] LEFT JOIN "
                       "[Units_Pointers] ON [Units_Pointers].[Unit_ID] = [Units].[ID] WHERE "
                       "[Units_Pointers].[Pointer_ID] = %1 ORDER BY [Units].[Indx] ASC")
            .arg(parameter));
}

QWidget *HeaderView_Master::createFilterEditor(int section)
{
    // Every editor is a child of the header, so it is deleted with it; setFilterWidgets deletes
    // the old set.
    auto *container = new QWidget(this);
    container->setMinimumWidth(50);
    auto *layout = new QGridLayout(container);
    layout->setHorizontalSpacing(0);
    layout->setVerticalSpacing(1);
    layout->setContentsMargins(2, 0, 0, 1);

    auto *operators = new QComboBox(container);
    // inputChanged finds the combo boxes by these object names, so the names must not change.
    operators->setObjectName(QStringLiteral("comboOper"));
    operators->addItems({QStringLiteral("="), QStringLiteral("<>"), QStringLiteral(">"), QStringLiteral(">="),
                         QStringLiteral("<"), QStringLiteral("<=")});
    // As narrow as the form wants it, wide enough for "<>", ">=" and "<=".
    operators->setFixedWidth(qMax(40, operators->sizeHint().width()));
    operators->setCursor(Qt::ArrowCursor);
    // The "column" property tells inputChanged which section the input belongs to.
    operators->setProperty("column", section);

    auto *value = new FilterEdit(container);
    value->setProperty("column", section);

    auto *units = new QComboBox(container);
    units->setObjectName(QStringLiteral("comboUnits"));
    units->setCursor(Qt::ArrowCursor);
    units->setProperty("column", section);
    auto *unitsModel = new SqlQueryModel_Units(units);
    // Filled before setModel, so the box first shows the finished list.
    loadUnits(section, unitsModel);
    units->setModel(unitsModel);
    units->setModelColumn(0);

    layout->addWidget(operators, 0, 0);
    layout->addWidget(value, 0, 1);
    layout->addWidget(units, 1, 0, 1, 2);

    // The value is applied only on Return or on a clear, not on each keystroke; the boxes apply on
    // every index change.
    connect(value, &QLineEdit::returnPressed, this, &HeaderView_Master::inputChanged);
    connect(value, &FilterEdit::clicked, this, &HeaderView_Master::inputChanged);
    connect(operators, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HeaderView_Master::inputChanged);
    connect(units, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HeaderView_Master::inputChanged);
    // Created after the header may already be visible, so the container is shown explicitly.
    container->show();
    return container;
}

void HeaderView_Master::generateFilters(int count)
{
    QList<QWidget *> editors;
    for (int i = 0; i < count; ++i)
        editors << createFilterEditor(filterSection(i));
    setFilterWidgets(editors);
}

void HeaderView_Master::removeFilters()
{
    setFilterWidgets({});
}

void HeaderView_Master::setFilterWidgets(const QList<QWidget *> &widgets)
{
    // The header owns the editors, so the old ones are deleted before the list is replaced.
    qDeleteAll(m_filters);
    m_filters = widgets;
    for (int i = 0; i < m_filters.size(); ++i)
        fitSection(filterSection(i));
    // updateGeometries reserves the strip for the new editor height; adjustPositions then places
    // them.
    updateGeometries();
    adjustPositions();
}

void HeaderView_Master::setModel(QAbstractItemModel *model)
{
    // Connections to a previous model are dropped so its signals can no longer refit this header.
    for (const QMetaObject::Connection &connection : qAsConst(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    // With no remembered titles, every section of the new model counts as changed and is fitted
    // once.
    m_titles.clear();
    QHeaderView::setModel(model);
    if (model) {
        // After the header's own handling: the sections are in place.
        m_modelConnections << connect(model, &QAbstractItemModel::headerDataChanged, this,
                                      &HeaderView_Master::fitChangedTitles)
                           << connect(model, &QAbstractItemModel::modelReset, this,
                                      &HeaderView_Master::fitChangedTitles);
    }
    // Runs even without a model; fitChangedTitles then returns at once.
    fitChangedTitles();
}

void HeaderView_Master::fitChangedTitles()
{
    if (!model())
        return;
    for (int section = 0; section < count(); ++section) {
        const QString title = model()->headerData(section, orientation()).toString();
        const auto known = m_titles.constFind(section);
        // An unchanged title leaves the section alone, so a width the user set by hand survives
        // header updates.
        if (known != m_titles.constEnd() && *known == title)
            continue;
        m_titles.insert(section, title);
        fitSection(section);
    }
}

void HeaderView_Master::fitSection(int section)
{
    if (section < 0 || section >= count() || isSectionHidden(section))
        return;
    // The title sets a lower bound first; the editor may widen the section further.
    TextRoom::widenToTitle(this, section);
    // A filter editor lies under its section, one pixel narrower.
    for (int i = 0; i < m_filters.size(); ++i) {
        // The editor is drawn one pixel narrower than its section, so the section needs hint + 1:
        // a 60-pixel editor hint asks for 61.
        const int editor = m_filters.at(i)->minimumSizeHint().width() + 1;
        if (filterSection(i) == section && sectionSize(section) < editor)
            resizeSection(section, editor);
    }
}

int HeaderView_Master::filterSection(int index) const
{
    return firstParameterSection + index;
}

int HeaderView_Master::filterStripHeight() const
{
    // Every editor is built alike, so the first one's height stands for the whole strip.
    return m_filters.isEmpty() ? 0 : m_filters.first()->sizeHint().height();
}

QSize HeaderView_Master::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // Sections stay the base hint's height, with the extra space and the strip below them.
    size.rheight() += extraHeight + filterStripHeight();
    return size;
}

void HeaderView_Master::updateGeometries()
{
    // The filter editors live in a strip below the section titles.
    const int strip = filterStripHeight() ? filterStripHeight() + 2 : 0;
    // Strip is the editor height plus 2 pixels, or 0 without editors; the margins are set only
    // when they differ.
    if (viewportMargins().bottom() != strip)
        setViewportMargins(0, 0, 0, strip);
    QHeaderView::updateGeometries();
    adjustPositions();
}

void HeaderView_Master::adjustPositions()
{
    // The strip is at the foot of the header as it stands, not of its size
    // hint: asking for the hint may run the header's pending layout, which
    // lands here again while Qt still computes the hint (as zero).
    const int start = offset() < 0 ? 0 : offset();
    for (int i = 0; i < m_filters.size(); ++i) {
        QWidget *editor = m_filters.at(i);
        const int section = filterSection(i);
        const int editorHeight = editor->sizeHint().height();
        // An editor whose section is hidden, or beyond the current count, is hidden rather than
        // placed.
        editor->setVisible(!isSectionHidden(section) && section < count());
        // A negative offset counts as 0. For example, a section at 300 with offset 120 puts its
        // editor at x 179, with 2 pixels left below the editor.
        editor->move(sectionPosition(section) - start - 1, height() - editorHeight - 2);
        editor->resize(sectionSize(section) - 1, editorHeight);
    }
}

void HeaderView_Master::inputChanged()
{
    // The sender is one of an editor's three widgets, and their shared parent is the editor
    // container.
    auto *sender = qobject_cast<QWidget *>(this->sender());
    QWidget *container = sender ? sender->parentWidget() : nullptr;
    if (!container)
        return;
    auto *operators = container->findChild<QComboBox *>(QStringLiteral("comboOper"));
    auto *units = container->findChild<QComboBox *>(QStringLiteral("comboUnits"));
    // The only line edit in the container is the FilterEdit.
    auto *value = container->findChild<QLineEdit *>();
    if (!operators || !units || !value)
        return;

    FILTER_DATA filter;
    // All three widgets are read on every signal, so each emission carries the complete filter.
    filter.condition = operators->currentIndex();
    // Commas become dots, so "4,7" is stored as "4.7".
    filter.value = value->text().replace(QLatin1Char(','), QLatin1Char('.'));
    // The empty entry is no unit: invalid variants, not nulls of some type.
    const QAbstractItemModel *unitsModel = units->model();
    const int row = units->currentIndex();
    // An index outside the units model gives invalid data, which also means no unit.
    filter.unitID = nonNull(unitsModel->index(row, unitIdColumn).data());
    filter.factor = nonNull(unitsModel->index(row, unitFactorColumn).data());
    filter.baseUnitID = nonNull(unitsModel->index(row, unitBaseColumn).data());
    emit filterChanged(sender->property("column").toInt(), filter);
}

void HeaderView_Master::checkSectionState(int logicalIndex, int oldVisualIndex, int newVisualIndex)
{
    // Only moves of parameter sections are reported; the editors are repositioned for any move.
    if (isParameterSection(logicalIndex))
        emit parametersSequenceChanged(logicalIndex, oldVisualIndex, newVisualIndex);
    updateGeometries();
}

void HeaderView_Master::updateSortIndicator(int section, Qt::SortOrder order)
{
    setSortIndicator(section, order);
}

void HeaderView_Master::showEditor()
{
    auto *table = qobject_cast<QTableView *>(parentWidget());
    // The section captured when the context menu was requested, not the current mouse position.
    const int section = m_menuSection;
    if (!table || section < 0 || !model())
        return;
    // Sort marks are stripped so that only the title itself is offered for editing.
    const QString text = SortMarks::strip(model()->headerData(section, Qt::Horizontal).toString());
    auto *editor = new PlainTextEdit_Renamer(text, this);
    editor->setProperty("section", section);
    // The editor covers the section's visible part over the full header height.
    editor->setGeometry(sectionViewportPosition(section), 0, sectionSize(section), height());
    // Losing focus commits the new name; cancelling detaches this connection first.
    connect(editor, &PlainTextEdit_Renamer::lostFocus, this, &HeaderView_Master::setColumnName);
    connect(editor, &PlainTextEdit_Renamer::inputCanceled, this, [this, editor, table] {
        // The table takes the focus back (left to hiding, the focus would stay
        // on the doomed editor, as the table keeps a Tab for itself); the
        // editor losing it must not commit.
        disconnect(editor, &PlainTextEdit_Renamer::lostFocus, this, &HeaderView_Master::setColumnName);
        table->setFocus(Qt::OtherFocusReason);
        editor->hide();
        editor->deleteLater();
    });
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    editor->selectAll();
}

void HeaderView_Master::setColumnName()
{
    auto *editor = qobject_cast<PlainTextEdit_Renamer *>(sender());
    auto *proxy = qobject_cast<MySortFilterProxyModel *>(model());
    auto *master = proxy ? qobject_cast<MasterModel *>(proxy->sourceModel()) : nullptr;
    auto *table = qobject_cast<TableView_Master *>(parentWidget());
    // Renaming works only on a MySortFilterProxyModel over a MasterModel in a TableView_Master;
    // otherwise the editor stays open.
    if (!editor || !master || !table)
        return;
    // Disconnected before hiding, because hiding may take the focus away again and re-enter this
    // slot.
    disconnect(editor, &PlainTextEdit_Renamer::lostFocus, this, &HeaderView_Master::setColumnName);
    const int section = editor->property("section").toInt();
    master->renameColumn(section, editor->toPlainText());
    // The table rebuilds its header after the model renames the column.
    table->initHeaderList();
    editor->hide();
    editor->deleteLater();
}

void HeaderView_Master::updateHiddenSectionsList()
{
    // Only adds: a section shown by plain showSection stays listed until showSectionListed removes
    // it.
    for (int section = 0; section < count(); ++section) {
        if (isSectionHidden(section) && !m_hidden.contains(section))
            m_hidden << section;
    }
}

void HeaderView_Master::hideExcludedSections()
{
    // Each excluded section is hidden and recorded; the scan afterwards adds any other hidden
    // section.
    for (int section : qAsConst(m_excluded))
        hideSectionListed(section);
    updateHiddenSectionsList();
}

void HeaderView_Master::showExcludedSections()
{
    // Excluded sections leave the list as they are shown; the scan re-adds those still hidden.
    for (int section : qAsConst(m_excluded))
        showSectionListed(section);
    updateHiddenSectionsList();
}

void HeaderView_Master::hideSectionListed(int section)
{
    if (!m_hidden.contains(section))
        m_hidden << section;
    hideSection(section);
}

void HeaderView_Master::showSectionListed(int section)
{
    m_hidden.removeAll(section);
    showSection(section);
}

void HeaderView_Master::hideListedSections()
{
    // Re-applies the recorded list, for example after a reload, without changing it.
    for (int section : qAsConst(m_hidden))
        hideSection(section);
}

void HeaderView_Master::showListedSections()
{
    for (int section : qAsConst(m_hidden))
        showSection(section);
}

void HeaderView_Master::hideParameterSections()
{
    // Bounded by the model's column count, not the header's count.
    const int columns = model() ? model()->columnCount() : 0;
    for (int section = firstParameterSection; section < columns; ++section)
        hideSectionListed(section);
}

QList<int> HeaderView_Master::visibleSections() const
{
    QList<int> sections;
    // Only common sections 2 up to the first parameter section are reported; sections 0 and 1
    // never are.
    for (int section = 2; section < firstParameterSection; ++section) {
        if (!isSectionHidden(section))
            sections << section;
    }
    return sections;
}

void HeaderView_Master::setVisibleSections(const QList<int> &sections)
{
    // Every common section missing from the list is hidden and recorded. Sections 0, 1 and the
    // parameter sections are left as they are.
    for (int section = 2; section < firstParameterSection; ++section) {
        if (sections.contains(section))
            showSectionListed(section);
        else
            hideSectionListed(section);
    }
}

void HeaderView_Master::restoreHeaderState(const QByteArray &state)
{
    WidgetState::restoreHeader(this, state);
    // Sections the restored state hides are added to the recorded list.
    updateHiddenSectionsList();
}

void HeaderView_Master::mousePressEvent(QMouseEvent *event)
{
    // Remembered so mouseMoveEvent knows which side of the boundary the drag started on.
    m_pressedSection = logicalIndexAt(event->pos());
    QHeaderView::mousePressEvent(event);
}

void HeaderView_Master::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressedSection = -1;
    QHeaderView::mouseReleaseEvent(event);
}

void HeaderView_Master::mouseMoveEvent(QMouseEvent *event)
{
    // A split cursor means a section is being resized, which is not restricted.
    if ((event->buttons() & Qt::LeftButton) && m_pressedSection >= 0 &&
        cursor().shape() != Qt::SplitHCursor) {
        const int over = logicalIndexAt(event->pos());
        // Beyond the last section logicalIndexAt gives -1, which counts as a common position, so a
        // parameter section cannot be dragged there.
        const bool overParameter = over >= 0 && isParameterSection(over);
        // A dragged section never crosses the border between common and parameter sections.
        if (isParameterSection(m_pressedSection) != overParameter) {
            // Accepting without calling the base class stops the move at the boundary.
            event->accept();
            return;
        }
    }
    QHeaderView::mouseMoveEvent(event);
}
