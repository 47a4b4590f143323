#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QVector>

// Writes a PDF for viewer tests: one page per size given, in points, each
// white with a black box at `box` (points from the page's top-left corner)
// and its page number as text below the box. Returns false when the file
// could not be written.
bool writeTestPdf(const QString &path, const QVector<QSizeF> &pageSizes,
                  const QRectF &box = QRectF(50, 60, 40, 30));

// Writes a PDF object by object, for the unusual and damaged documents a
// painter cannot make: objects are numbered from 1 in the order given, and
// object 1 must be the catalogue. The cross-reference table is made to match.
bool writeRawPdf(const QString &path, const QList<QByteArray> &objects);
// A content stream object holding the given drawing operators.
QByteArray rawPdfStream(const QByteArray &content);

enum class PdfEncryption { Rc4_128, Aes256 };
// Copies a PDF with encryption, through MuPDF's writer. With an empty user
// password the file opens without asking; the owner password then only
// guards the permissions (here: no printing).
bool writeProtectedPdf(const QString &source, const QString &target, const QByteArray &userPassword,
                       const QByteArray &ownerPassword, PdfEncryption encryption = PdfEncryption::Rc4_128);

// How the images of writeHugeImagePdf() are stored. A grey Flate image can
// be decoded a band at a time; a JPEG has to be decoded from its start, and
// in colour it takes three times the memory; a progressive JPEG is decoded
// whole, whatever part of it is drawn.
enum class HugeImageEncoding { GreyFlate, RgbJpeg, ProgressiveJpeg };
// Writes an A4 PDF with one page per grey level given (0 black to 255
// white), each covered by one image of the given size in pixels: a few
// megabytes at most that MuPDF decodes for seconds whenever it draws a page.
bool writeHugeImagePdf(const QString &path, const QSize &pixels, const QList<int> &greys,
                       HugeImageEncoding encoding = HugeImageEncoding::GreyFlate);

// Writes a white one-bit PNG of any size, row by row, so that even a picture
// of gigabytes when decoded costs the test only its compressed bytes.
bool writeLargeTestPng(const QString &path, const QSize &size);
