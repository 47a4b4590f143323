/*
 * Finds the texts a window draws shorter than they are. cutTexts walks the window and all its
 * descendants, skips those not seen, and hands each to the check for its kind. Each check works
 * out the width the text needs, by the widget's font or its delegate, and the room the widget's
 * style gives it, and passes both to one Report. Report takes off what later siblings cover and
 * keeps one entry per text that needs more than its room; that list is the result.
 */
#include "tests/support/cuttexts.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

namespace {

// The text without the marks of keyboard shortcuts ("&Save" shows "Save").
QString shown(QString text)
{
    // Each doubled ampersand, which shows as one, is parked as a placeholder so that the removal
    // below spares it: "Save && &Quit" becomes "Save & Quit".
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// The room the longest line of a text needs not to be shortened: Qt's views
// and line edits elide a text by its exact (fractional) width, so the whole
// pixels of horizontalAdvance() may fall a little short.
int widthOf(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        int width = metrics.horizontalAdvance(line);
        // Starting at the rounded advance, the width grows one pixel at a time until elidedText()
        // returns the line whole; a line advancing 41 px that is still elided at 41 gives 42. Each
        // line of a multi-line text is measured alone, and the widest counts.
        while (metrics.elidedText(line, Qt::ElideRight, width) != line)
            ++width;
        widest = qMax(widest, width);
    }
    return widest;
}

// A name for the report: the widget's object name, else the nearest named ancestor's followed by
// the class name (an unnamed QLabel inside "filterPanel" gives "filterPanel > QLabel"), else the
// class name alone.
QString nameOf(const QWidget *widget)
{
    const QString kind = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (!parent->objectName().isEmpty())
            return parent->objectName() + QStringLiteral(" > ") + kind;
    }
    return kind;
}

// How much of a widget the siblings drawn over it hide, from either side
// (widgets squeezed below their size by a layout overlap).
int coveredWidth(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    if (!parent)
        return 0;
    const QObjectList &siblings = parent->children();
    const QRect area = widget->geometry();
    int fromLeft = 0;
    int fromRight = 0;
    // Only siblings after this widget in its parent's child list are counted, since later children
    // are drawn over earlier ones.
    for (int i = siblings.indexOf(const_cast<QWidget *>(widget)) + 1; i < siblings.size(); ++i) {
        const auto *sibling = qobject_cast<const QWidget *>(siblings.at(i));
        if (!sibling || !sibling->isVisible() || sibling->isWindow() || !sibling->geometry().intersects(area))
            continue;
        const QRect over = sibling->geometry() & area;
        // An overlap that starts right of the widget's left edge eats from the right, and any
        // other eats from the left; for a widget spanning 0 to 99 and a sibling over 80 to 119,
        // fromRight is 99 - 80 + 1 = 20.
        if (over.left() > area.left())
            fromRight = qMax(fromRight, area.right() - over.left() + 1);
        else
            fromLeft = qMax(fromLeft, over.right() - area.left() + 1);
    }
    // Capped at the widget's width, so the cover never counts for more than the widget is wide.
    return qMin(fromLeft + fromRight, area.width());
}

struct Report
{
    QStringList cuts;

    // Room is reduced by what siblings hide before the comparison, and an empty text is never
    // reported; an entry reads like: saveButton "Save": 40 px in 32.
    void check(const QWidget *widget, const QString &text, int needed, int room)
    {
        room -= coveredWidth(widget);
        if (!text.isEmpty() && needed > room)
            cuts << QStringLiteral("%1 \"%2\": %3 px in %4").arg(nameOf(widget), text).arg(needed).arg(room);
    }
};

// The room a line edit gives its text: inside its frame, its text margins and
// its own margin of 2 pixels a side, and not under a button laid over it.
int roomOf(const QLineEdit *edit)
{
    // Builds the frame option as the line edit does for its own drawing, so the style returns the
    // same contents rectangle.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    room = room.marginsRemoved(edit->textMargins()).adjusted(2, 0, -2, 0);
    // Visible direct children overlapping the text area, such as buttons laid over the edit, cut
    // it from the side of the centre they lie on; one right of the centre ends the room at its
    // left edge.
    for (const QWidget *child : edit->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible() || !child->geometry().intersects(room))
            continue;
        if (child->geometry().center().x() > room.center().x())
            room.setRight(child->geometry().left() - 1);
        else
            room.setLeft(child->geometry().right() + 1);
    }
    return room.width();
}

