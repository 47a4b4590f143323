#pragma once

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>

// Number fields that read and show numbers as every other field of the
// program does (DecimalText): "." and "," both as the decimal separator in
// every locale, never a digit group, the locale's separator when shown.
// Qt's own spin boxes follow the locale alone, so that under a German locale
// "4.7" is taken for the grouped number 47.
//
// A field takes its text as its value only when all of the text is one value
// within the range and the decimals: never the part of it that could be read.
// Qt's spin box, given a text it cannot take on Return or when the focus
// leaves, falls back to the value of the last text it could take while it
// was typed ("1e13" became 10, the "1e1" typed on the way), and digits it
// refused as typed left a shorter number ("5000000000000" became
// 500000000000). Here every text made of a number's characters stays as it is
// typed; Return and the focus leaving then commit nothing, and the owner of
// the field (the element table, a dialog) says why with refusal() and keeps
// the value it had. Only a character no number holds (a letter, a blank) is
// refused as it is typed.

// The behaviour shared by both fields; Box is QDoubleSpinBox or QSpinBox.
template<class Box> class NumberFieldBase : public Box
{
public:
    using Box::Box;

    // Why the text is not taken as the field's value, in a sentence with the
    // range (and the decimals) the field takes; empty when it is taken.
    virtual QString refusal() const = 0;
    bool hasAcceptableText() const { return refusal().isEmpty(); }

    void stepBy(int steps) override
    {
        // Qt would first fall back to the last value it could read.
        if (hasAcceptableText())
            Box::stepBy(steps);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !hasAcceptableText()) {
            // Left to the owner: a dialog's default button, a table's commit.
            event->ignore();
            return;
        }
        Box::keyPressEvent(event);
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        if (hasAcceptableText()) {
            Box::focusOutEvent(event);
            return;
        }
        // What the spin box does on focus out, less putting the last value it
        // read back into the text: the text stays for the owner to refuse.
        QCoreApplication::sendEvent(this->lineEdit(), event);
        this->QWidget::focusOutEvent(event);
        emit this->editingFinished();
    }
};

// A decimal number; an exponent may be typed ("1e-3").
class DoubleSpinBox_Decimal : public NumberFieldBase<QDoubleSpinBox>
{
    Q_OBJECT

public:
    explicit DoubleSpinBox_Decimal(QWidget *parent = nullptr);

    QValidator::State validate(QString &text, int &pos) const override;
    double valueFromText(const QString &text) const override;
    QString textFromValue(double value) const override;
    // Qt's fixup drops the locale's group separator, which may be a decimal point here.
    void fixup(QString &) const override {}

    QString refusal() const override;
};

// A whole number: a separator in a count is a mistake, not a digit group.
class SpinBox_Whole : public NumberFieldBase<QSpinBox>
{
    Q_OBJECT

public:
    explicit SpinBox_Whole(QWidget *parent = nullptr);

    QValidator::State validate(QString &text, int &pos) const override;
    int valueFromText(const QString &text) const override;
    QString textFromValue(int value) const override;
    void fixup(QString &) const override {}

    QString refusal() const override;
};
