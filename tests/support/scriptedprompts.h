#pragma once

#include "app/prompt.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>

// Answers the program's message boxes, file dialogs and modal dialogs in the
// order a test queued them, and records every box that nobody expected or
// every expectation that was never met. Installs itself for its lifetime.
class ScriptedPrompts : public Prompt::Handler
{
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    // A message box whose text contains textPart (empty: any text) and whose
    // icon is icon (NoIcon: any), answered with answer.
    void expectMessage(QMessageBox::Icon icon, const QString &textPart = QString(),
                       QMessageBox::StandardButton answer = QMessageBox::Ok);
    // A file dialog answered with these paths (an empty list cancels it).
    void expectFileDialog(const QStringList &answer);
    void expectFileDialog(const QString &answer) { expectFileDialog(answer.isEmpty() ? QStringList() : QStringList{answer}); }
    // A modal dialog; the function stands in for its event loop and returns the
    // result code (for example after filling fields and calling accept()).
    void expectDialog(const std::function<int(QDialog &)> &run);

    // True when every expectation was met and nothing unexpected was shown.
    bool verify(QString *report) const;
    int pending() const { return m_expected.size(); }

    // For runs in which a failure is forced: error and warning boxes that no
    // queued expectation matches are answered with Ok and kept (see
    // unexpectedErrors()) instead of counting as problems, and expectations
    // left over are not problems either (the command may stop early).
    void tolerateErrors() { m_tolerateErrors = true; }
    const QList<Prompt::Message> &unexpectedErrors() const { return m_unexpectedErrors; }

    const QList<Prompt::Message> &messages() const { return m_messages; }
    const QList<Prompt::FileRequest> &fileRequests() const { return m_fileRequests; }

    QMessageBox::StandardButton message(QWidget *parent, const Prompt::Message &message) override;
    QStringList fileDialog(QWidget *parent, const Prompt::FileRequest &request) override;
    int exec(QDialog &dialog) override;

private:
    enum class Kind { Message, File, Dialog };
    struct Expectation
    {
        Kind kind;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString textPart;
        QMessageBox::StandardButton answer = QMessageBox::Ok;
        QStringList files;
        std::function<int(QDialog &)> run;
    };

    bool take(Kind kind, const QString &what, Expectation *expectation);

    QQueue<Expectation> m_expected;
    QStringList m_problems;
    QList<Prompt::Message> m_messages;
    QList<Prompt::Message> m_unexpectedErrors;
    bool m_tolerateErrors = false;
    QList<Prompt::FileRequest> m_fileRequests;
    Prompt::Handler *m_previous = nullptr;
};

// Fails the current test when the prompts did not go as scripted.
#define VERIFY_PROMPTS(prompts)                                                                                   \
    do {                                                                                                          \
        QString prompts_report;                                                                                   \
        QVERIFY2((prompts).verify(&prompts_report), qPrintable(prompts_report));                                  \
    } while (false)
