// Printing of the selected rows of an element table, over as many pages as
// the columns and rows need.

#include "catalogue/printpagination.h"
#include "catalogue/tableview_master.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace {

int roundHalfAway(double value) { return int(std::lround(value)); }

void drawCell(QPainter &painter, const QRect &rect, const QString &text, int flags, bool filled, int inset)
{
    if (filled)
        painter.fillRect(rect, QBrush(Qt::lightGray));
    painter.drawRect(rect);
    painter.drawText(rect.adjusted(inset, inset, -inset, -inset), flags | Qt::TextWordWrap, text);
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
    const int headerHeight = top->height();
    const int numberWidth = side->width();
    const int roomForRows = pageHeight - headerHeight;
    const int roomForColumns = pageWidth - numberWidth;

    QVector<int> sections;
    QVector<int> widths;
    for (int visual = 0; visual < top->count(); ++visual) {
        const int logical = top->logicalIndex(visual);
        if (top->isSectionHidden(logical))
            continue;
        sections << logical;
        widths << top->sectionSize(logical);
    }
    QVector<int> rows;
    QVector<int> heights;
    QModelIndexList selected = selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    for (const QModelIndex &index : qAsConst(selected)) {
        rows << index.row();
        heights << side->sectionSize(index.row());
    }
    if (rows.isEmpty() || sections.isEmpty())
        return;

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
            drawCell(painter, QRect(0, 0, numberWidth, headerHeight), tr("N"), Qt::AlignCenter, true, 0);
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
                    drawCell(painter, QRect(x, y, widths.at(c), height), text, Qt::AlignLeft | Qt::AlignVCenter,
                             false, 2);
                    x += widths.at(c);
                }
                y += height;
            }
        }
        number += rowGroup.last - rowGroup.first + 1;
    }
}
