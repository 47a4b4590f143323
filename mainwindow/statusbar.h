#pragma once

#include <QStatusBar>

class QLabel;

// The main window's status bar: how many elements the catalogue holds, how
// many the tables show and how many are selected.
class StatusBar : public QStatusBar
{
    // For its own translation context: without it tr() would look its texts
    // up under QStatusBar, where the translation files do not keep them.
    Q_OBJECT

public:
    explicit StatusBar(QWidget *parent = nullptr);

    // Note the order: shown before total, while the labels read total first.
    void setCounts(int shown, int total, int selected);
    void setShownCount(int shown);
    void setSelectedCount(int selected);

    QString totalText() const;
    QString shownText() const;
    QString selectedText() const;

private:
    QLabel *m_total;
    QLabel *m_shown;
    QLabel *m_selected;
};
