#include "viewer/datasheetpreviewwindow.h"

#include "app/globalsettings.h"
#include "viewer/mupdf.h"
#include "viewer/scrollarea_datasheet.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <cmath>

DatasheetPreviewWindow::DatasheetPreviewWindow(QWidget *parent) : QMainWindow(parent)
{
    m_scrollArea = new ScrollArea_Datasheet(this);
    setCentralWidget(m_scrollArea);

    QToolBar *toolBar = addToolBar(tr("Tool bar"));
    toolBar->setObjectName(QStringLiteral("myToolBar"));
    toolBar->setIconSize(QSize(24, 24));
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar->setMovable(false);
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu);

    toolBar->addAction(QIcon(QStringLiteral(":/Icons/fit-width-24.png")), tr("Fit width"), this,
                       &DatasheetPreviewWindow::fitWidth_triggered);
    toolBar->addAction(QIcon(QStringLiteral(":/Icons/fit-page-24.png")), tr("Fit page"), this,
                       &DatasheetPreviewWindow::fitPage_triggered);
    toolBar->addSeparator();
    toolBar->addAction(QIcon(QStringLiteral(":/Icons/zoom-out-24.png")), tr("Zoom out"), this,
                       &DatasheetPreviewWindow::zoomOut_triggered);
    toolBar->addAction(QIcon(QStringLiteral(":/Icons/zoom-in-24.png")), tr("Zoom in"), this,
                       &DatasheetPreviewWindow::zoomIn_triggered);
    toolBar->addSeparator();
    m_previousPage =
        toolBar->addAction(QIcon(QStringLiteral(":/Icons/go-previous-24.png")), tr("Previous page"), this,
                           &DatasheetPreviewWindow::previousPage_triggired);

    m_pageField = new QLineEdit(QStringLiteral("0"), toolBar);
    m_pageValidator = new QIntValidator(0, 0, m_pageField);
    m_pageField->setValidator(m_pageValidator);
    m_pageField->setAlignment(Qt::AlignRight);
    m_pageField->setMaximumWidth(40);
    m_pageField->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_pageField, &QLineEdit::returnPressed, this, &DatasheetPreviewWindow::setPage);
    toolBar->addWidget(m_pageField);
    m_pageCountLabel = new QLabel(QStringLiteral("  /0"), toolBar);
    toolBar->addWidget(m_pageCountLabel);

    m_nextPage = toolBar->addAction(QIcon(QStringLiteral(":/Icons/go-next-24.png")), tr("Next page"), this,
                                    &DatasheetPreviewWindow::nextPage_triggired);
    m_previousPage->setEnabled(false);
    m_nextPage->setEnabled(false);

    connect(m_scrollArea, &ScrollArea_Datasheet::nextPagePressed, this,
            &DatasheetPreviewWindow::nextPage_triggired);
    connect(m_scrollArea, &ScrollArea_Datasheet::previousPagePressed, this,
            &DatasheetPreviewWindow::previousPage_triggired);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setMouseTracking(true);
    m_picture->setAlignment(Qt::AlignCenter);
    m_scrollArea->setContentWidget(m_picture);
}

DatasheetPreviewWindow::~DatasheetPreviewWindow() = default;

void DatasheetPreviewWindow::openFile(const QFileInfo &file)
{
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

void DatasheetPreviewWindow::setVisible(bool visible)
{
    if (visible && !isVisible() && !GlobalSettings::previewGeometry.isEmpty())
        restoreGeometry(GlobalSettings::previewGeometry);
    else if (!visible && isVisible())
        GlobalSettings::previewGeometry = saveGeometry();
    QMainWindow::setVisible(visible);
}

bool DatasheetPreviewWindow::loadPdf(const QString &filePath)
{
    closeDocument();
    std::unique_ptr<MuPDF::Document> document(MuPDF::loadDocument(filePath));
    // A document without a page to show is as unreadable as a damaged one.
    const int count = document ? document->numPages() : -1;
    if (count < 1) {
        showFailure(tr("Can't open the file\n%1").arg(QDir::toNativeSeparators(filePath)));
        return false;
    }
    m_document = std::move(document);
    setPageCount(count);
    showPage(0);
    updateNavigation();
    return true;
}

bool DatasheetPreviewWindow::loadImage(const QString &filePath)
{
    closeDocument();
    QImageReader reader(filePath);
    // Applies the orientation a photo records, as any image viewer does.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        showFailure(tr("Can't open the file\n%1").arg(QDir::toNativeSeparators(filePath)));
        return false;
    }
    m_picture->setPixmap(QPixmap::fromImage(image));
    m_picture->resize(m_picture->sizeHint());
    setPageCount(1);
    updateNavigation();
    return true;
}

void DatasheetPreviewWindow::closeDocument()
{
    m_page.reset();
    m_document.reset();
}

// Nothing of the previous file may stay on screen as if it were this one.
void DatasheetPreviewWindow::showFailure(const QString &text)
{
    m_picture->clear();
    m_picture->setText(text);
    m_picture->resize(m_picture->sizeHint());
    setPageCount(0);
    updateNavigation();
}