void checkButton(Report &report, const QAbstractButton *button)
{
    // Shortcut marks are stripped before measuring, because the button shows its text without
    // them; an empty shown text leaves nothing to check.
    const QString text = shown(button->text());
    if (text.isEmpty())
        return;
    if (const auto *tool = qobject_cast<const QToolButton *>(button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return; // the text is only a tool tip
        // A tool button that shows text is given its width less a fixed 4 pixels.
        report.check(button, text, widthOf(button->font(), text), button->width() - 4);
        return;
    }
    // Other buttons get the contents rectangle their style reports for their kind (check boxes and
    // radio buttons each their own), and an icon takes its width plus 4 pixels from that room.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox *>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton *>(button))
        contents = QStyle::SE_RadioButtonContents;
    int room = button->style()->subElementRect(contents, &option, button).width();
    if (!option.icon.isNull())
        room -= option.iconSize.width() + 4;
    report.check(button, text, widthOf(button->font(), text), room);
}

void checkLabel(Report &report, const QLabel *label)
{
    if (label->text().isEmpty())
        return;
    // A label measures its text (plain or rich) by its font.
    if (label->wordWrap()) {
        // A wrapping label is compared by height: the height its text needs at its present width
        // against the height it has.
        report.check(label, label->text(), label->heightForWidth(label->width()), label->height());
        return;
    }
    // An unwrapped label needs the width of its minimum size hint.
    report.check(label, label->text(), label->minimumSizeHint().width(), label->width());
}

void checkGroupBox(Report &report, const QGroupBox *group)
{
    if (group->title().isEmpty())
        return;
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.textAlignment = group->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (group->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    // The style places the title's label, beside the check box of a checkable group, within the
    // group; the title is cut when that label's right edge passes the group's width.
    const QRect label =
        group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    report.check(group, group->title(), label.right() + 1, group->width());
}

void checkLineEdit(Report &report, const QLineEdit *edit)
{
    // The fields of combo and spin boxes are measured with their box.
    if (qobject_cast<const QComboBox *>(edit->parentWidget()) ||
        qobject_cast<const QAbstractSpinBox *>(edit->parentWidget()))
        return;
    // An empty edit shows its placeholder; otherwise displayText() is measured, which in password
    // mode is the echo characters rather than the text.
    const QString text = edit->text().isEmpty() ? edit->placeholderText() : edit->displayText();
    report.check(edit, text, widthOf(edit->font(), text), roomOf(edit));
}

void checkComboBox(Report &report, const QComboBox *combo)
{
    int room = 0;
    // An editable box measures its room like any line edit; a box that is not editable gets the
    // edit field its style lays out beside the arrow.
    if (combo->isEditable() && combo->lineEdit()) {
        room = roomOf(combo->lineEdit());
    } else {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        option.frame = combo->hasFrame();
        option.subControls = QStyle::SC_All;
        room = combo->style()
                   ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                   .width();
    }
    // Any entry may become the one shown.
    for (int i = 0; i < combo->count(); ++i) {
        // An entry with an icon needs the icon's width plus 4 pixels beside its text.
        const int icon = combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4;
        report.check(combo, combo->itemText(i), widthOf(combo->font(), combo->itemText(i)) + icon, room);
    }
}

void checkSpinBox(Report &report, const QAbstractSpinBox *box)
{
    const auto *edit = box->findChild<QLineEdit *>();
    if (!edit)
        return;
    // The current text is always checked; an integer spin box also checks the texts of its minimum
    // and maximum, formatted with prefix, suffix and its locale, while other spin boxes are
    // checked by their current text only.
    QStringList texts{box->text()};
    // Every value of its range may be shown.
    if (const auto *spin = qobject_cast<const QSpinBox *>(box)) {
        for (int value : {spin->minimum(), spin->maximum()})
            texts << spin->prefix() + spin->locale().toString(value) + spin->suffix();
    }
    for (const QString &text : qAsConst(texts))
        report.check(box, text, widthOf(box->font(), text), roomOf(edit));
}

void checkTabBar(Report &report, const QTabBar *bar)
{
    // Too narrow a bar scrolls its tabs or shortens their texts.
    QStringList tabs;
    for (int i = 0; i < bar->count(); ++i)
        tabs << bar->tabText(i);
    // The bar's size hint, what it needs to show every tab whole, is set against its width; the
    // joined titles only name the tabs in the report.
    report.check(bar, tabs.join(QStringLiteral(" | ")), bar->sizeHint().width(), bar->width());
}

void checkHeader(Report &report, const QHeaderView *header)
{
    if (header->orientation() != Qt::Horizontal || !header->model())
        return;
    QStyle *style = header->style();
    // Whether the style draws the sort arrow beside the title, vertically centred, rather than
    // above it; only then does the arrow take width from the title.
    const bool arrowBeside =
        style->styleHint(QStyle::SH_Header_ArrowAlignment, nullptr, header) & Qt::AlignVCenter;
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section) || header->sectionSize(section) <= 0)
            continue;
        const QString title = header->model()->headerData(section, Qt::Horizontal).toString();
        QStyleOptionHeader option;
        option.initFrom(header);
        option.state |= QStyle::State_Horizontal | QStyle::State_Raised;
        option.orientation = Qt::Horizontal;
        option.rect = QRect(0, 0, header->sectionSize(section), header->height());
        option.section = section;
        option.text = title;
        option.textAlignment = header->defaultAlignment();
        // The option mirrors the section as the header draws it, with a sort indicator only on the
        // section the header marks.
        const bool sorted = header->isSortIndicatorShown() && header->sortIndicatorSection() == section;
        if (sorted)
            option.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder
                                       ? QStyleOptionHeader::SortDown
                                       : QStyleOptionHeader::SortUp;
        // As the header itself shortens a title: its label's room less its margins.
        int room = style->subElementRect(QStyle::SE_HeaderLabel, &option, header).width() -
                   2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        if (sorted && arrowBeside)
            room -= style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
        // A font the model gives for the title by FontRole is used for measuring; otherwise the
        // header's own font is.
        const QVariant font = header->model()->headerData(section, Qt::Horizontal, Qt::FontRole);
        report.check(header, title,
                     widthOf(font.canConvert<QFont>() ? font.value<QFont>() : header->font(), title), room);
    }
}

