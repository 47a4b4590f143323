/*
 * Turns Escape into inputCanceled and a focus loss into lostFocus; every other key goes to the
 * plain text edit.
 */
#include "catalogue/plaintextedit_renamer.h"

#include <QKeyEvent>

PlainTextEdit_Renamer::PlainTextEdit_Renamer(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

PlainTextEdit_Renamer::PlainTextEdit_Renamer(const QString &text, QWidget *parent)
    : QPlainTextEdit(text, parent)
{
}

void PlainTextEdit_Renamer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        emit inputCanceled();
        // Accepted and not passed on, so the edit itself never sees Escape.
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void PlainTextEdit_Renamer::focusOutEvent(QFocusEvent *event)
{
    emit lostFocus();
    QPlainTextEdit::focusOutEvent(event);
}
