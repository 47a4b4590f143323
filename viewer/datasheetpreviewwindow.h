#pragma once

#include <QMainWindow>

#include <memory>

class QFileInfo;
class QIntValidator;
class QLabel;
class QLineEdit;
class QToolBar;
class Label_Datasheet;
class ScrollArea_Datasheet;

namespace MuPDF {
class Document;
class Page;
} // namespace MuPDF

// A modeless window that shows one datasheet: a PDF page by page, with fit,
// zoom and page navigation, or an image at its natural size. Its geometry is
// kept in the shared viewer setting whenever it is shown, hidden or closed;
// its creator sets the title and the window flags.
class DatasheetPreviewWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit DatasheetPreviewWindow(QWidget *parent = nullptr);
    ~DatasheetPreviewWindow() override;

    // Shows a PDF or an image, chosen by the file's suffix; any other file is
    // ignored. A file that is missing or cannot be read, a PDF whose password
    // the user does not give, and an image too large to show leave the
    // window empty with a note saying why.
    void openFile(const QFileInfo &file);

    // Restores the saved geometry before showing and saves it before hiding,
    // so show() and hide() keep it whichever way they are called.
    void setVisible(bool visible) override;

    // The current zoom relative to the page fitted into the window.
    double zoomFactor() const { return m_zoomFactor; }
    static constexpr double minimumZoom = 0.1;
    static constexpr double maximumZoom = 10.0;

signals:
    // The user closed the window.
    void widgetClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void fitWidth_triggered();
    void fitPage_triggered();
    void zoomOut_triggered();
    void zoomIn_triggered();
    void previousPage_triggired();
    void nextPage_triggired();
    void setPage();

private:
    bool loadPdf(const QString &filePath);
    bool unlock(MuPDF::Document &document, const QString &filePath);
    bool loadImage(const QString &filePath);
    void placeForAPage();
    void closeDocument();
    void showFailure(const QString &text);
    void setPageCount(int count);
    void showPage(int index);
    void renderPage();
    double fittedScale() const;
    void fit(double scale);
    void zoomTo(double factor);
    // tooLarge: the page could not be loaded within the memory a document may take.
    void showPageFailure(bool tooLarge = false);
    void updateNavigation();

    QToolBar *m_toolBar = nullptr;
    QAction *m_previousPage = nullptr;
    QAction *m_nextPage = nullptr;
    QLineEdit *m_pageField = nullptr;
    QIntValidator *m_pageValidator = nullptr;
    QLabel *m_pageCountLabel = nullptr;
    ScrollArea_Datasheet *m_scrollArea = nullptr;
    Label_Datasheet *m_picture = nullptr;

    // The page is released before the document that made it.
    std::unique_ptr<MuPDF::Document> m_document;
    std::unique_ptr<MuPDF::Page> m_page;
    int m_currentPage = 0;
    int m_pageCount = 0;
    // Kept across files for the life of the window.
    double m_zoomFactor = 1.0;
};
