#pragma once

#include <QList>
#include <QString>

class HeaderView_Master;
class QCheckBox;
class QWidget;

// What the column dialogs share: which common columns a header lets the user
// show or hide, how each is named there, and reading the choice back.
namespace ColumnChoice {

// The common columns from 2 to 15 that the header does not exclude, ascending.
// The ID and the name are always shown, parameter columns never offered.
QList<int> offeredColumns(const HeaderView_Master &header);

// The column's title on one line, without the sort mark the tables append.
QString label(const HeaderView_Master &header, int column);

// A check box for the column; its "Column" property holds the column number.
QCheckBox *createCheckBox(int column, bool checked, const QString &text, QWidget *parent);

// The columns of the checked boxes, in the boxes' order.
QList<int> checkedColumns(const QList<QCheckBox *> &boxes);

// Gives the first box the focus. The boxes are made after the form's
// buttons, so the dialog would start on Save, where a keyboard user's first
// Space closes it unchanged; from the first box, Tab goes through the boxes
// as they are listed and then to the buttons.
void focusFirstBox(const QList<QCheckBox *> &boxes);

} // namespace ColumnChoice
