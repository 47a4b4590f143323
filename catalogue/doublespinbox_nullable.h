#pragma once

#include "catalogue/numberfields.h"

class QPushButton;

// A number field that can also hold "no value": no arrow buttons, a flat clear
// button inside its right edge, and a null state reached by pressing Return or
// Enter on an empty field (or set by the owner for a cell that has no value).
// Typing a number leaves the null state.
class DoubleSpinBox_Nullable : public DoubleSpinBox_Decimal
{
    Q_OBJECT

public:
    explicit DoubleSpinBox_Nullable(QWidget *parent = nullptr);

    bool isNull() const { return m_null; }
    // Shows an empty field that reads as no value until the user types one.
    void setNull();

    void stepBy(int steps) override;
    // An empty field is taken: it stands for no value.
    QString refusal() const override;
    // Sets the suffix of the unit chosen; a text the field does not take
    // stays as typed, where Qt would write the last value it read.
    void setUnitSuffix(const QString &suffix);

signals:
    void clicked();
    // The value was stepped by the arrow keys, the page keys or the wheel.
    void stepped();
    // The focus left the field, which has already settled its text.
    void focusLeft(Qt::FocusReason reason);

public slots:
    void clearButtonClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool textIsEmpty() const;

    QPushButton *m_clearButton = nullptr;
    bool m_null = false;
};
