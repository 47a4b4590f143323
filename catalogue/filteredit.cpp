#include "catalogue/filteredit.h"

#include "catalogue/clearbutton.h"

#include <QPushButton>

FilterEdit::FilterEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_clearButton(ClearButton::create(this))
{
    setPlaceholderText(tr("Filter"));
    connect(m_clearButton, &QPushButton::clicked, this, &FilterEdit::clearButtonClicked);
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
