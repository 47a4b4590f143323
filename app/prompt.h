#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// Every message box, file dialog and modal dialog of the program passes through
// here. By default the real Qt boxes are shown; a test installs a Handler that
// answers them instead and notices any box that nobody expected.
namespace Prompt {

struct Message
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    // Plain text, shown exactly as it is: never read as markup.
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
};

enum class FileDialogKind { OpenFile, OpenFiles, SaveFile, ExistingDirectory };

struct FileRequest
{
    FileDialogKind kind = FileDialogKind::OpenFile;
    QString caption;
    QString directory;
    QString filter;
};

class Handler
{
public:
    virtual ~Handler() = default;
    // Returns the button pressed; NoButton stands for the box being closed.
    virtual QMessageBox::StandardButton message(QWidget *parent, const Message &message) = 0;
    // Returns the chosen paths; an empty list means the dialog was cancelled.
    virtual QStringList fileDialog(QWidget *parent, const FileRequest &request) = 0;
    // Runs a modal dialog and returns its result code.
    virtual int exec(QDialog &dialog) = 0;
};

// Installs a handler (not owned); null restores the real boxes.
void setHandler(Handler *handler);
Handler *handler();

QMessageBox::StandardButton message(QWidget *parent, const Message &message);
QStringList fileDialogPaths(QWidget *parent, const FileRequest &request);

QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                     QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

QString openFileName(QWidget *parent, const QString &caption, const QString &directory = QString(),
                     const QString &filter = QString());
QStringList openFileNames(QWidget *parent, const QString &caption, const QString &directory = QString(),
                          const QString &filter = QString());
QString saveFileName(QWidget *parent, const QString &caption, const QString &directory = QString(),
                     const QString &filter = QString());
// Shows directories only and does not resolve symbolic links.
QString existingDirectory(QWidget *parent, const QString &caption, const QString &directory = QString());

// Runs a modal dialog through the handler; use instead of QDialog::exec().
int exec(QDialog &dialog);

} // namespace Prompt
