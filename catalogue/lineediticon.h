#pragma once

#include <QIcon>
#include <QLineEdit>

// The note field of the element dialog: once a file is attached it shows a
// paper-clip icon at its left edge, and its text starts right of the icon.
class LineEditIcon : public QLineEdit
{
    Q_OBJECT

public:
    explicit LineEditIcon(QWidget *parent = nullptr);
    ~LineEditIcon() override;

    // The icon stays once shown.
    void showIcon();
    bool isIconShown() const { return m_iconShown; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_icon;
    bool m_iconShown = false;
};
