#include "catalogue/filteredit.h"

#include "app/decimaltext.h"
#include "catalogue/clearbutton.h"

#include <QPushButton>

FilterEdit::FilterEdit(QWidget *parent) : QLineEdit(parent), m_clearButton(ClearButton::create(this))
{
    setPlaceholderText(tr("Filter"));
    connect(m_clearButton, &QPushButton::clicked, this, &FilterEdit::clearButtonClicked);
    connect(this, &QLineEdit::textChanged, this, &FilterEdit::showValidity);
}

void FilterEdit::showValidity()
{
    const bool valid = text().isEmpty() || DecimalText::read(text());
    if (valid == m_valid)
        return;
    m_valid = valid;
    QPalette shown = palette();
    shown.setColor(QPalette::Base, valid ? QPalette().color(QPalette::Base) : QColor(255, 215, 215));
    setPalette(shown);
    setToolTip(valid ? QString()
                     : tr("Not a number. Type digits with \".\" or \",\" as the decimal separator, "
                          "without blanks, for example 4.7 or 1e-3."));
}

void FilterEdit::clearButtonClicked()
{
    clear();
    emit clicked();
}

void FilterEdit::resizeEvent(QResizeEvent *event)
{
    ClearButton::place(m_clearButton, 1);
    QLineEdit::resizeEvent(event);
}
