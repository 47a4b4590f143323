// Opening files in the datasheet viewer: choosing by the suffix, asking for a
// PDF's password, and reading images within the size the viewer can show.

#include "app/prompt.h"
#include "viewer/datasheetpreviewwindow.h"
#include "viewer/label_datasheet.h"
#include "viewer/mupdf.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>

namespace {

QString shownName(const QString &filePath)
{
    return QDir::toNativeSeparators(filePath);
}

// The most an image may have to be shown as it is: the limits of a rendered
// page, about 160 MB decoded.
bool tooLargeToShow(const QSize &size)
{
    return size.width() > MuPDF::Page::maxImageSide || size.height() > MuPDF::Page::maxImageSide ||
           qint64(size.width()) * size.height() > MuPDF::Page::maxImagePixels;
}

} // namespace

void DatasheetPreviewWindow::openFile(const QFileInfo &file)
{
    // Checked first, whatever the kind: a datasheet that is gone must not
    // leave the previous one on screen as if it were this one.
    if (!file.exists()) {
        showFailure(tr("The file is missing:\n%1").arg(shownName(file.filePath())));
        return;
    }
    // A pipe or a device named like a document would block the reader for
    // ever, and a folder holds nothing to show.
    if (!file.isFile()) {
        showFailure(tr("This is not a document but a folder, a device or a pipe:\n%1")
                        .arg(shownName(file.filePath())));
        return;
    }
    // Substring tests: a suffix such as "svgz" still reaches the image
    // reader, which tells the format from the content.
    const QString suffix = file.suffix().toLower();
    if (suffix.contains(QLatin1String("pdf"))) {
        loadPdf(file.filePath());
        return;
    }
    for (const char *imageSuffix : {"png", "jpg", "jpeg", "bmp", "gif", "svg"}) {
        if (suffix.contains(QLatin1String(imageSuffix))) {
            loadImage(file.filePath());
            return;
        }
    }
}

bool DatasheetPreviewWindow::loadPdf(const QString &filePath)
{
    closeDocument();
    std::unique_ptr<MuPDF::Document> document(MuPDF::loadDocument(filePath));
    if (!document) {
        showFailure(tr("Can't open the file\n%1").arg(shownName(filePath)));
        return false;
    }
    if (!unlock(*document, filePath))
        return false;
    const int count = document->numPages();
    if (count == 0) {
        showFailure(tr("The file has no pages:\n%1").arg(shownName(filePath)));
        return false;
    }
    if (count < 0) {
        showFailure(tr("Can't open the file\n%1").arg(shownName(filePath)));
        return false;
    }
    m_document = std::move(document);
    setPageCount(count);
    showPage(0);
    updateNavigation();
    return true;
}

// Asks for the password of a document that needs one. Without it MuPDF
// counts the pages but renders them blank, which would look like a
// document with nothing in it.
bool DatasheetPreviewWindow::unlock(MuPDF::Document &document, const QString &filePath)
{
    if (!document.needsPassword())
        return true;
    QInputDialog dialog(this);
    dialog.setWindowTitle(tr("Password"));
    dialog.setLabelText(tr("The file is protected by a password:\n%1\n\nPassword:").arg(shownName(filePath)));
    // The label names the file, whose name is never markup.
    for (QLabel *label : dialog.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    if (Prompt::exec(dialog) != QDialog::Accepted) {
        showFailure(tr("The file was not opened without its password:\n%1").arg(shownName(filePath)));
        return false;
    }
    if (!document.authenticate(dialog.textValue())) {
        showFailure(tr("The password is wrong for the file\n%1").arg(shownName(filePath)));
        return false;
    }
    return true;
}

bool DatasheetPreviewWindow::loadImage(const QString &filePath)
{
    closeDocument();
    QImageReader reader(filePath);
    // Applies the orientation a photo records, as any image viewer does.
    reader.setAutoTransform(true);
    // The size comes from the file's header, before anything is decoded.
    const QSize natural = reader.size();
    if (!natural.isValid()) {
        showFailure(tr("Can't open the file\n%1").arg(shownName(filePath)));
        return false;
    }
    if (tooLargeToShow(natural)) {
        // JPEG decodes directly at a power of two below its size, and SVG
        // draws at any size; both then cost no more than what is shown.
        // Other formats would be decoded whole first: a small file can hold
        // gigabytes of pixels, so they are refused.
        const QByteArray format = reader.format();
        if (format != "jpeg" && format != "svg" && format != "svgz") {
            showFailure(tr("The image is too large to show (%1 × %2 pixels):\n%3")
                            .arg(natural.width())
                            .arg(natural.height())
                            .arg(shownName(filePath)));
            return false;
        }
        QSize scaled = natural;
        while (tooLargeToShow(scaled))
            scaled = QSize((scaled.width() + 1) / 2, (scaled.height() + 1) / 2);
        reader.setScaledSize(scaled);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        showFailure(tr("Can't open the file\n%1").arg(shownName(filePath)));
        return false;
    }
    m_picture->showPicture(QPixmap::fromImage(std::move(image)));
    setPageCount(1);
    updateNavigation();
    return true;
}
