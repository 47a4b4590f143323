/*
 * Tests the package image cell editor: a line edit with a browse button on its right edge, and the
 * path a chosen picture takes into the package image folder. A ReferenceTable opens the Packages
 * table with the handbook delegate, and FocusTakingPrompts answers each file dialog from a script
 * while a modal window holds the focus, so the editor has to keep working after losing and
 * regaining it. The second test runs four choices in a fixed order on the same cell (cancelled,
 * outside the folder, inside the folder, a failing copy), and each one relies on the files,
 * settings and stored image that the one before it left.
 */
#include "app/globalsettings.h"
#include "reference/lineedit_toolbutton.h"
#include "reference/tableview_packages.h"
#include "tests/reference/referencetables.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// Answers file dialogs as scripted, but the way a real one treats the focus:
// a modal window takes it while the dialog is open.
class FocusTakingPrompts : public ScriptedPrompts
{
public:
    // Shows and activates a real dialog before taking the scripted answer, then hides it,
    // reactivates the parent's window and flushes events before returning, so the editor sees its
    // focus leave and come back before it receives the chosen path.
    QStringList fileDialog(QWidget *parent, const Prompt::FileRequest &request) override
    {
        QDialog dialog(parent);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        if (!QTest::qWaitForWindowActive(&dialog))
            qWarning("the file dialog stand-in did not become active");
        const QStringList answer = ScriptedPrompts::fileDialog(parent, request);
        dialog.hide();
        // The parent is dereferenced here, so every caller must pass a widget.
        QApplication::setActiveWindow(parent->window());
        QCoreApplication::processEvents();
        return answer;
    }
};

} // namespace

