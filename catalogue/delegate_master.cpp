/*
 * Paints and edits the element tables and writes back the element dialog's mapped fields. The
 * constructor looks up the view, proxy and master model once, from the parent. paint and
 * editorEvent share the hover and pressed flags that decide how the document button in the name
 * cell is drawn. createEditor and setModelData work in source-model positions: parameter cells go
 * through a ParameterEditor, relation combos store an ID, and the rest falls to the base delegate.
 */
#include "catalogue/delegate_master.h"

#include "catalogue/catalogueroles.h"

#include "app/filesandfolders.h"
#include "app/globalsettings.h"
#include "app/prompt.h"
#include "catalogue/mastermodel.h"
#include "catalogue/mysortfilterproxymodel.h"
#include "catalogue/parametereditor.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QSqlTableModel>
#include <QTableView>
#include <QTimer>

namespace {
// The document button's width at the left of the name cell; the cell's text is shifted right by
// the same amount, and mouse hits are tested against it.
constexpr int buttonZoneWidth = 24;
// The side of the mark in front of a name: a file-type icon's, which a row fits.
constexpr int markSide = 16;

// The image at the mark's size, sharp on a high-resolution screen too.
QPixmap markPixmap(const QString &file)
{
    // Without an application object the ratio is 1. At ratio 2 the image is scaled to 32 by 32,
    // and declaring the ratio keeps it drawn at 16 logical pixels.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap = QPixmap(file).scaled(QSize(markSide, markSide) * ratio, Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}
} // namespace

// A parent that is not a QTableView, such as the dialog's mapper, leaves the view, proxy and
// master null, and paint then defers to the base class. The proxy and master are found only if the
// view's model is already set at this point.
Delegate_Master::Delegate_Master(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_view(qobject_cast<QTableView *>(parent))
    , m_documentPixmap(markPixmap(QStringLiteral(":/Icons/Document.png")))
{
    if (m_view) {
        m_proxy = qobject_cast<MySortFilterProxyModel *>(m_view->model());
        m_master = m_proxy ? qobject_cast<MasterModel *>(m_proxy->sourceModel())
                           : qobject_cast<MasterModel *>(m_view->model());
    }
}

void Delegate_Master::clearHover()
{
    // The repaint is scheduled before the flag is cleared; the next paint then draws the name
    // cells without the button.
    repaintViewport();
    m_hover = false;
}

void Delegate_Master::repaintViewport() const
{
    if (m_view)
        m_view->viewport()->update();
}

QString Delegate_Master::datasheetText(const QModelIndex &index) const
{
    // The sibling comes from index's own model, so in a table the datasheet column is counted in
    // the proxy's columns.
    return index.sibling(index.row(), m_datasheetColumn).data().toString();
}

bool Delegate_Master::overButton(const QPoint &position, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // The zone spans the full cell height from the cell's left edge. An element with no datasheets
    // has no button, so no position counts as over it.
    const QRect zone(option.rect.left(), option.rect.top(), buttonZoneWidth, option.rect.height());
    return zone.contains(position) && !datasheetText(index).isEmpty();
}

void Delegate_Master::drawButton(QPainter *painter, const QRect &cell) const
{
    QStyleOptionButton button;
    button.rect = QRect(cell.left(), cell.top(), buttonZoneWidth, 23);
    // The button looks sunken while a press is in progress, and raised and hovered otherwise,
    // since it is drawn only under the cursor.
    button.state = m_pressed ? (QStyle::State_Enabled | QStyle::State_Sunken)
                             : (QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_MouseOver);
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
}

QPixmap Delegate_Master::fileIcon(const QString &storedName) const
{
    // One icon per file type, whatever the number of rows painted.
    const QString path = FilesAndFolders::fullPath(storedName, GlobalSettings::defaultFolderDatasheet);
    // A missing file has no type to show; asked for an empty path, the icon
    // provider answers with a disk drive. Not cached: the next file of that
    // suffix may well exist.
    if (path.isEmpty())
        return m_documentPixmap;
    // Cached by complete suffix in the application-wide pixmap cache: for "a.tar.gz" the key ends
    // in "tar.gz", so every file of that suffix shares one icon, taken from the first resolved
    // path.
    const QString key = QStringLiteral("trelvik-filetype:") + QFileInfo(storedName).completeSuffix();
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QFileIconProvider().icon(QFileInfo(path)).pixmap(markSide, markSide);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

void Delegate_Master::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!m_view) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt(option);
    // Every cell of the view's current row is bold; only the row is compared.
    if (m_view->currentIndex().row() == index.row())
        opt.font.setWeight(QFont::Bold);

    const int column = index.column();
    if (column == m_providerColumn && m_master && m_proxy) {
        const QModelIndex source = m_proxy->mapToSource(index);
        // A provider whose RelatedRowRole, read from the master through the proxy, is non-empty
        // gets the palette's link colour and is underlined under the mouse. Both the proxy and the
        // master are needed for this.
        if (!m_master->data(source, Catalogue::RelatedRowRole).toString().isEmpty()) {
            opt.palette.setBrush(QPalette::Text, QBrush(option.palette.color(QPalette::Link)));
            if (option.state & QStyle::State_MouseOver)
                opt.font.setUnderline(true);
        }
    }
    if (column == m_packageColumn || column == m_locationColumn)
        opt.features = QStyleOptionViewItem::HasDecoration;

    if (column == m_nameColumn) {
        opt.features = QStyleOptionViewItem::HasDecoration;
        const QRect cell = option.rect;
        // The item's own background under the button zone too, so that the
        // selected row looks the same across the whole cell.
        QStyleOptionViewItem background(option);
        initStyleOption(&background, index);
        background.text.clear();
        background.icon = QIcon();
        const QWidget *widget = option.widget;
        (widget ? widget->style() : QApplication::style())
            ->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);
        // The text and decoration start after the button zone, so they never overlap the button or
        // the file mark.
        opt.rect.setLeft(opt.rect.left() + buttonZoneWidth);
        const QString datasheets = datasheetText(index);
        if (!datasheets.isEmpty()) {
            // The cursor is read directly because hover here means the 24-pixel zone, not the
            // whole cell. m_hover is mutable so that this const paint can record it.
            const QPoint cursor = m_view->viewport()->mapFromGlobal(QCursor::pos());
            const QRect zone(cell.left(), cell.top(), buttonZoneWidth, cell.height());
            if (zone.contains(cursor)) {
                drawButton(painter, cell);
                m_hover = true;
            }
            const QStringList entries = datasheets.split(QLatin1Char(';'));
            // A single entry gets its file type's icon; two or more, separated by ";", get the
            // generic document mark. For example, "a.pdf" shows the PDF type's icon, while
            // "a.pdf;b.txt" shows the document mark.
            const QPixmap icon = entries.size() == 1 ? fileIcon(datasheets) : m_documentPixmap;
            if (!icon.isNull())
                painter->drawPixmap(cell.left() + 4, cell.top() + (cell.height() - markSide) / 2 + 1, icon);
        }
    }
    // The base class paints last, over the background already drawn, using the adjusted option.
    QStyledItemDelegate::paint(painter, opt, index);
}

