#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QString>

// Images from outside (package and location images, element previews) made
// small enough for a tooltip. A small file can describe gigabytes of pixels,
// and a tooltip given the file itself decodes it whole, so the size is read
// from the header first and the image decoded scaled down, within a fixed
// memory bound; one too large for that, or one that cannot be read, is named
// in a short text instead.
class ImageThumbnail
{
    Q_DECLARE_TR_FUNCTIONS(ImageThumbnail)

public:
    // The longest side of a thumbnail; smaller images keep their size.
    static constexpr int maxSide = 512;
    // Most formats decode the whole image before it is scaled: 64 MB.
    static constexpr qint64 maxDecodedPixels = 16 * 1024 * 1024;
    // JPEG decodes at an eighth of its size, SVG draws at the size asked for,
    // so a larger image costs no more memory; this bounds the time.
    static constexpr qint64 maxScaledSourcePixels = 256 * 1024 * 1024;

    // The image at path, scaled to fit maxSide. Null, with the reason for the
    // user in problem, when it is missing, unreadable or too large.
    static QImage read(const QString &path, QString *problem);

    // Rich text showing the thumbnail (as a data URL, so the tooltip never
    // reads the file itself), or the reason it cannot be shown. Kept for the
    // file's name, size and time, since tooltips ask on every mouse move.
    static QString toolTip(const QString &path);
};
