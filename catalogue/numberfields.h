#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

// Number fields that read and show numbers as every other field of the
// program does (DecimalText): "." and "," both as the decimal separator in
// every locale, never a digit group, the locale's separator when shown.
// Qt's own spin boxes follow the locale alone, so that under a German locale
// "4.7" is taken for the grouped number 47.

// A decimal number; an exponent may be typed ("1e-3").
class DoubleSpinBox_Decimal : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit DoubleSpinBox_Decimal(QWidget *parent = nullptr);

    QValidator::State validate(QString &text, int &pos) const override;
    double valueFromText(const QString &text) const override;
    QString textFromValue(double value) const override;
    // Qt's fixup drops the locale's group separator, which may be a decimal point here.
    void fixup(QString &) const override {}
};

// A whole number: a separator in a count is a mistake, not a digit group.
class SpinBox_Whole : public QSpinBox
{
    Q_OBJECT

public:
    explicit SpinBox_Whole(QWidget *parent = nullptr);

    QValidator::State validate(QString &text, int &pos) const override;
    int valueFromText(const QString &text) const override;
    QString textFromValue(int value) const override;
    void fixup(QString &) const override {}
};
