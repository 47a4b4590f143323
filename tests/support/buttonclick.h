#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

// Clicks a button where the user would: a check box or radio button takes
// clicks on its mark and text only, which a wide one does not reach at its centre.
inline void clickButton(QAbstractButton *button)
{
    const bool marked = qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button);
    QTest::mouseClick(button, Qt::LeftButton, {},
                      marked ? QPoint(6, button->height() / 2) : button->rect().center());
}
