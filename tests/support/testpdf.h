#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

// Writes a PDF for viewer tests: one page per size given, in points, each
// white with a black box at `box` (points from the page's top-left corner)
// and its page number as text below the box. Returns false when the file
// could not be written.
bool writeTestPdf(const QString &path, const QVector<QSizeF> &pageSizes,
                  const QRectF &box = QRectF(50, 60, 40, 30));
