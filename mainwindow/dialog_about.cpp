/*
 * Fills the About box's labels with the program's name, its version and the link texts, then sizes
 * the dialog for them. Each link label has its own linkActivated slot, which acts on the link it
 * is given. The download page opens in the desktop's browser. The contact address and the three
 * payment numbers are copied to the system clipboard, and a notice follows. Each static string
 * serves both as the shown text and as the link target.
 */
#include "mainwindow/dialog_about.h"

#include "app/desktopopener.h"
#include "app/prompt.h"
#include "app/textroom.h"
#include "ui_dialog_about.h"

#include <QApplication>
#include <QClipboard>
#include <QUrl>

const char *const Dialog_About::contactAddress = "trelvik@example.org";
const char *const Dialog_About::downloadPage = "https://example.org/trelvik";
const char *const Dialog_About::purseRub = "R000000000000";
const char *const Dialog_About::purseUah = "U000000000000";
const char *const Dialog_About::purseUsd = "Z000000000000";

namespace {

// A link whose target is the text it shows.
QString linkText(const char *target)
{
    // Escaping keeps a character such as "&" or "<" in a target from being read as markup; arg
    // fills both %1 markers, so the href and the shown text are the same escaped string.
    const QString escaped = QString::fromUtf8(target).toHtmlEscaped();
    return QStringLiteral("<html><head/><body><p><a href=\"%1\"><span style=\" text-decoration: underline; "
                          "color:#0000ff;\">%1</span></a></p></body></html>")
        .arg(escaped);
}

} // namespace

Dialog_About::Dialog_About(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::Dialog_About>())
{
    ui->setupUi(this);
    // The name goes in centred and bold.
    ui->label_2->setText(
        QStringLiteral(
            "<html><head/><body><p align=\"center\"><span style=\" font-size:10pt; font-weight:600;\">"
            "%1</span></p></body></html>")
            .arg(QStringLiteral("Trelvik")));
    // Shows the version set on the application object; if none was set, the label stays empty.
    ui->label_8->setText(QCoreApplication::applicationVersion());
    ui->label_5->setText(linkText(contactAddress));
    ui->label_download->setText(linkText(downloadPage));
    ui->label_rub->setText(linkText(purseRub));
    ui->label_uah->setText(linkText(purseUah));
    ui->label_usd->setText(linkText(purseUsd));
    // The form's sizes hold where the texts fit them; a translation or a
    // larger font gets the room its texts need.
    TextRoom::widenToText(ui->pushButton);
    // Comes after every label and the button have their final texts, which the sizes depend on.
    TextRoom::growToLayout(this);
}

Dialog_About::~Dialog_About() = default;

void Dialog_About::on_label_download_linkActivated(const QString &link)
{
    DesktopOpener::openWebPage(QUrl(link));
}

void Dialog_About::on_label_5_linkActivated(const QString &link)
{
    // The link passed is the href, which linkText made the same as the shown text, so the address
    // is copied as the user sees it.
    QApplication::clipboard()->setText(link, QClipboard::Clipboard);
    Prompt::information(this, QString(), tr("E-mail copied to clipboard!"));
}

void Dialog_About::copyPurse(const QString &link)
{
    // One handler serves all three payment labels; it differs from the address copy only in its
    // message.
    QApplication::clipboard()->setText(link, QClipboard::Clipboard);
    Prompt::information(this, QString(), tr("Purse number copied to clipboard!"));
}

void Dialog_About::on_label_rub_linkActivated(const QString &link)
{
    copyPurse(link);
}

void Dialog_About::on_label_uah_linkActivated(const QString &link)
{
    copyPurse(link);
}

void Dialog_About::on_label_usd_linkActivated(const QString &link)
{
    copyPurse(link);
}
