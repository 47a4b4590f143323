/*
 * Writes PDFs and images for viewer tests in four ways. QPdfWriter paints ordinary pages, and
 * writeRawPdf assembles objects and a matching cross-reference table by hand. MuPDF re-saves an
 * existing file with encryption, and zlib and libjpeg produce images whose decoded size far
 * exceeds their compressed bytes. writeHugeImagePdf builds on writeRawPdf and rawPdfStream,
 * feeding them Flate or JPEG image streams, and writeLargeTestPng wraps the same row deflater in
 * PNG chunks. Each writer returns false when a step it checks fails.
 */
#include "tests/support/testpdf.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QtEndian>

#include <cstdlib>
#include <cstring>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}
#include <zlib.h>
// jpeglib.h needs the standard types declared first.
#include <cstdio>
#include <jpeglib.h>

bool writeTestPdf(const QString &path, const QVector<QSizeF> &pageSizes, const QRectF &box)
{
    // An empty list has no first page to size the writer with.
    if (pageSizes.isEmpty())
        return false;
    {
        // The writer lives in its own block so that it is destroyed before the file is checked.
        QPdfWriter writer(path);
        // One painter unit is one point, so boxes land where the test says.
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // The first page's size must be set before painter.begin(). Each later size is set just
        // before newPage(), so the new page takes it.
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
            // The page number goes 20 points below the box: a box at (50, 60) of size 40 by 30
            // puts the text's baseline at (50, 110).
            painter.drawText(QPointF(box.left(), box.bottom() + 20), QString::number(i + 1));
        }
        if (!painter.end())
            return false;
    }
    return QFile::exists(path);
}

bool writeRawPdf(const QString &path, const QList<QByteArray> &objects)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Each offset is taken before its object is appended, so it is the byte position of that
        // object's "N 0 obj" line, which the cross-reference table needs.
        offsets << int(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const int table = int(pdf.size());
    // Object 0 is the head of the free list. With three objects, the section reads "0 4" and /Size
    // is 4.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (int offset : std::as_const(offsets))
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // startxref points back at the xref keyword, whose offset was saved in table.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(table) + "\n%%EOF\n";
    QFile file(path);
    // A short write or a failed flush counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.flush();
}

QByteArray rawPdfStream(const QByteArray &content)
{
    // Length counts the content's bytes only, not the newlines around it.
    return "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

bool writeProtectedPdf(const QString &source, const QString &target, const QByteArray &userPassword,
                       const QByteArray &ownerPassword, PdfEncryption encryption)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    pdf_write_options options = pdf_default_write_options;
    options.do_encrypt = encryption == PdfEncryption::Aes256 ? PDF_ENCRYPT_AES_256 : PDF_ENCRYPT_RC4_128;
    // Every permission bit is granted except the two for printing.
    options.permissions = ~PDF_PERM_PRINT & ~PDF_PERM_PRINT_HQ;
    // strcpy also writes the terminating zero, so each password must be at least one byte shorter
    // than its buffer.
    if (userPassword.size() >= int(sizeof options.upwd_utf8) ||
        ownerPassword.size() >= int(sizeof options.opwd_utf8))
        return false;
    std::strcpy(options.upwd_utf8, userPassword.constData());
    std::strcpy(options.opwd_utf8, ownerPassword.constData());

    fz_context *ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!ctx)
        return false;
    pdf_document *document = nullptr;
    bool written = false;
    // fz_try is built on setjmp, so variables changed inside it and read after it are marked with
    // fz_var to keep their values.
    fz_var(document);
    fz_var(written);
    fz_try(ctx)
    {
        document = pdf_open_document(ctx, from.constData());
        pdf_save_document(ctx, document, to.constData(), &options);
        // Reached only if both opening and saving return without throwing.
        written = true;
    }
    // Runs after success and failure alike, so the document is dropped on both paths.
    fz_always(ctx)
    {
        pdf_drop_document(ctx, document);
    }
    fz_catch(ctx)
    {
        written = false;
    }
    // The context is dropped only after the document that belongs to it.
    fz_drop_context(ctx);
    return written;
}

namespace {

// Rows of the same bytes, deflated one by one; null when zlib fails.
QByteArray deflatedRows(const QByteArray &row, int rows)
{
    // Zero-initialised, so zalloc, zfree and opaque are null and zlib uses its own allocator.
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK)
        return QByteArray();
    QByteArray compressed;
    // A 64 KiB output window reused by every deflate call; what each call writes is appended to
    // compressed.
    QByteArray buffer(1 << 16, '\0');
    QByteArray input = row;
    bool ok = true;
    for (int y = 0; y < rows && ok; ++y) {
        const bool last = y + 1 == rows;
        stream.next_in = reinterpret_cast<Bytef *>(input.data());
        stream.avail_in = uInt(input.size());
        int result = Z_OK;
        // The loop repeats while a call filled the whole buffer, since more output may still be
        // pending. On the last row it also repeats until zlib reports the end of the stream.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            // Only the last row is finished with Z_FINISH; earlier rows let zlib carry input
            // across rows.
            result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            // Appends only the bytes this call produced: the buffer size less what is still free.
            compressed.append(buffer.constData(), buffer.size() - int(stream.avail_out));
        } while (stream.avail_out == 0 || (last && result != Z_STREAM_END));
    }
    // Frees zlib's state on success and failure alike.
    deflateEnd(&stream);
    return ok ? compressed : QByteArray();
}

QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray chunk(4, '\0');
    // The length field counts the data only, not the type or the CRC.
    qToBigEndian(quint32(data.size()), chunk.data());
    const QByteArray body = QByteArray(type, 4) + data;
    chunk += body;
    QByteArray crc(4, '\0');
    // The CRC covers the four type bytes and the data, as PNG requires.
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))),
                 crc.data());
    return chunk + crc;
}

} // namespace

bool writeLargeTestPng(const QString &path, const QSize &size)
{
    if (size.isEmpty())
        return false;
    // Each row: filter type 0, then one bit per pixel, all white.
    QByteArray row(1 + (size.width() + 7) / 8, char(0xff));
    // A width of 10 makes the row 1 + (10 + 7) / 8 = 3 bytes: the filter byte, then two pixel
    // bytes whose last six bits pad the row. Byte 0 set to zero selects no filtering.
    row[0] = 0;
    // All rows are identical, so one row is deflated height times.
    const QByteArray compressed = deflatedRows(row, size.height());
    if (compressed.isEmpty())
        return false;

    // The remaining IHDR bytes (compression, filter, interlace) stay zero. With a bit depth of 1
    // in greyscale, each set bit is a white pixel.
    QByteArray header(13, '\0');
    qToBigEndian(quint32(size.width()), header.data());
    qToBigEndian(quint32(size.height()), header.data() + 4);
    header[8] = 1; // bit depth
    header[9] = 0; // greyscale
    // The 8-byte PNG signature comes first, then the header, the data and an empty end chunk.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
                           pngChunk("IDAT", compressed) + pngChunk("IEND", QByteArray());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(png) == png.size() && file.flush();
}

namespace {

// An RGB JPEG of the given size, compressed row by row so that the test holds
// only its compressed bytes (a progressive one needs all its coefficients); each row runs from the grey level
// to a tint of it, so the decoder has real work on every block. Null when libjpeg fails.
QByteArray rgbJpeg(const QSize &pixels, int grey, bool progressive)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    // libjpeg's default error handler ends the process; the sizes here are
    // checked before, so only a failed allocation can reach it.
    jpeg_create_compress(&info);
    // The viewer bounds libjpeg's memory through the environment; writing a
    // progressive image needs all of it at once.
    info.mem->max_memory_to_use = 0;
    // jpeg_mem_dest allocates and grows buffer and reports its length in size once compression
    // finishes; the buffer is released with free below.
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(pixels.width());
    info.image_height = JDIMENSION(pixels.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Quality 50, with baseline-compatible quantisation tables.
    jpeg_set_quality(&info, 50, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    QByteArray row(pixels.width() * 3, Qt::Uninitialized);
    for (int x = 0; x < pixels.width(); ++x) {
        // shade grows from 0 to at most 63 across the row. With width 100 and grey 200, x = 50
        // gives shade 32 and the pixel (200, 232, 168); qBound keeps values such as 240 + 63 at
        // 255.
        const int shade = x * 64 / pixels.width();
        row[3 * x] = char(grey);
        row[3 * x + 1] = char(qBound(0, grey + shade, 255));
        row[3 * x + 2] = char(qBound(0, grey - shade, 255));
    }
    // One row buffer serves every scanline, so every row of the image is the same.
    JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row.data())};
    while (info.next_scanline < info.image_height)
        jpeg_write_scanlines(&info, rows, 1);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray jpeg(reinterpret_cast<const char *>(buffer), int(size));
    std::free(buffer);
    return jpeg;
}

} // namespace

bool writeHugeImagePdf(const QString &path, const QSize &pixels, const QList<int> &greys,
                       HugeImageEncoding encoding)
{
    // An empty image or an empty list of grey levels gives no page to write.
    if (pixels.isEmpty() || greys.isEmpty())
        return false;
    QByteArray kids;
    // Object 2, the page tree, is filled in after the loop, once every page number is known.
    // Object 3 is the one content stream shared by all pages, and it scales the unit image to the
    // 595 by 842 point page.
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", QByteArray(),
                              rawPdfStream("q 595 0 0 842 0 0 cm /Im Do Q")};
    const bool jpeg = encoding != HugeImageEncoding::GreyFlate;
    for (int grey : greys) {
        const QByteArray image = jpeg ? rgbJpeg(pixels, grey, encoding == HugeImageEncoding::ProgressiveJpeg)
                                      : deflatedRows(QByteArray(pixels.width(), char(grey)), pixels.height());
        if (image.isEmpty())
            return false;
        // Each grey adds two objects, the page and then its image: with two greys, the pages are 4
        // and 6 and their images 5 and 7.
        const int page = objects.size() + 1;
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 3 0 R"
                   " /Resources << /XObject << /Im " +
                       QByteArray::number(page + 1) + " 0 R >> >> >>";
        // JPEG data is marked DCTDecode in RGB; deflated rows are FlateDecode in grey, one byte
        // per pixel.
        objects << "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(pixels.width()) +
                       " /Height " + QByteArray::number(pixels.height()) +
                       (jpeg ? " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length "
                             : " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode /Length ") +
                       QByteArray::number(image.size()) + " >>\nstream\n" + image + "\nendstream";
        kids += QByteArray::number(page) + " 0 R ";
    }
    // Count is the number of grey levels, one page each.
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(greys.size()) + " >>";
    return writeRawPdf(path, objects);
}
