#pragma once

#include <QLineEdit>

class QPushButton;

// The value field of a column filter: a line edit with a flat clear button
// inside its right edge. A text that is not a number is marked as invalid
// while it stands (the filter proxy ignores it).
class FilterEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit FilterEdit(QWidget *parent = nullptr);

    // The text is empty or a number.
    bool isValueValid() const { return m_valid; }
    // Room for the placeholder beside the clear button.
    QSize minimumSizeHint() const override;

signals:
    // The clear button was pressed; the text is already empty.
    void clicked();

public slots:
    void clearButtonClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showValidity();

    QPushButton *m_clearButton;
    bool m_valid = true;
};
