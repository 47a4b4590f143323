/*
 * A line edit for a filter value that tints its background pink and shows a hint in its tooltip
 * while its text is neither empty nor readable by DecimalText::read. Validity is recomputed on
 * every text change, but the palette and tooltip change only when it flips. A press of the
 * embedded clear button empties the text and is passed on as clicked.
 */
#include "catalogue/filteredit.h"

#include "app/decimaltext.h"
#include "app/textroom.h"
#include "catalogue/clearbutton.h"

#include <QPushButton>

FilterEdit::FilterEdit(QWidget *parent) : QLineEdit(parent), m_clearButton(ClearButton::create(this))
{
    setPlaceholderText(tr("Filter"));
    // The text and the placeholder stop short of the clear button.
    setTextMargins(0, 0, m_clearButton->width() + 1, 0);
    connect(m_clearButton, &QPushButton::clicked, this, &FilterEdit::clearButtonClicked);
    connect(this, &QLineEdit::textChanged, this, &FilterEdit::showValidity);
}

void FilterEdit::showValidity()
{
    const bool valid = text().isEmpty() || DecimalText::read(text());
    // m_valid starts true, so a fresh, empty edit never repaints here; an unchanged state leaves
    // the palette alone.
    if (valid == m_valid)
        return;
    m_valid = valid;
    QPalette shown = palette();
    // A new default palette supplies the ordinary base colour, so the tint is undone rather than
    // layered.
    shown.setColor(QPalette::Base, valid ? QPalette().color(QPalette::Base) : QColor(255, 215, 215));
    setPalette(shown);
    setToolTip(valid ? QString()
                     : tr("Not a number. Type digits with \".\" or \",\" as the decimal separator, "
                          "without blanks, for example 4.7 or 1e-3."));
}

QSize FilterEdit::minimumSizeHint() const
{
    // Narrow enough for a narrow column, wide enough to say what it is for.
    QSize size = QLineEdit::minimumSizeHint();
    size.setWidth(qMax(size.width(), TextRoom::lineEditWidth(this, placeholderText())));
    return size;
}

void FilterEdit::clearButtonClicked()
{
    // Clearing first means that listeners of clicked read an empty text, and the textChanged it
    // fires resets the validity tint.
    clear();
    emit clicked();
}

void FilterEdit::resizeEvent(QResizeEvent *event)
{
    ClearButton::place(m_clearButton, 1);
    QLineEdit::resizeEvent(event);
}