bool Delegate_Master::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
                       || type == QEvent::MouseMove;
    // Only press, release and move events in the name column drive the button.
    if (mouse && index.column() == m_nameColumn) {
        const auto *mouseEvent = static_cast<QMouseEvent *>(event);
        const bool over = overButton(mouseEvent->pos(), option, index);
        if (type == QEvent::MouseButtonPress) {
            // A press anywhere in the name cell sets the pressed look, which shows wherever the
            // button is drawn.
            m_pressed = true;
            repaintViewport();
        } else if (type == QEvent::MouseButtonRelease) {
            m_pressed = false;
            repaintViewport();
            // A click counts only if the mouse is released over the button. Fewer than two entries
            // are reported as one datasheet, more as a list: "a.pdf;b.pdf" emits
            // documentListClicked with two names.
            if (over) {
                const QString text = index.sibling(index.row(), m_datasheetColumn).data().toString();
                const QStringList entries = text.split(QLatin1Char(';'));
                if (entries.size() < 2)
                    emit documentClicked(text);
                else
                    emit documentListClicked(entries);
            }
        } else if (!m_hover && over) {
            repaintViewport();
            m_hover = true;
        } else if (m_hover && !over) {
            repaintViewport();
            m_hover = false;
        }
    } else if (mouse && m_hover) {
        repaintViewport();
        m_hover = false;
    }
    // The event is always passed on, so selection and editing still follow a click on the button.
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void Delegate_Master::reportRefusal(const QString &refusal) const
{
    // Said once the editor has closed: a box shown while it is still open
    // would take its focus and have it committed a second time.
    const QPointer<QWidget> parent = m_view;
    const QString title = tr("Value not stored");
    const QString text = refusal + QLatin1Char('\n') + tr("The cell keeps its previous value.");
    // A zero-delay single shot runs once the current event handling has returned. The QPointer
    // goes null if the view is destroyed first, and the const_cast only supplies the timer's
    // context object, whose destruction cancels the call.
    QTimer::singleShot(0, const_cast<Delegate_Master *>(this),
                       [parent, title, text] { Prompt::warning(parent, title, text); });
}

