#pragma once

#include <QPlainTextEdit>

// The in-place editor of a column title: Enter adds a line, losing the focus
// commits, Escape cancels.
class PlainTextEdit_Renamer : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit PlainTextEdit_Renamer(QWidget *parent = nullptr);
    PlainTextEdit_Renamer(const QString &text, QWidget *parent = nullptr);

signals:
    void lostFocus();
    void inputCanceled();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
