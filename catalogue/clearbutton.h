#pragma once

class QPushButton;
class QWidget;

// The flat clear button drawn inside the right edge of the filter editors and
// of the nullable number field: 17 pixels wide, arrow cursor, no focus.
namespace ClearButton {

QPushButton *create(QWidget *parent);
// Keeps the button inside the right edge of its parent, centred vertically.
void place(QPushButton *button, int rightMargin);

} // namespace ClearButton
