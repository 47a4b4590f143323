/*
 * A status bar showing three plain-text labels: the catalogue's total, the shown and the selected
 * element counts. setCounts refreshes all three, the two single setters let a host update one
 * count alone, and the getters read back the labels' current texts.
 */
#include "mainwindow/statusbar.h"

#include <QLabel>

StatusBar::StatusBar(QWidget *parent)
    : QStatusBar(parent), m_total(new QLabel(this)), m_shown(new QLabel(this)), m_selected(new QLabel(this))
{
    // One font, taken from the first label and set to 10 points, is shared by all three labels.
    QFont font = m_total->font();
    font.setPointSize(10);
    for (QLabel *label : {m_total, m_shown, m_selected}) {
        label->setFont(font);
        label->setTextFormat(Qt::PlainText);
        addWidget(label, 0);
    }
    // An empty catalogue never loads a category: it still reads as counted.
    setCounts(0, 0, 0);
}

void StatusBar::setCounts(int shown, int total, int selected)
{
    // Each text is a translated prefix, the number and a tab: a total of 12 reads "Total elements:
    // 12" followed by a tab, which spaces it from the next label.
    m_total->setText(tr("Total elements:  ") + QString::number(total) + QLatin1Char('\t'));
    setShownCount(shown);
    setSelectedCount(selected);
}

void StatusBar::setShownCount(int shown)
{
    m_shown->setText(tr("Shown elements:  ") + QString::number(shown) + QLatin1Char('\t'));
}

void StatusBar::setSelectedCount(int selected)
{
    m_selected->setText(tr("Elements selected:  ") + QString::number(selected) + QLatin1Char('\t'));
}

QString StatusBar::totalText() const
{
    return m_total->text();
}

QString StatusBar::shownText() const
{
    return m_shown->text();
}

QString StatusBar::selectedText() const
{
    return m_selected->text();
}
