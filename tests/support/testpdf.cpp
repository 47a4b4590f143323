#include "tests/support/testpdf.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

bool writeTestPdf(const QString &path, const QVector<QSizeF> &pageSizes, const QRectF &box)
{
    if (pageSizes.isEmpty())
        return false;
    {
        QPdfWriter writer(path);
        // One painter unit is one point, so boxes land where the test says.
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageSize(QPageSize(pageSizes.first(), QPageSize::Point, QString(), QPageSize::ExactMatch));
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        for (int i = 0; i < pageSizes.size(); ++i) {
            if (i > 0) {
                writer.setPageSize(
                    QPageSize(pageSizes.at(i), QPageSize::Point, QString(), QPageSize::ExactMatch));
                writer.newPage();
            }
            painter.fillRect(box, Qt::black);
            painter.drawText(QPointF(box.left(), box.bottom() + 20), QString::number(i + 1));
        }
        if (!painter.end())
            return false;
    }
    return QFile::exists(path);
}
