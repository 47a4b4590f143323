/*
 * Sends every message box, file dialog and modal dialog to an installed Handler, or to the real Qt
 * widget when none is installed. One file-level pointer holds the handler. message,
 * fileDialogPaths and exec read it on each call, so installing or clearing a handler affects the
 * next prompt. The icon helpers build a Message in box() and pass it to message(). The file
 * helpers pass a FileRequest to fileDialogPaths, so a handler gets each request in the same form
 * the real dialogs would.
 */
#include "app/prompt.h"

#include <QDialog>
#include <QFileDialog>

namespace Prompt {
namespace {

// Not owned: setHandler stores the pointer as given, so an installed handler must stay alive until
// it is replaced or cleared with null.
Handler *installedHandler = nullptr;

QMessageBox::StandardButton showRealBox(QWidget *parent, const Message &m)
{
    QMessageBox box(m.icon, m.title, m.text, m.buttons, parent);
    // Messages carry names, paths and error texts from the catalogue and from
    // files; Qt would take one that looks like markup for rich text and load
    // whatever it names, so every box shows its text as it is.
    box.setTextFormat(Qt::PlainText);
    // NoButton means leave Qt's own choice, so the default is set only when the caller named one.
    if (m.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(m.defaultButton);
    // The escape button follows the same rule as the default button.
    if (m.escapeButton != QMessageBox::NoButton)
        box.setEscapeButton(m.escapeButton);
    // A result of -1 becomes NoButton, which the Handler contract uses for a closed box.
    if (box.exec() == -1)
        return QMessageBox::NoButton;
    // Maps the pressed button back to its StandardButton value, the type that both this path and a
    // handler return.
    return box.standardButton(box.clickedButton());
}

QStringList showRealFileDialog(QWidget *parent, const FileRequest &r)
{
    // Each single-path kind turns Qt's empty string into an empty list. This matches the Handler
    // rule that an empty list means the dialog was cancelled.
    switch (r.kind) {
    case FileDialogKind::OpenFile: {
        const QString name = QFileDialog::getOpenFileName(parent, r.caption, r.directory, r.filter);
        return name.isEmpty() ? QStringList() : QStringList{name};
    }
    case FileDialogKind::OpenFiles:
        return QFileDialog::getOpenFileNames(parent, r.caption, r.directory, r.filter);
    case FileDialogKind::SaveFile: {
        const QString name = QFileDialog::getSaveFileName(parent, r.caption, r.directory, r.filter);
        return name.isEmpty() ? QStringList() : QStringList{name};
    }
    case FileDialogKind::ExistingDirectory: {
        const QString name = QFileDialog::getExistingDirectory(
            parent, r.caption, r.directory, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
        return name.isEmpty() ? QStringList() : QStringList{name};
    }
    }
    // Reached only for a kind value outside the enumerators. It returns the cancelled result.
    return {};
}

QMessageBox::StandardButton box(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                const QString &text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton)
{
    // escapeButton keeps its NoButton default, so these helpers never set an escape button.
    Message m;
    m.icon = icon;
    m.title = title;
    m.text = text;
    m.buttons = buttons;
    m.defaultButton = defaultButton;
    return message(parent, m);
}

QString single(QWidget *parent, FileDialogKind kind, const QString &caption, const QString &directory,
               const QString &filter)
{
    // Example: a handler answering a SaveFile request with {"a.csv"} yields "a.csv". An empty list
    // yields a null QString, the same as a cancelled real dialog.
    const QStringList names = fileDialogPaths(parent, {kind, caption, directory, filter});
    return names.isEmpty() ? QString() : names.first();
}

} // namespace

void setHandler(Handler *handler) { installedHandler = handler; }

Handler *handler() { return installedHandler; }

QMessageBox::StandardButton message(QWidget *parent, const Message &m)
{
    return installedHandler ? installedHandler->message(parent, m) : showRealBox(parent, m);
}

QStringList fileDialogPaths(QWidget *parent, const FileRequest &request)
{
    return installedHandler ? installedHandler->fileDialog(parent, request) : showRealFileDialog(parent, request);
}

QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return box(parent, QMessageBox::Critical, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return box(parent, QMessageBox::Warning, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    return box(parent, QMessageBox::Information, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return box(parent, QMessageBox::Question, title, text, buttons, defaultButton);
}

QString openFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &filter)
{
    return single(parent, FileDialogKind::OpenFile, caption, directory, filter);
}

QStringList openFileNames(QWidget *parent, const QString &caption, const QString &directory,
                          const QString &filter)
{
    return fileDialogPaths(parent, {FileDialogKind::OpenFiles, caption, directory, filter});
}

QString saveFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &filter)
{
    return single(parent, FileDialogKind::SaveFile, caption, directory, filter);
}

QString existingDirectory(QWidget *parent, const QString &caption, const QString &directory)
{
    return single(parent, FileDialogKind::ExistingDirectory, caption, directory, QString());
}

// With a handler installed, the dialog's own exec() is not called, and the handler alone decides
// the result code.
int exec(QDialog &dialog) { return installedHandler ? installedHandler->exec(dialog) : dialog.exec(); }

} // namespace Prompt
