/*
 * Decides, for each tooltip event over an element table's cell, whether to show an image, the
 * cell's full text or nothing. It finds the cell under the pointer and checks whether the pointer
 * sits on an icon strip at the cell's left edge. An icon of the name, package or location column
 * shows that image; otherwise the text's width is compared with the cell's. Every tooltip event
 * over a cell is consumed.
 */
#include "catalogue/qtooltipper.h"

#include "app/filesandfolders.h"
#include "app/globalsettings.h"
#include "catalogue/catalogueroles.h"

#include <QHelpEvent>
#include <QTextDocument>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolTip>

namespace {
// The icon strips: the first spans 0 to 24 px from the cell's left edge, the second 22 to 46; a
// pointer at 22 to 24 lies in both.
constexpr int secondIconOffset = 22;
constexpr int iconWidth = 24;
} // namespace

QToolTipper::QToolTipper(QTableView *view)
    : QObject(view)
    , m_view(view)
{
}

bool QToolTipper::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);

    const auto *help = static_cast<QHelpEvent *>(event);
    QWidget *viewport = m_view->viewport();
    const QPoint position = viewport->mapFromGlobal(help->globalPos());
    const QModelIndex index = m_view->indexAt(position);
    if (!index.isValid()) {
        QToolTip::hideText();
        return QObject::eventFilter(watched, event);
    }

    const QString text = index.data().toString();
    QFont font = m_view->font();
    // The text of a cell in the current row is measured in bold.
    if (m_view->currentIndex().row() == index.row())
        font.setWeight(QFont::Bold);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);

    const QRect cell = m_view->visualRect(index);
    const int x = position.x();
    const bool firstIcon = x >= cell.left() && x <= cell.left() + iconWidth;
    const bool secondIcon = x >= cell.left() + secondIconOffset && x <= cell.left() + secondIconOffset + iconWidth;
    const int column = index.column();

    QString imagePath;
    bool imageZone = false;
    if (column == Catalogue::NameColumn && secondIcon) {
        imageZone = true;
        imagePath = FilesAndFolders::fullPath(index.sibling(index.row(), Catalogue::PreviewColumn).data().toString(),
                                              GlobalSettings::defaultFolderPreview);
    } else if ((column == Catalogue::PackageColumn || column == Catalogue::LocationColumn) && firstIcon) {
        imageZone = true;
        const auto *proxy = qobject_cast<const QSortFilterProxyModel *>(index.model());
        // The image path roles are read from the source model, through the proxy when the view's
        // model is a sort proxy.
        const QModelIndex source = proxy ? proxy->mapToSource(index) : index;
        const int role = column == Catalogue::PackageColumn ? Catalogue::PackageImagePathRole : Catalogue::LocationImagePathRole;
        imagePath = source.data(role).toString();
    }

    if (imageZone) {
        if (imagePath.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), FilesAndFolders::imageToolTip(imagePath), m_view, cell);
        // The event is consumed even when the path is empty, so no text tooltip appears over an
        // icon.
        return true;
    }

    // Adds room for the margins and icons: a name 100 px wide needs 152 px, so in a 140-px cell
    // its full text is shown.
    int needed = textWidth + 4;
    if (column == Catalogue::NameColumn)
        needed = textWidth + 52;
    else if (column == Catalogue::PackageColumn || column == Catalogue::LocationColumn)
        needed = textWidth + 28;
    if (column == Catalogue::NameColumn && firstIcon) {
        QToolTip::hideText(); // the document button
    } else if (cell.width() < needed && !text.isEmpty()) {
        // Plain text: an imported name must never render as markup.
        QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal), m_view, cell);
    } else {
        QToolTip::hideText();
    }
    return true;
}