QWidget *Delegate_Master::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    // Columns before the first parameter column, and delegates without a master, get the base
    // editor.
    if (index.column() < Catalogue::FirstParameterColumn || !m_master)
        return QStyledItemDelegate::createEditor(parent, option, index);
    const QModelIndex source = m_proxy ? m_proxy->mapToSource(index) : index;
    // Source column numbers are used because the master's header and unit lookups are asked in its
    // own positions.
    const QVariant pointer = m_master->headerData(source.column(), Qt::Horizontal, Catalogue::ParameterIdRole);
    auto *editor = new ParameterEditor(source.column(), pointer, parent);
    editor->setValue(source.data(Qt::EditRole));
    editor->setUnitID(m_master->parameterUnit(source.row(), source.column()));
    return editor;
}

void Delegate_Master::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // An invalid index writes nothing.
    if (!index.isValid())
        return;
    auto *proxy = qobject_cast<MySortFilterProxyModel *>(model);
    // Handles both the table's proxy and the mapper's direct master model; for any other model,
    // master is null.
    auto *master = qobject_cast<MasterModel *>(proxy ? proxy->sourceModel() : model);
    const QModelIndex source = proxy ? proxy->mapToSource(index) : index;
    const int column = source.column();

    // An editor whose text property is empty, or missing, stores NULL in the note-file column
    // rather than an empty string.
    if (column == Catalogue::NoteFileColumn && editor->property("text").toString().isEmpty()) {
        model->setData(index, QVariant(), Qt::EditRole);
        return;
    }
    // Columns from the unit text column onward are parameters, written only by a ParameterEditor
    // whose value was modified.
    if (column >= Catalogue::UnitTextColumn) {
        auto *parameterEditor = qobject_cast<ParameterEditor *>(editor);
        // Nothing the user did not change is written back.
        if (!parameterEditor || !master || !parameterEditor->isModified())
            return;
        const QString refusal = parameterEditor->refusal();
        if (!refusal.isEmpty()) {
            reportRefusal(refusal);
            return;
        }
        const QVariant value = parameterEditor->value();
        // A cleared value is stored with a null unit, so no unit outlives its value.
        const QVariant unit = value.isNull() ? QVariant() : parameterEditor->unitID();
        // Value and unit go to the master in one call, through the source index and the editor's
        // parameter identifier.
        master->setParameterValue(source, parameterEditor->pointerID(), value, unit);
        return;
    }
    if (master && master->relationModel(column)) {
        auto *combo = qobject_cast<QComboBox *>(editor);
        // Only a combo with a user property is written; any other editor leaves the relation cell
        // as it was.
        if (!combo || editor->metaObject()->userProperty().name() == nullptr)
            return;
        // The empty entry of a combo stands for no related row.
        const QModelIndex chosen = combo->model()->index(combo->currentIndex(), 0);
        // The ID comes from column 0 of the combo's model, not from the shown text.
        const QVariant id = chosen.isValid() ? chosen.data() : QVariant();
        // An empty ID becomes NULL. A current index of -1 gives an invalid chosen index and so
        // NULL as well.
        model->setData(index, id.toString().isEmpty() ? QVariant() : id, Qt::EditRole);
        return;
    }
    // Every other column is handled by the base class.
    QStyledItemDelegate::setModelData(editor, model, index);
}