// The cells of the first column shown, as the view's delegate sizes them.
void checkFirstColumn(Report &report, const QTableView *table)
{
    const QHeaderView *header = table->horizontalHeader();
    const QAbstractItemModel *model = table->model();
    if (!model)
        return;
    int column = -1;
    // The first shown column is the first section in visual order that is not hidden, which after
    // moving need not be logical column 0; with every section hidden there is nothing to check.
    for (int visual = 0; visual < header->count() && column < 0; ++visual) {
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            column = header->logicalIndex(visual);
    }
    if (column < 0)
        return;
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.font = table->font();
    option.fontMetrics = table->fontMetrics();
    const int icon = table->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, table);
    // The decoration size falls back to the style's small icon size when the view has no valid
    // icon size.
    option.decorationSize = table->iconSize().isValid() ? table->iconSize() : QSize(icon, icon);
    option.showDecorationSelected = true;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, column);
        // Each row needs what its delegate's size hint asks for, set against the column's width.
        const int needed = table->itemDelegate(index)->sizeHint(option, index).width();
        report.check(table, index.data().toString(), needed, table->columnWidth(column));
    }
}

void checkList(Report &report, const QListView *list)
{
    const QAbstractItemModel *model = list->model();
    if (!model)
        return;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, list->modelColumn());
        // A fresh option per row carries the list's font; the delegate's size hint width for the
        // row's item is then set against the viewport's width.
        const QStyleOptionViewItem option = [&] {
            QStyleOptionViewItem o;
            o.initFrom(list);
            o.font = list->font();
            o.fontMetrics = list->fontMetrics();
            return o;
        }();
        report.check(list, index.data().toString(), list->itemDelegate()->sizeHint(option, index).width(),
                     list->viewport()->width());
    }
}

// Shown, and not clipped away by a parent (a closed panel, say).
bool isSeen(const QWidget *widget, const QWidget &window)
{
    if (!widget->isVisible())
        return false;
    // The widget's rectangle is carried up one parent at a time into parent coordinates and cut to
    // each parent's rectangle, stopping at the window; if nothing is left at any step, a parent
    // clips it away entirely.
    QRect area = widget->rect();
    for (const QWidget *w = widget; w != &window && w->parentWidget(); w = w->parentWidget()) {
        area = area.translated(w->pos()) & w->parentWidget()->rect();
        if (area.isEmpty())
            return false;
    }
    return true;
}

} // namespace

QStringList cutTexts(const QWidget &window)
{
    Report report;
    // The window itself is checked along with every descendant at any depth.
    QList<const QWidget *> widgets{&window};
    for (const QWidget *child : window.findChildren<QWidget *>())
        widgets << child;
    for (const QWidget *widget : qAsConst(widgets)) {
        if (!isSeen(widget, window))
            continue;
        // The first matching kind wins, so each widget gets one check; line edits inside combo and
        // spin boxes are passed over by checkLineEdit and measured with their box.
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            checkButton(report, button);
        else if (const auto *label = qobject_cast<const QLabel *>(widget))
            checkLabel(report, label);
        else if (const auto *group = qobject_cast<const QGroupBox *>(widget))
            checkGroupBox(report, group);
        else if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
            checkLineEdit(report, edit);
        else if (const auto *combo = qobject_cast<const QComboBox *>(widget))
            checkComboBox(report, combo);
        else if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
            checkSpinBox(report, spin);
        else if (const auto *bar = qobject_cast<const QTabBar *>(widget))
            checkTabBar(report, bar);
        else if (const auto *header = qobject_cast<const QHeaderView *>(widget))
            checkHeader(report, header);
        else if (const auto *table = qobject_cast<const QTableView *>(widget))
            checkFirstColumn(report, table);
        else if (const auto *list = qobject_cast<const QListView *>(widget))
            checkList(report, list);
    }
    return report.cuts;
}
