/*
 * Paints tree entries with the view's current entry in bold, and with a marker pixmap before
 * entries whose ImageRole data is set. The size hint makes those rows taller to match. When
 * editing starts, the editor gets the entry's text, or a default name when that text is empty, and
 * the text is selected. The parent is taken to be the view: its current index picks the bold entry
 * and its object name picks the default name.
 */
#include "trees/treewidgetdelegate.h"

#include "trees/treewidget_editable.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPainter>

#include <limits>

namespace {
bool hasImage(const QModelIndex &index)
{
    return !index.data(TreeWidget_Editable::ImageRole).isNull();
}
} // namespace

TreeWidgetDelegate::TreeWidgetDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_marker(QPixmap(QStringLiteral(":/Icons/Cabinet.png"))
                   .scaled(MarkerSize, MarkerSize, Qt::KeepAspectRatio, Qt::SmoothTransformation))
{}

TreeWidgetDelegate::~TreeWidgetDelegate() = default;

void TreeWidgetDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    // A parent that is not an item view leaves every entry in normal weight.
    const auto *view = qobject_cast<const QAbstractItemView *>(parent());
    if (view && index == view->currentIndex())
        opt.font.setWeight(QFont::Bold);
    if (hasImage(index)) {
        // The marker is centred vertically and then moved down one pixel: in a 24-pixel row it is
        // drawn 5 pixels below the top.
        painter->drawPixmap(opt.rect.left(), opt.rect.top() + (opt.rect.height() - MarkerSize) / 2 + 1,
                            m_marker);
        // The base paint then draws the text after the 16-pixel marker and a 2-pixel gap.
        opt.rect.setLeft(opt.rect.left() + MarkerSize + 2);
    }
    QStyledItemDelegate::paint(painter, opt, index);
}

QSize TreeWidgetDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (hasImage(index))
        size.rheight() += 4;
    return size;
}

void TreeWidgetDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    QString text = index.data(Qt::EditRole).toString();
    if (text.isEmpty()) {
        text = parent() && parent()->objectName() == QLatin1String("treeWidget_category") ? tr("New category")
                                                                                          : tr("New section");
    }
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    // A line edit keeps 32767 characters by default: a longer name, stored
    // by an import or another tool, would be cut by a rename that left it as it was.
    if (lineEdit)
        lineEdit->setMaxLength(std::numeric_limits<int>::max());
    // The editor's user property takes the text, so editors other than a line edit are filled too.
    const QMetaProperty property = editor->metaObject()->userProperty();
    if (property.isValid())
        property.write(editor, text);
    if (lineEdit)
        lineEdit->selectAll();
}