// The package image editor: a line edit with a browse button, whose choice
// is copied into the package image folder as the settings ask.
class TestDelegateHandbook : public QObject
{
    Q_OBJECT

private slots:
    // For a 200 by 30 edit the button is 20 wide and its right edge is at 198, that is, x = 179 =
    // 200 - 20 - 1, one pixel in from the edge; after resizing to 120 its x becomes 120 - 20 - 1 =
    // 99, so the button follows the right edge.
    void theButtonSitsInsideTheRightEdge()
    {
        QWidget window;
        auto *edit = new LineEdit_ToolButton(&window);
        edit->setGeometry(10, 10, 200, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QToolButton *button = edit->button();
        QCOMPARE(button->text(), QStringLiteral("..."));
        QCOMPARE(button->width(), 20);
        QCOMPARE(button->geometry().right(), 200 - 1 - 1);
        // Vertically centred: a button of height h in a 30-high edit sits at (30 - h) / 2.
        QCOMPARE(button->y(), (30 - button->height()) / 2);
        QCOMPARE(button->cursor().shape(), Qt::ArrowCursor);
        edit->resize(120, 30);
        QCOMPARE(button->x(), 120 - 20 - 1);

        QSignalSpy clicked(edit, &LineEdit_ToolButton::buttonClicked);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        // Typing is not hidden under the button.
        QVERIFY(edit->textMargins().right() >= button->width());
    }

    void aChosenImageIsCopiedAndStored()
    {
        CatalogueFixture c;
        c.fillSample();
        // Every package starts with old.png, so the cancelled case can show that the text is left
        // unchanged.
        QVERIFY(c.exec(QStringLiteral("UPDATE Packages SET Image = 'old.png'")));
        const QString folder = c.folders().programDir() + QStringLiteral("/Images_Package");
        GlobalSettings::defaultFolderImagesPackage = QStringLiteral("%AppDir%/Images_Package");
        GlobalSettings::fileBehaviorImagesPackage = 0;
        // The dialog opens in this folder; the cancelled case expects it to stay, and a choice
        // moves it to the picked file's folder.
        GlobalSettings::currentImagesPackagePath = c.folders().workDir();
        const QString source = c.folders().path(QStringLiteral("pictures/sot23.png"));
        QVERIFY(QDir().mkpath(QFileInfo(source).absolutePath()));
        QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(source));
        // Reads the stored value straight from the database, so the check sees what the delegate
        // committed and not only what the editor shows.
        const auto image = [&c] {
            return c.scalar(QStringLiteral("SELECT Image FROM Packages WHERE ID = ?"), {c.pkgTht}).toString();
        };

        ReferenceTable<TableView_Packages> t(QStringLiteral("Packages"));
        QVERIFY(t.show());
        // The view is sorted by name, so the row is looked up rather than assumed.
        const int row = t.rowOf(QStringLiteral("THT"));
        FocusTakingPrompts prompts;

        // Cancelled: no text, no setting, no copy.
        auto *editor = qobject_cast<LineEdit_ToolButton *>(t.openEditor(row, 2));
        QVERIFY(editor);
        // An empty answer is how a cancelled file dialog is scripted.
        prompts.expectFileDialog(QString());
        QTest::mouseClick(editor->button(), Qt::LeftButton);
        VERIFY_PROMPTS(prompts);
        QCOMPARE(prompts.fileRequests().last().caption, QStringLiteral("Select package image"));
        QCOMPARE(prompts.fileRequests().last().directory, c.folders().workDir());
        QCOMPARE(editor->text(), QStringLiteral("old.png"));
        QCOMPARE(GlobalSettings::currentImagesPackagePath, c.folders().workDir());

        // Chosen outside the folder: copied into it, its name stored, and the
        // next dialog opens where this picture was.
        prompts.expectFileDialog(source);
        QTest::mouseClick(editor->button(), Qt::LeftButton);
        VERIFY_PROMPTS(prompts);
        // The modal window took the focus, yet the same editor is still open on the cell.
        QCOMPARE(t.editor(), editor); // still editing
        QCOMPARE(editor->text(), QStringLiteral("sot23.png"));
        QVERIFY(editor->hasFocus());
        QVERIFY(QFile::exists(folder + QStringLiteral("/sot23.png")));
        QCOMPARE(GlobalSettings::currentImagesPackagePath, QFileInfo(source).absolutePath());
        // Return commits, and processEvents runs the delegate's queued commit before the database
        // is read.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(image(), QStringLiteral("sot23.png"));

        // Chosen inside the folder: its name relative to it, nothing copied.
        QVERIFY(QFile::copy(source, folder + QStringLiteral("/inside.png")));
        // The previous Return closed the editor, so it is opened again.
        editor = qobject_cast<LineEdit_ToolButton *>(t.openEditor(row, 2));
        QVERIFY(editor);
        prompts.expectFileDialog(folder + QStringLiteral("/inside.png"));
        QTest::mouseClick(editor->button(), Qt::LeftButton);
        // Return can follow the click at once because the scripted dialog answers before
        // mouseClick returns.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        VERIFY_PROMPTS(prompts);
        QCOMPARE(image(), QStringLiteral("inside.png"));
        // Exactly these two files, listed in name order, show that inside.png was not copied a
        // second time under another name.
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 (QStringList{QStringLiteral("inside.png"), QStringLiteral("sot23.png")}));

        // A copy that fails is reported, and the cell keeps its file.
        const QString blocker = c.folders().path(QStringLiteral("blocker"));
        // A plain file named blocker means blocker/images cannot exist as a folder, so copying
        // into it fails.
        QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
        GlobalSettings::defaultFolderImagesPackage = blocker + QStringLiteral("/images");
        editor = qobject_cast<LineEdit_ToolButton *>(t.openEditor(row, 2));
        QVERIFY(editor);
        prompts.expectFileDialog(source);
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Cannot copy the file"));
        QTest::mouseClick(editor->button(), Qt::LeftButton);
        VERIFY_PROMPTS(prompts);
        QCOMPARE(editor->text(), QStringLiteral("inside.png"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(image(), QStringLiteral("inside.png"));
    }
};

TRELVIK_TEST_MAIN(TestDelegateHandbook)
#include "tst_delegate_handbook.moc"
