#pragma once

#include <QLineEdit>

class QToolButton;

// A line edit with a small "..." button inside its right edge, for a value
// that can be typed or chosen (a package's image file).
class LineEdit_ToolButton : public QLineEdit
{
    Q_OBJECT

public:
    explicit LineEdit_ToolButton(QWidget *parent = nullptr);
    ~LineEdit_ToolButton() override;

    QToolButton *button() const { return m_button; }

signals:
    void buttonClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_button;
};
