#include "mainwindow/dialog_printpreview.h"

#include "app/decimaltext.h"
#include "app/textroom.h"

#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QToolBar>

#include <cmath>

Dialog_PrintPreview::Dialog_PrintPreview(QPrinter *printer, double scale, QWidget *parent)
    : QPrintPreviewDialog(printer, parent)
    , m_scaleField(new QLineEdit(this))
    , m_scalePercent(qRound(scale * 100))
{
    // 40 pixels, or what the widest scale it takes needs.
    m_scaleField->setMaximumWidth(
        qMax(40, TextRoom::lineEditWidth(m_scaleField, QString::number(maximumScale))));
    m_scaleField->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_scaleField->setText(QString::number(m_scalePercent));
    auto *label = new QLabel(tr("Scale,%: "), this);

    // The base dialog builds its own tool bar and preview widget; we extend the
    // one and repaint through the other.
    if (auto *toolBar = findChild<QToolBar *>()) {
        toolBar->addSeparator();
        toolBar->addWidget(label);
        toolBar->addWidget(m_scaleField);
    }
    m_preview = findChild<QPrintPreviewWidget *>();

    connect(m_scaleField, &QLineEdit::returnPressed, this, &Dialog_PrintPreview::setNewScale);
}

void Dialog_PrintPreview::setNewScale()
{
    // Read as every number field reads; the pages are laid out in whole percent.
    const std::optional<double> typed = DecimalText::read(m_scaleField->text());
    const double percent = typed ? std::round(*typed) : 0;
    if (percent < minimumScale || percent > maximumScale) {
        m_scaleField->setText(QString::number(m_scalePercent));
        return;
    }
    m_scalePercent = int(percent);
    m_scaleField->setText(QString::number(m_scalePercent));
    emit scaleChanged(percent);
    if (m_preview)
        m_preview->updatePreview();
}
