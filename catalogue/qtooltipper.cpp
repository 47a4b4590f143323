#include "catalogue/qtooltipper.h"

#include "app/filesandfolders.h"
#include "app/globalsettings.h"
#include "catalogue/mastermodel.h"

#include <QHelpEvent>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolTip>

namespace {
constexpr int secondIconOffset = 22;
constexpr int iconWidth = 24;
constexpr int nameColumn = 1;
constexpr int packageColumn = 3;
constexpr int locationColumn = 5;
constexpr int previewColumn = 12;
} // namespace

QToolTipper::QToolTipper(QTableView *view)
    : QObject(view)
    , m_view(view)
{
}

QString QToolTipper::imageToolTip(const QString &path)
{
    if (path.isEmpty())
        return QString();
    // Escaped and double-quoted: an apostrophe in a folder name must not cut the path.
    return QStringLiteral("<img src=\"") + path.toHtmlEscaped() + QStringLiteral("\">");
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
    if (column == nameColumn && secondIcon) {
        imageZone = true;
        imagePath = FilesAndFolders::fullPath(index.sibling(index.row(), previewColumn).data().toString(),
                                              GlobalSettings::defaultFolderPreview);
    } else if ((column == packageColumn || column == locationColumn) && firstIcon) {
        imageZone = true;
        const auto *proxy = qobject_cast<const QSortFilterProxyModel *>(index.model());
        const QModelIndex source = proxy ? proxy->mapToSource(index) : index;
        const int role = column == packageColumn ? MasterModel::PackageImageRole : MasterModel::LocationImageRole;
        imagePath = source.data(role).toString();
    }

    if (imageZone) {
        if (imagePath.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), imageToolTip(imagePath), m_view, cell);
        return true;
    }

    int needed = textWidth + 4;
    if (column == nameColumn)
        needed = textWidth + 52;
    else if (column == packageColumn || column == locationColumn)
        needed = textWidth + 28;
    if (column == nameColumn && firstIcon) {
        QToolTip::hideText(); // the document button
    } else if (cell.width() < needed && !text.isEmpty()) {
        // Plain text: an imported name must never render as markup.
        QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal), m_view, cell);
    } else {
        QToolTip::hideText();
    }
    return true;
}
