#pragma once

#include <QPrintPreviewDialog>

class QLineEdit;
class QPrintPreviewWidget;

// Qt's print preview with a field for the print scale in percent at the end of
// its tool bar. A new scale is announced, and the pages are drawn again, when
// the user presses Return in the field.
class Dialog_PrintPreview : public QPrintPreviewDialog
{
    Q_OBJECT

public:
    static constexpr int minimumScale = 1;
    static constexpr int maximumScale = 1000;

    // scale is a factor: 1.0 prints at 100 %.
    Dialog_PrintPreview(QPrinter *printer, double scale, QWidget *parent = nullptr);

    QLineEdit *scaleField() const { return m_scaleField; }
    int scalePercent() const { return m_scalePercent; }

signals:
    void scaleChanged(int percent);

public slots:
    // Takes a number from 1 to 1000, rounded to a whole percent (shown so);
    // anything else puts the last scale back into the field, so no page is
    // ever laid out at 0 %.
    void setNewScale();

private:
    QLineEdit *m_scaleField;
    QPrintPreviewWidget *m_preview = nullptr;
    int m_scalePercent;
};
