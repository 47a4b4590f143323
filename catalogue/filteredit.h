#pragma once

#include <QLineEdit>

class QPushButton;

// The value field of a column filter: a line edit with a flat clear button
// inside its right edge.
class FilterEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit FilterEdit(QWidget *parent = nullptr);

signals:
    // The clear button was pressed; the text is already empty.
    void clicked();

public slots:
    void clearButtonClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *m_clearButton;
};
