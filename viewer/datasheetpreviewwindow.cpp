#include "viewer/datasheetpreviewwindow.h"

#include "app/globalsettings.h"
#include "app/widgetstate.h"
#include "viewer/label_datasheet.h"
#include "viewer/mupdf.h"
#include "viewer/scrollarea_datasheet.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <cmath>

DatasheetPreviewWindow::DatasheetPreviewWindow(QWidget *parent) : QMainWindow(parent)
{
    m_scrollArea = new ScrollArea_Datasheet(this);
    setCentralWidget(m_scrollArea);

    m_toolBar = addToolBar(tr("Tool bar"));
    QToolBar *toolBar = m_toolBar;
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

    // What the user typed but did not confirm with Return goes when the
    // field loses the focus: it must show the page on display.
    m_pageField->installEventFilter(this);

    m_picture = new Label_Datasheet(this);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setMouseTracking(true);
    m_scrollArea->setContentWidget(m_picture);
    // Queued: the failure is found while the picture paints.
    connect(
        m_picture, &Label_Datasheet::renderFailed, this,
        [this] {
            // By now the user may have turned to another page.
            if (m_picture->pageFailed())
                showPageFailure();
        },
        Qt::QueuedConnection);
}

DatasheetPreviewWindow::~DatasheetPreviewWindow() = default;

void DatasheetPreviewWindow::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        const bool restored = WidgetState::restoreGeometry(this, GlobalSettings::previewGeometry);
        // Nothing saved and nobody sized the window: its layout's minimum
        // would show a thumbnail of a page.
        if (!restored && !testAttribute(Qt::WA_Resized))
            placeForAPage();
    } else if (!visible && isVisible()) {
        GlobalSettings::previewGeometry = saveGeometry();
    }
    QMainWindow::setVisible(visible);
}

// Most of the screen's height, and as wide as a portrait page below the tool
// bar needs, centred on the screen of the window that opened the viewer.
void DatasheetPreviewWindow::placeForAPage()
{
    QScreen *screen = parentWidget() ? parentWidget()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // Room is left for the title bar, which the geometry does not include.
    const int height = available.height() * 9 / 10;
    const int pageHeight = height - m_toolBar->sizeHint().height();
    const int width = std::min(available.width(),
                               std::max(minimumSizeHint().width(), int(pageHeight / std::sqrt(2.0)) + 4));
    resize(width, height);
    move(available.center() - rect().center());
}

void DatasheetPreviewWindow::closeDocument()
{
    // The picture lets go of the page before the page goes.
    m_picture->showMessage(QString());
    m_page.reset();
    m_document.reset();
}

// Nothing of the previous file may stay on screen as if it were this one.
void DatasheetPreviewWindow::showFailure(const QString &text)
{
    closeDocument();
    m_picture->showMessage(text);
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
    bool tooLarge = false;
    std::unique_ptr<MuPDF::Page> page(m_document->page(index, &tooLarge));
    if (!page) {
        showPageFailure(tooLarge);
        return;
    }
    // The new page takes the old one's place in the picture before the old
    // one goes: the picture keeps its size and the view its place on the page.
    std::swap(m_page, page);
    renderPage();
}

// The document stays open: the other pages may well show.
void DatasheetPreviewWindow::showPageFailure(bool tooLarge)
{
    m_picture->showMessage(tooLarge ? tr("Can't show page %1: its drawing needs more memory than the viewer "
                                         "gives a page.")
                                          .arg(m_currentPage + 1)
                                    : tr("Can't show page %1").arg(m_currentPage + 1));
    m_page.reset();
}

void DatasheetPreviewWindow::renderPage()
{
    const double fitted = fittedScale();
    if (fitted > 0.0)
        m_picture->showPage(m_page.get(), fitted * m_zoomFactor);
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
    zoomTo(std::max(minimumZoom, tenths / 10.0));
}

void DatasheetPreviewWindow::zoomIn_triggered()
{
    if (!m_document || m_zoomFactor >= maximumZoom)
        return;
    const double tenths = std::floor(m_zoomFactor * 10.0 + 1e-6) + 1.0;
    zoomTo(std::min(maximumZoom, tenths / 10.0));
}

// Zooms about the middle of the view, so the part of the page the user was
// reading stays in front of them.
void DatasheetPreviewWindow::zoomTo(double factor)
{
    QScrollBar *horizontal = m_scrollArea->horizontalScrollBar();
    QScrollBar *vertical = m_scrollArea->verticalScrollBar();
    const QSize view = m_scrollArea->viewport()->size();
    const QSize before = m_picture->size();
    // A page smaller than the view is centred in it.
    auto centre = [](int value, int viewLength, int length) {
        return length > viewLength ? (value + viewLength / 2.0) / length : 0.5;
    };
    const double x = centre(horizontal->value(), view.width(), before.width());
    const double y = centre(vertical->value(), view.height(), before.height());
    m_zoomFactor = factor;
    renderPage();
    // Scroll bars may have come or gone with the new size.
    const QSize after = m_picture->size();
    const QSize viewAfter = m_scrollArea->viewport()->size();
    horizontal->setValue(qRound(x * after.width() - viewAfter.width() / 2.0));
    vertical->setValue(qRound(y * after.height() - viewAfter.height() / 2.0));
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
    const int number = locale().toInt(m_pageField->text());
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

bool DatasheetPreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pageField && event->type() == QEvent::FocusOut)
        m_pageField->setText(QString::number(m_pageCount > 0 ? m_currentPage + 1 : 0));
    return QMainWindow::eventFilter(watched, event);
}

void DatasheetPreviewWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Only sizes change here; the picture renders once, at the next paint,
    // however many resizes come before it.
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
