/*
 * Tests widgets of the main window on their own, without a window around them: the stock dialog's
 * range, buttons, typed input and name label, the print preview's scale field, and the status
 * bar's texts. Each test builds the widget directly and finds its children by object name or type,
 * then drives them with QTest key and mouse events. Typed numbers come from NumberTyping rows
 * under the locale that LocaleScope sets.
 */
#include "mainwindow/dialog_printpreview.h"
#include "mainwindow/dialog_puttakeelement.h"
#include "mainwindow/statusbar.h"
#include "tests/support/localescope.h"
#include "tests/support/numbertyping.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolBar>

// The small pieces of the main window: the stock dialog, the print preview's
// scale field and the status bar. The search panel is tried in the window.
class TestMainWindowParts : public QObject
{
    Q_OBJECT

private slots:
    // Taking is limited to 1 through the stock. Putting allows up to 10000. A stock of 0 or less
    // gives a minimum of 0, and for taking also a maximum of 0.
    void stockDialogRanges_data()
    {
        QTest::addColumn<bool>("take");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::newRow("take from 3") << true << 3 << 1 << 3;
        QTest::newRow("take from 1") << true << 1 << 1 << 1;
        QTest::newRow("take above the form's 9999") << true << 20000 << 1 << 20000;
        QTest::newRow("take from 0 offers nothing") << true << 0 << 0 << 0;
        // A stored negative stock must not offer a negative take, which would raise it.
        QTest::newRow("take from -3 offers nothing") << true << -3 << 0 << 0;
        // Putting has a fixed upper limit whatever the current stock is.
        QTest::newRow("put onto 5") << false << 5 << 1 << 10000;
        QTest::newRow("put onto 0") << false << 0 << 0 << 10000;
        QTest::newRow("put onto -3 stays at 0 or more") << false << -3 << 0 << 10000;
    }
    void stockDialogRanges()
    {
        QFETCH(bool, take);
        QFETCH(int, quantity);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        Dialog_PutTakeElement dialog(QStringLiteral("R1"), quantity, nullptr, take);
        auto *spinBox = dialog.findChild<QSpinBox *>(QStringLiteral("spinBox_SetGet"));
        QVERIFY(spinBox);
        QCOMPARE(spinBox->minimum(), minimum);
        QCOMPARE(spinBox->maximum(), maximum);
        // The box starts at 1, or at 0 when the range allows nothing (qMin(1, 0) is 0).
        QCOMPARE(spinBox->value(), qMin(1, maximum));
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("pushButton_SetGet"))->text(),
                 take ? QStringLiteral("Take") : QStringLiteral("Put"));
    }

    void stockDialogAcceptAndCancel()
    {
        {
            // Take confirms 3 from a stock of 5 and accepts the dialog.
            Dialog_PutTakeElement dialog(QStringLiteral("R1"), 5, nullptr, true);
            dialog.findChild<QSpinBox *>()->setValue(3);
            dialog.findChild<QPushButton *>(QStringLiteral("pushButton_SetGet"))->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.quantity(), 3);
        }
        {
            // Cancel rejects the dialog, and quantity() stays 1 even though the box shows 4.
            Dialog_PutTakeElement dialog(QStringLiteral("R1"), 5, nullptr, false);
            dialog.findChild<QSpinBox *>()->setValue(4);
            dialog.findChild<QPushButton *>(QStringLiteral("pushButton_Cancel"))->click();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(dialog.quantity(), 1);
        }
    }

    // Typed into the stock dialog taking from a stock of 5, ended with Return
    // (which presses Take) or by the click on Take: the dialog takes exactly
    // the number typed, or says why and stays open with the text.
    void stockDialogTakesTheNumberTypedOrRefusesIt_data() { NumberTyping::addRows({NumberTyping::Take}); }
    // With a stock of 5 the range is 1 to 5, so every refusal message must name that range.
    void stockDialogTakesTheNumberTypedOrRefusesIt()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, ending);
        QFETCH(double, stored);
        LocaleScope scope(locale);
        const bool refused = NumberTyping::isRefused(stored);
        ScriptedPrompts prompts;
        // The message names the text as the field holds it: a blank is refused as it is typed.
        if (refused)
            prompts.expectMessage(QMessageBox::Warning,
                                  QStringLiteral("\"%1\"").arg(QString(typed).remove(QLatin1Char(' '))));
        Dialog_PutTakeElement dialog(QStringLiteral("R1"), 5, nullptr, true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *box = dialog.findChild<QSpinBox *>(QStringLiteral("spinBox_SetGet"));
        box->setFocus();
        // Selecting first makes the typed text replace the starting "1" instead of adding to it.
        box->selectAll();
        QTest::keyClicks(box, typed);
        if (ending == QLatin1String("return"))
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("pushButton_SetGet")),
                              Qt::LeftButton);
        VERIFY_PROMPTS(prompts);
        if (refused) {
            QVERIFY(dialog.isVisible());
            // The typed text loses its blanks here, so the comparison uses the text as the field
            // holds it.
            QCOMPARE(box->text(), typed.remove(QLatin1Char(' '))); // kept to be mended
            const QString message = prompts.messages().constFirst().text;
            QVERIFY2(message.contains(QStringLiteral("from 1 to 5")), qPrintable(message));
            // A refused entry leaves quantity() at its starting 1.
            QCOMPARE(dialog.quantity(), 1);
        } else {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.quantity(), int(stored));
        }
    }

    // Markup in the name must be shown as it is written, not rendered.
    void stockDialogShowsNameAsPlainText()
    {
        const QString name = QStringLiteral("<b>R1</b> <img src='x.png'>");
        Dialog_PutTakeElement dialog(name, 5, nullptr, true);
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("label_element"));
        QCOMPARE(label->text(), name);
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // The scale is a whole percent from 1 to 1000. Fractions are rounded: 12.5 gives 13 and 12,4
    // gives 12, while 0,4 rounds to 0 and is refused.
    void previewScaleField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("emitted"); // 0: refused
        QTest::newRow("150") << "150" << 150;
        QTest::newRow("lowest") << "1" << 1;
        QTest::newRow("highest") << "1000" << 1000;
        // A scale of 0 would divide the page layout by zero.
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("negative") << "-20" << 0;
        QTest::newRow("above range") << "1001" << 0;
        // Both decimal separators in every locale; the scale is a whole percent.
        QTest::newRow("fraction with a point") << "12.5" << 13;
        QTest::newRow("fraction with a comma") << "12,4" << 12;
        QTest::newRow("digit groups") << "1 000" << 0;
        QTest::newRow("rounded to zero") << "0,4" << 0;
        QTest::newRow("text") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void previewScaleField()
    {
        QFETCH(QString, typed);
        QFETCH(int, emitted);
        QPrinter printer(QPrinter::ScreenResolution);
        // A zoom of 1.25 appears in the field as "125".
        Dialog_PrintPreview dialog(&printer, 1.25);
        QLineEdit *field = dialog.scaleField();
        QCOMPARE(field->text(), QStringLiteral("125"));
        QVERIFY(dialog.findChild<QToolBar *>()->isAncestorOf(field));

        QSignalSpy scale(&dialog, &Dialog_PrintPreview::scaleChanged);
        int repaints = 0;
        // Counts repaint requests, so an accepted scale must bring exactly one repaint and a
        // refused one none.
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&repaints] { ++repaints; });
        field->clear();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        if (emitted) {
            QCOMPARE(scale.count(), 1);
            QCOMPARE(scale.at(0).at(0).toInt(), emitted);
            QCOMPARE(repaints, 1);
            QCOMPARE(field->text(), QString::number(emitted)); // the scale applied
            QCOMPARE(dialog.scalePercent(), emitted);
        } else {
            QCOMPARE(scale.count(), 0);
            QCOMPARE(repaints, 0);
            // A refused entry puts the last applied scale back in the field.
            QCOMPARE(field->text(), QStringLiteral("125"));
            QCOMPARE(dialog.scalePercent(), 125);
        }
    }

    void statusBarTexts()
    {
        StatusBar bar;
        // A new bar shows a total of 0.
        QCOMPARE(bar.totalText(), QStringLiteral("Total elements:  0\t"));
        // Shown first, total second: the labels read in the other order.
        bar.setCounts(15, 120, 2);
        QCOMPARE(bar.totalText(), QStringLiteral("Total elements:  120\t"));
        QCOMPARE(bar.shownText(), QStringLiteral("Shown elements:  15\t"));
        QCOMPARE(bar.selectedText(), QStringLiteral("Elements selected:  2\t"));
        // Changing the selected count leaves the total as it was.
        bar.setSelectedCount(7);
        QCOMPARE(bar.selectedText(), QStringLiteral("Elements selected:  7\t"));
        QCOMPARE(bar.totalText(), QStringLiteral("Total elements:  120\t"));

        // The bar must have exactly three labels of its own, each in 10-point type.
        const QList<QLabel *> labels = bar.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(labels.size(), 3);
        for (QLabel *label : labels)
            QCOMPARE(label->font().pointSize(), 10);
    }
};

TRELVIK_TEST_MAIN(TestMainWindowParts)
#include "tst_mainwindowparts.moc"
