/*
 * Stands in for the Prompt handler while it lives, answering message boxes, file dialogs and modal
 * dialogs from a first-in first-out queue of expectations. Each prompt is checked only against the
 * queue's head through take(), which consumes a head of the right kind. Every mismatch is added to
 * m_problems instead of failing at once, so verify() reports them all at the end together with any
 * expectations left over.
 */
#include "tests/support/scriptedprompts.h"

#include <QDialog>

// The previous handler is saved before this one is installed, so the destructor can put it back;
// nested instances restore correctly only when they end in reverse order.
ScriptedPrompts::ScriptedPrompts()
    : m_previous(Prompt::handler())
{
    Prompt::setHandler(this);
}

ScriptedPrompts::~ScriptedPrompts() { Prompt::setHandler(m_previous); }

void ScriptedPrompts::expectMessage(QMessageBox::Icon icon, const QString &textPart,
                                    QMessageBox::StandardButton answer)
{
    Expectation e{Kind::Message};
    e.icon = icon;
    e.textPart = textPart;
    e.answer = answer;
    m_expected.enqueue(e);
}

void ScriptedPrompts::expectFileDialog(const QStringList &answer)
{
    Expectation e{Kind::File};
    e.files = answer;
    m_expected.enqueue(e);
}

void ScriptedPrompts::expectDialog(const std::function<int(QDialog &)> &run)
{
    Expectation e{Kind::Dialog};
    e.run = run;
    m_expected.enqueue(e);
}

bool ScriptedPrompts::verify(QString *report) const
{
    // Works on a copy, so verify() stays const and can be called more than once.
    QStringList problems = m_problems;
    if (!m_expected.isEmpty() && !m_tolerateErrors)
        problems << QStringLiteral("%1 expected prompt(s) never appeared").arg(m_expected.size());
    if (report)
        *report = problems.join(QStringLiteral("; "));
    return problems.isEmpty();
}

bool ScriptedPrompts::take(Kind kind, const QString &what, Expectation *expectation)
{
    // A head of another kind stays in the queue, so one stray prompt does not shift every later
    // answer.
    if (m_expected.isEmpty() || m_expected.head().kind != kind) {
        m_problems << QStringLiteral("unexpected ") + what;
        return false;
    }
    *expectation = m_expected.dequeue();
    return true;
}

QMessageBox::StandardButton ScriptedPrompts::message(QWidget *, const Prompt::Message &message)
{
    m_messages << message;
    const QString what = QStringLiteral("message box \"%1\": \"%2\"").arg(message.title, message.text);
    // In tolerant mode, an error or warning that the head would not match is set aside and
    // answered with Ok without touching the queue. One that does match falls through and consumes
    // the head as usual.
    if (m_tolerateErrors && (message.icon == QMessageBox::Critical || message.icon == QMessageBox::Warning)) {
        const Expectation *head = m_expected.isEmpty() ? nullptr : &m_expected.head();
        const bool queued = head && head->kind == Kind::Message
                            && (head->icon == QMessageBox::NoIcon || head->icon == message.icon)
                            && (head->textPart.isEmpty() || message.text.contains(head->textPart));
        if (!queued) {
            m_unexpectedErrors << message;
            return QMessageBox::Ok;
        }
    }
    Expectation e;
    if (!take(Kind::Message, what, &e))
        return QMessageBox::NoButton;
    // A wrong icon or text is recorded as a problem, but the expectation is still used up and its
    // answer is returned.
    if (e.icon != QMessageBox::NoIcon && e.icon != message.icon)
        m_problems << QStringLiteral("wrong icon for ") + what;
    if (!e.textPart.isEmpty() && !message.text.contains(e.textPart))
        m_problems << QStringLiteral("expected text \"%1\" in ").arg(e.textPart) + what;
    return e.answer;
}

QStringList ScriptedPrompts::fileDialog(QWidget *, const Prompt::FileRequest &request)
{
    m_fileRequests << request;
    Expectation e;
    // An unexpected file dialog gets an empty list, the same as a cancel.
    if (!take(Kind::File, QStringLiteral("file dialog \"%1\"").arg(request.caption), &e))
        return {};
    return e.files;
}

int ScriptedPrompts::exec(QDialog &dialog)
{
    Expectation e;
    // The class name is included so the report names the dialog even when its title is empty.
    if (!take(Kind::Dialog, QStringLiteral("dialog \"%1\" (%2)").arg(dialog.windowTitle(),
                                                                      QString::fromLatin1(dialog.metaObject()->className())),
              &e))
        return QDialog::Rejected;
    // Unexpected dialogs are Rejected; otherwise the queued function decides the result code.
    return e.run(dialog);
}
