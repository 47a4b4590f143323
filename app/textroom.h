#pragma once

class QAbstractItemView;
class QHeaderView;
class QLineEdit;
class QPushButton;
class QString;
class QTableView;
class QWidget;

// Room for the texts a widget shows. Sizes given by the forms fit short
// English texts at a small font; a translation or a larger font needs more.
// These helpers only ever widen: a size that already shows its text whole is
// kept. A column grows to 500 pixels at most.
namespace TextRoom {

// The width a section of a horizontal header needs to show its title whole,
// with room for a sort mark whenever the header shows sort marks (a click
// must not cut the title).
int titleWidth(const QHeaderView *header, int section);
// Widens a shown section to its title width.
void widenToTitle(QHeaderView *header, int section);
void widenToTitles(QHeaderView *header);
// Widens a table's column to its title and to the cells of its rows.
void widenToContents(QTableView *table, int column);
// The width a line edit needs to show the text whole.
int lineEditWidth(const QLineEdit *edit, const QString &text);
// Lets a button whose form caps its size grow to show its text whole.
void widenToText(QPushButton *button);
// Lets a window whose form caps its size grow to what its layout needs.
void growToLayout(QWidget *window);
// The width a window needs for the desktop to show its title whole.
int windowTitleWidth(const QWidget *window);
// Widens a window (at least to its title width, within its maximum).
void widenToWindowTitle(QWidget *window);

} // namespace TextRoom