void DatasheetPreviewWindow::setPageCount(int count)
{
    m_pageCount = count;
    m_currentPage = 0;
    m_pageValidator->setRange(count > 0 ? 1 : 0, count);
    m_pageField->setText(QString::number(count > 0 ? 1 : 0));
    m_pageCountLabel->setText(QStringLiteral("  /%1").arg(count));
}

void DatasheetPreviewWindow::showPage(int index)
{
    if (!m_document)
        return;
    m_page.reset();
    m_page.reset(m_document->page(index));
    if (m_page) {
        renderPage();
    } else {
        m_picture->clear();
        m_picture->setText(tr("Can't show page %1").arg(index + 1));
        m_picture->resize(m_picture->sizeHint());
    }
}

void DatasheetPreviewWindow::renderPage()
{
    if (!m_page)
        return;
    const double fitted = fittedScale();
    if (fitted <= 0.0)
        return;
    // Rendered at the screen's own resolution, so the text stays sharp on a
    // scaled display.
    const qreal pixelRatio = devicePixelRatioF();
    const auto scale = float(fitted * m_zoomFactor * pixelRatio);
    const QImage image = m_page->renderImage(scale, scale, 0.0f);
    if (image.isNull()) {
        m_picture->clear();
        m_picture->setText(tr("Can't show page %1").arg(m_currentPage + 1));
    } else {
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setDevicePixelRatio(pixelRatio);
        m_picture->setPixmap(pixmap);
    }
    m_picture->resize(m_picture->sizeHint());
}

// The scale at which the whole page fits the viewport without scroll bars;
// 0 without a page to measure.
double DatasheetPreviewWindow::fittedScale() const
{
    const QSizeF pageSize = m_page ? m_page->size() : QSizeF();
    if (pageSize.isEmpty())
        return 0.0;
    const QSize area = m_scrollArea->maximumViewportSize();
    return std::min(area.height() / pageSize.height(), area.width() / pageSize.width());
}

// Makes the given scale the zoom relative to the fitted page, so that later
// renders, zooms and page turns keep the size the user chose.
void DatasheetPreviewWindow::fit(double scale)
{
    m_zoomFactor = std::clamp(scale / fittedScale(), minimumZoom, maximumZoom);
    renderPage();
    m_scrollArea->verticalScrollBar()->setValue(0);
}

void DatasheetPreviewWindow::fitWidth_triggered()
{
    if (fittedScale() <= 0.0)
        return;
    const QSizeF pageSize = m_page->size();
    const QSize area = m_scrollArea->maximumViewportSize();
    double scale = area.width() / pageSize.width();
    // A page taller than the window brings a vertical scroll bar, which takes
    // its width from the page; without this a horizontal one appears too.
    if (pageSize.height() * scale > area.height()) {
        const int barWidth =
            m_scrollArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scrollArea);
        scale = (area.width() - barWidth) / pageSize.width();
    }
    fit(scale);
}

void DatasheetPreviewWindow::fitPage_triggered()
{
    if (fittedScale() <= 0.0)
        return;
    fit(m_scrollArea->maximumViewportSize().height() / m_page->size().height());
}

// Zoom steps land on whole tenths, so repeated steps cannot drift past the
// limits; a fitted zoom steps to the nearest tenth in the chosen direction.
void DatasheetPreviewWindow::zoomOut_triggered()
{
    if (!m_document || m_zoomFactor <= minimumZoom)
        return;
    const double tenths = std::ceil(m_zoomFactor * 10.0 - 1e-6) - 1.0;
    m_zoomFactor = std::max(minimumZoom, tenths / 10.0);
    renderPage();
}

void DatasheetPreviewWindow::zoomIn_triggered()
{
    if (!m_document || m_zoomFactor >= maximumZoom)
        return;
    const double tenths = std::floor(m_zoomFactor * 10.0 + 1e-6) + 1.0;
    m_zoomFactor = std::min(maximumZoom, tenths / 10.0);
    renderPage();
}

void DatasheetPreviewWindow::previousPage_triggired()
{
    if (m_currentPage > 0) {
        --m_currentPage;
        showPage(m_currentPage);
    }
    updateNavigation();
}

void DatasheetPreviewWindow::nextPage_triggired()
{
    if (m_currentPage < m_pageCount - 1) {
        ++m_currentPage;
        showPage(m_currentPage);
    }
    updateNavigation();
}

void DatasheetPreviewWindow::setPage()
{
    // The validator lets only 1 to the page count through.
    const int number = m_pageField->text().toInt();
    if (number < 1 || number > m_pageCount)
        return;
    m_currentPage = number - 1;
    showPage(m_currentPage);
    updateNavigation();
}

void DatasheetPreviewWindow::updateNavigation()
{
    if (m_pageCount > 0)
        m_pageField->setText(QString::number(m_currentPage + 1));
    m_previousPage->setEnabled(m_currentPage > 0);
    m_nextPage->setEnabled(m_currentPage + 1 < m_pageCount);
}

void DatasheetPreviewWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_page) {
        renderPage();
        m_scrollArea->verticalScrollBar()->setValue(0);
    }
}

void DatasheetPreviewWindow::closeEvent(QCloseEvent *event)
{
    GlobalSettings::previewGeometry = saveGeometry();
    event->accept();
    emit widgetClosed();
}
