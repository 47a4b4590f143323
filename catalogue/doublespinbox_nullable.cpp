#include "catalogue/doublespinbox_nullable.h"

#include "catalogue/clearbutton.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int clearButtonMargin = 2;
constexpr double limit = 999999999999.999;
} // namespace

DoubleSpinBox_Nullable::DoubleSpinBox_Nullable(QWidget *parent)
    : DoubleSpinBox_Decimal(parent), m_clearButton(ClearButton::create(this))
{
    setDecimals(3);
    setRange(-limit, limit);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    connect(m_clearButton, &QPushButton::clicked, this, &DoubleSpinBox_Nullable::clearButtonClicked);
    // Any text the user types is a value again.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (!textIsEmpty())
            m_null = false;
    });
}

void DoubleSpinBox_Nullable::setNull()
{
    m_null = true;
    lineEdit()->clear();
}

void DoubleSpinBox_Nullable::clearButtonClicked()
{
    setSuffix(QString());
    lineEdit()->clear();
    emit clicked();
}

bool DoubleSpinBox_Nullable::textIsEmpty() const
{
    // The suffix of the empty unit is a single space.
    const QString text = lineEdit()->text();
    return text.isEmpty() || text == QLatin1String(" ");
}

QString DoubleSpinBox_Nullable::refusal() const
{
    return textIsEmpty() ? QString() : DoubleSpinBox_Decimal::refusal();
}

void DoubleSpinBox_Nullable::setUnitSuffix(const QString &unitSuffix)
{
    const bool keep = !hasAcceptableText();
    QString typed = lineEdit()->text();
    if (!suffix().isEmpty() && typed.endsWith(suffix()))
        typed.chop(suffix().size());
    setSuffix(unitSuffix);
    if (keep)
        lineEdit()->setText(typed + unitSuffix);
}

void DoubleSpinBox_Nullable::stepBy(int steps)
{
    // A text the field does not take is left for the user to mend.
    if (!hasAcceptableText())
        return;
    // A step of the arrow keys, the page keys or the wheel sets a value. An
    // empty field would not step at all: it steps from its value, shown again.
    if (textIsEmpty())
        setValue(value());
    DoubleSpinBox_Decimal::stepBy(steps);
    m_null = false;
    emit stepped();
}

void DoubleSpinBox_Nullable::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && textIsEmpty())
        setNull();
    DoubleSpinBox_Decimal::keyPressEvent(event);
}

void DoubleSpinBox_Nullable::focusOutEvent(QFocusEvent *event)
{
    DoubleSpinBox_Decimal::focusOutEvent(event);
    emit focusLeft(event->reason());
}

void DoubleSpinBox_Nullable::resizeEvent(QResizeEvent *event)
{
    ClearButton::place(m_clearButton, clearButtonMargin);
    DoubleSpinBox_Decimal::resizeEvent(event);
}
