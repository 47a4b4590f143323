#pragma once

#include <QStringList>

class QWidget;

// The texts a shown window draws shorter than they are. For every widget of
// the window that can be seen and shows a text (labels, buttons, check boxes,
// group titles, placeholders and texts of line edits, every entry of a combo
// box, the values of a spin box, tabs, the section titles of horizontal
// headers and the cells of each table's first shown column), the width of the
// text by the font it is drawn in is set against the room the widget's style
// gives it. One entry per cut text, naming the widget, the text and both
// widths; empty when every text is whole.
QStringList cutTexts(const QWidget &window);
