#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class Dialog_About;
}

// The "About" box: the program's name and version, how to reach the author,
// where to download the latest version and where to send thanks. The download
// link opens in the desktop's browser; the address and the payment numbers
// are copied to the clipboard.
class Dialog_About : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog_About(QWidget *parent = nullptr);
    ~Dialog_About() override;

    static const char *const contactAddress;
    static const char *const downloadPage;
    static const char *const purseRub;
    static const char *const purseUah;
    static const char *const purseUsd;

private slots:
    void on_label_download_linkActivated(const QString &link);
    void on_label_5_linkActivated(const QString &link);
    void on_label_rub_linkActivated(const QString &link);
    void on_label_uah_linkActivated(const QString &link);
    void on_label_usd_linkActivated(const QString &link);

private:
    void copyPurse(const QString &link);

    std::unique_ptr<Ui::Dialog_About> ui;
};
