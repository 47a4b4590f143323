#include "app/imagethumbnail.h"

#include <QBuffer>
#include <QByteArray>
#include <QCache>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTextDocument>

namespace {

// Room for a few dozen thumbnails' texts, counted in characters.
constexpr int cachedCharacters = 8 * 1024 * 1024;

QString shownName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QImage ImageThumbnail::read(const QString &path, QString *problem)
{
    const auto refuse = [problem](const QString &why) {
        if (problem)
            *problem = why;
        return QImage();
    };
    // A pipe or a device would block the reader or never end.
    if (!QFileInfo(path).isFile())
        return refuse(tr("The image cannot be read:\n%1").arg(shownName(path)));
    QImageReader reader(path);
    // Applies the orientation a photo records, as the viewer does.
    reader.setAutoTransform(true);
    // From the file's header, before anything is decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return refuse(tr("The image cannot be read:\n%1").arg(shownName(path)));
    const QByteArray format = reader.format();
    const bool decodesScaled = format == "jpeg" || format == "svg" || format == "svgz";
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > (decodesScaled ? maxScaledSourcePixels : maxDecodedPixels))
        return refuse(tr("The image is too large to show here (%1 × %2 pixels):\n%3")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(shownName(path)));
    if (size.width() > maxSide || size.height() > maxSide) {
        const QSize scaled = size.scaled(maxSide, maxSide, Qt::KeepAspectRatio);
        reader.setScaledSize(scaled.expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (image.isNull())
        return refuse(tr("The image cannot be read:\n%1").arg(shownName(path)));
    return image;
}

QString ImageThumbnail::toolTip(const QString &path)
{
    if (path.isEmpty())
        return QString();
    static QCache<QString, QString> cache(cachedCharacters);
    const QFileInfo file(path);
    // A file replaced under the same name shows anew.
    const QString key = path + QLatin1Char('\n') + QString::number(file.size()) + QLatin1Char('\n') +
                        QString::number(file.lastModified().toMSecsSinceEpoch());
    if (const QString *cached = cache.object(key))
        return *cached;

    QString problem;
    const QImage image = read(path, &problem);
    QString text;
    if (image.isNull()) {
        // Plain text: a file's name must never be read as markup.
        text = Qt::convertFromPlainText(problem, Qt::WhiteSpaceNormal);
    } else {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        text = QStringLiteral("<img src=\"data:image/png;base64,") + QString::fromLatin1(png.toBase64()) +
               QStringLiteral("\">");
    }
    cache.insert(key, new QString(text), int(qMin<qint64>(text.size(), cachedCharacters)));
    return text;
}
