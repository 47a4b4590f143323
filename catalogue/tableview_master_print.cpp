// Printing of the selected rows of an element table, over as many pages as
// the columns and rows need.

#include "catalogue/printpagination.h"
#include "catalogue/tableview_master.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPrinter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

int roundHalfAway(double value)
{
    return int(std::lround(value));
}

// Cells wrap their text at word boundaries, and inside a word too long for
// the cell, so that nothing runs into the next cell.
QTextOption cellText(Qt::Alignment alignment)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

void drawCell(QPainter &painter, const QRect &rect, const QString &text, Qt::Alignment alignment, bool filled,
              int inset)
{
    if (filled)
        painter.fillRect(rect, QBrush(Qt::lightGray));
    painter.drawRect(rect);
    painter.drawText(QRectF(rect.adjusted(inset, inset, -inset, -inset)), text, cellText(alignment));
}

// The width of a line of text in the painter's current font, in whole pixels
// with one to spare.
int textWidth(QPainter &painter, const QString &text)
{
    return int(std::ceil(QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(text))) + 1;
}

// The height a cell of that width needs for its wrapped text, in the
// painter's current font.
int cellHeight(QPainter &painter, int width, const QString &text, int inset)
{
    if (text.isEmpty())
        return 0;
    const QRectF room(0, 0, qMax(1, width - 2 * inset), 1e6);
    // Most texts fit on one line: no need to lay them out.
    const QFontMetricsF metrics(painter.font(), painter.device());
    if (!text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) < room.width())
        return int(std::ceil(metrics.height())) + 2 * inset;
    return int(std::ceil(painter.boundingRect(room, text, cellText(Qt::AlignLeft)).height())) + 2 * inset;
}

} // namespace

void TableView_Master::setScale(int percent)
{
    // A scale of zero or less would divide the page by nothing.
    if (percent > 0)
        m_scale = percent / 100.0;
}

void TableView_Master::print(QPrinter *printer)
{
    if (!printer || !model() || !selectionModel() || m_scale <= 0)
        return;
    QPainter painter(printer);
    if (!painter.isActive())
        return;
    painter.scale(m_scale, m_scale);

    const QRectF printable = printer->pageLayout().paintRectPixels(printer->resolution());
    const double widthInches = printable.width() / printer->resolution();
    const double heightInches = printable.height() / printer->resolution();
    const int pageWidth = roundHalfAway(roundHalfAway(widthInches * logicalDpiX()) / m_scale);
    const int pageHeight = roundHalfAway(roundHalfAway(heightInches * logicalDpiY()) / m_scale);
    QHeaderView *top = horizontalHeader();
    QHeaderView *side = verticalHeader();

    QVector<int> sections;
    QVector<int> widths;
    for (int visual = 0; visual < top->count(); ++visual) {
        const int logical = top->logicalIndex(visual);
        if (top->isSectionHidden(logical))
            continue;
        sections << logical;
        widths << top->sectionSize(logical);
    }
    // The band of titles is as high as the header, or as the longest title needs.
    painter.setFont(top->font());
    const QString numberTitle = tr("N");
    const int numberTitleWidth = textWidth(painter, numberTitle) + 4;
    int headerHeight = top->height();
    for (int c = 0; c < sections.size(); ++c)
        headerHeight =
            qMax(headerHeight, cellHeight(painter, widths.at(c),
                                          model()->headerData(sections.at(c), Qt::Horizontal).toString(), 0));
    const int roomForRows = pageHeight - headerHeight;
    // A line is as high as its row in the view, or higher where a text
    // wraps into more lines than the row shows: a printed text is never cut.
    QVector<int> rows;
    QVector<int> heights;
    QModelIndexList selected = selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    painter.setFont(font());
    for (const QModelIndex &index : qAsConst(selected)) {
        int height = side->sectionSize(index.row());
        for (int c = 0; c < sections.size(); ++c)
            height =
                qMax(height, cellHeight(painter, widths.at(c),
                                        model()->index(index.row(), sections.at(c)).data().toString(), 2));
        rows << index.row();
        heights << height;
    }
    if (rows.isEmpty() || sections.isEmpty())
        return;
    // The numbers are as wide as the view's row numbers, or as the column's
    // title and the last number need (with 2 pixels a side, as in a cell).
    const int numberWidth =
        std::max({side->width(), numberTitleWidth, textWidth(painter, QString::number(rows.size())) + 4});
    const int roomForColumns = pageWidth - numberWidth;

    const QVector<PrintPagination::Span> columnGroups = PrintPagination::groups(widths, roomForColumns);
    const QVector<PrintPagination::Span> rowGroups = PrintPagination::groups(heights, roomForRows);

    int number = 1;
    bool firstPage = true;
    for (const PrintPagination::Span &rowGroup : rowGroups) {
        for (const PrintPagination::Span &columnGroup : columnGroups) {
            if (!firstPage)
                printer->newPage();
            firstPage = false;

            painter.setFont(top->font());
            drawCell(painter, QRect(0, 0, numberWidth, headerHeight), numberTitle, Qt::AlignCenter, true, 0);
            int x = numberWidth;
            for (int c = columnGroup.first; c <= columnGroup.last; ++c) {
                const QString title = model()->headerData(sections.at(c), Qt::Horizontal).toString();
                drawCell(painter, QRect(x, 0, widths.at(c), headerHeight), title, Qt::AlignCenter, true, 0);
                x += widths.at(c);
            }

            painter.setFont(font());
            int y = headerHeight;
            int rowNumber = number;
            for (int r = rowGroup.first; r <= rowGroup.last; ++r) {
                const int height = heights.at(r);
                drawCell(painter, QRect(0, y, numberWidth, height), QString::number(rowNumber++),
                         Qt::AlignLeft | Qt::AlignVCenter, false, 2);
                x = numberWidth;
                for (int c = columnGroup.first; c <= columnGroup.last; ++c) {
                    const QString text = model()->index(rows.at(r), sections.at(c)).data().toString();
                    drawCell(painter, QRect(x, y, widths.at(c), height), text,
                             Qt::AlignLeft | Qt::AlignVCenter, false, 2);
                    x += widths.at(c);
                }
                y += height;
            }
        }
        number += rowGroup.last - rowGroup.first + 1;
    }
}
