#include "app/textroom.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>

#include <cmath>

namespace TextRoom {

namespace {
// A title or a name longer than this (a pasted paragraph, say) is shortened
// rather than given a column wider than most screens can show beside others.
constexpr int widestColumn = 500;

int columnLimit(const QHeaderView *header)
{
    return qMin(widestColumn, header->maximumSectionSize());
}

// The width of the longest line in whole pixels, rounded up from its exact
// width (by which Qt decides to shorten a text), and a pixel to spare.
int textWidth(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return int(std::ceil(widest)) + 1;
}
} // namespace

int titleWidth(const QHeaderView *header, int section)
{
    const QAbstractItemModel *model = header->model();
    if (!model || header->orientation() != Qt::Horizontal)
        return 0;
    const QString title = model->headerData(section, Qt::Horizontal).toString();
    QStyle *style = header->style();

    // What the style keeps of a section for its label (padding, a sort mark
    // beside or above the title), measured on a wide section.
    constexpr int probe = 1000;
    QStyleOptionHeader option;
    option.initFrom(header);
    option.state |= QStyle::State_Horizontal | QStyle::State_Raised;
    option.orientation = Qt::Horizontal;
    option.rect = QRect(0, 0, probe, qMax(header->height(), 1));
    option.section = section;
    option.text = title;
    option.textAlignment = header->defaultAlignment();
    const bool marked = header->isSortIndicatorShown();
    if (marked)
        option.sortIndicator = QStyleOptionHeader::SortDown;
    int overhead = probe - style->subElementRect(QStyle::SE_HeaderLabel, &option, header).width() +
                   2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    if (marked && (style->styleHint(QStyle::SH_Header_ArrowAlignment, nullptr, header) & Qt::AlignVCenter))
        overhead += style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);

    const QVariant font = model->headerData(section, Qt::Horizontal, Qt::FontRole);
    return textWidth(font.canConvert<QFont>() ? font.value<QFont>() : header->font(), title) + overhead;
}

void widenToTitle(QHeaderView *header, int section)
{
    if (section < 0 || section >= header->count() || header->isSectionHidden(section))
        return;
    const int needed = qMin(titleWidth(header, section), columnLimit(header));
    if (header->sectionSize(section) < needed)
        header->resizeSection(section, needed);
}

void widenToTitles(QHeaderView *header)
{
    for (int section = 0; section < header->count(); ++section)
        widenToTitle(header, section);
}

void widenToContents(QTableView *table, int column)
{
    QHeaderView *header = table->horizontalHeader();
    if (column < 0 || column >= header->count() || header->isSectionHidden(column))
        return;
    widenToTitle(header, column);
    // The cells as the view's delegate measures them (a check box included).
    const int cells = static_cast<const QAbstractItemView *>(table)->sizeHintForColumn(column);
    if (table->columnWidth(column) < qMin(cells, columnLimit(header)))
        table->setColumnWidth(column, qMin(cells, columnLimit(header)));
}

int lineEditWidth(const QLineEdit *edit, const QString &text)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QMargins margins = edit->textMargins();
    // A line edit keeps 2 pixels a side between its frame and its text.
    const int contents = textWidth(edit->font(), text) + margins.left() + margins.right() + 4;
    return edit->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(contents, edit->sizeHint().height()), edit)
        .width();
}

void widenToText(QPushButton *button)
{
    // What the style keeps around a button's label, measured on a wide button,
    // and a margin of the style's own.
    constexpr int probe = 1000;
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = QRect(0, 0, probe, button->height());
    option.text = button->text();
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    QStyle *style = button->style();
    const int frame = probe - style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    const int width = textWidth(button->font(), button->text()) + frame +
                      style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
    button->setMaximumSize(button->maximumSize().expandedTo(QSize(width, button->sizeHint().height())));
    button->setMinimumWidth(qMin(width, button->maximumWidth()));
}

void growToLayout(QWidget *window)
{
    if (!window->layout())
        return;
    const QSize needed = window->layout()->minimumSize();
    window->setMaximumSize(window->maximumSize().expandedTo(needed));
    window->setMinimumSize(window->minimumSize().expandedTo(needed));
}

int windowTitleWidth(const QWidget *window)
{
    // The desktop draws the title bar in a font and with buttons of its own.
    // The usual kind: the title in bold, beside an icon and three buttons as
    // wide as the bar is high, with a margin of one more.
    QFont titleFont = window->font();
    titleFont.setBold(true);
    const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return int(std::ceil(QFontMetricsF(titleFont).horizontalAdvance(window->windowTitle()))) + 5 * bar;
}

void widenToWindowTitle(QWidget *window)
{
    const int needed = qMin(windowTitleWidth(window), window->maximumWidth());
    window->setMinimumWidth(qMax(window->minimumWidth(), needed));
    if (window->width() < needed)
        window->resize(needed, window->height());
}

} // namespace TextRoom
