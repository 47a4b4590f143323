/*
 * Tests FilesAndFolders, which works from a base folder setting such as "%AppDir%/Datasheet".
 * selectFile plans where a chosen file should be copied, asks about renames and returns the name
 * to store: relative when the file lands inside the base, absolute otherwise. copySelectedFile or
 * copyPlannedFile then carries out the plan, fullPath turns a stored name back into an existing
 * file, and imageToolTip builds an image tooltip. Each selectFile case scripts its dialogs and
 * questions in the order they are raised, then checks the plan and, when a name came back, that
 * copying makes the stored name lead to the chosen file's contents.
 */
#include "app/filesandfolders.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/tempfolders.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

namespace {

const QString datasheetSetting = QStringLiteral("%AppDir%/Datasheet");

// Each test file holds its own path, so a stored name can be checked to lead
// to the very file the user chose.
bool writeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Returns false when the file cannot be opened or nothing was written.
    return file.open(QIODevice::WriteOnly) && file.write(path.toUtf8()) > 0;
}

// An unreadable or missing file yields an empty array.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestFilesAndFolders : public QObject
{
    Q_OBJECT

private:
    // "{root}" is the temporary root, "{base}" the datasheet folder, "{src}" a
    // folder outside it; all end in "/".
    static QString expand(QString text, const TempFolders &folders)
    {
        // For example, "{root}mirror{base}x.pdf" becomes the temporary root, then "mirror", then
        // the full datasheet path and "x.pdf". The result is an absolute path that merely contains
        // the base folder's text.
        return text.replace(QLatin1String("{root}"), folders.path(QString()))
            .replace(QLatin1String("{base}"), folders.programDir() + QStringLiteral("/Datasheet/"))
            .replace(QLatin1String("{src}"), folders.path(QStringLiteral("src/")));
    }

private slots:
    void selectFilePlansTheCopyAndTheStoredName_data()
    {
        // 0 copies into the base folder, 1 asks for a folder first, and 2 stores the chosen path
        // without copying.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("chosen");
        // Answers after the open dialog: "dir:path", "save:path" (empty path cancels),
        // "yes" or "cancel" for the rename question, "warn" for a refusal.
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("destination");

        const QString setting = datasheetSetting;
        // An empty chosen path cancels the open dialog: no name and no planned copy.
        QTest::newRow("open dialog cancelled") << 0 << setting << QStringList() << "" << QStringList() << ""
                                               << "";
        // No "Datasheet" folder exists yet: the copy has to create it.
        QTest::newRow("0: new file") << 0 << setting << QStringList() << "{src}x.pdf" << QStringList()
                                     << "x.pdf"
                                     << "{base}x.pdf";
        // Choosing the file already in the base plans a copy onto itself, which copyPlannedFile
        // treats as nothing to do.
        QTest::newRow("0: file already in the folder")
            << 0 << setting << QStringList{"{base}x.pdf"} << "{base}x.pdf" << QStringList() << "x.pdf"
            << "{base}x.pdf";
        // The name is taken in the base folder, so the rename question comes up; Cancel ends the
        // selection.
        QTest::newRow("0: name taken, question cancelled")
            << 0 << setting << QStringList{"{base}x.pdf"} << "{src}x.pdf" << QStringList{"cancel"} << ""
            << "";
        QTest::newRow("0: name taken, renamed") << 0 << setting << QStringList{"{base}x.pdf"} << "{src}x.pdf"
                                                << QStringList{"yes", "save:{base}b.pdf"} << "b.pdf"
                                                << "{base}b.pdf";
        // A new name typed without its suffix keeps the type of the file it copies.
        QTest::newRow("0: renamed without the suffix")
            << 0 << setting << QStringList{"{base}x.pdf"} << "{src}x.pdf"
            << QStringList{"yes", "save:{base}dsA_100n"} << "dsA_100n.pdf"
            << "{base}dsA_100n.pdf";
        // A suffix in capitals counts as present, so no ".pdf" is added.
        QTest::newRow("0: renamed with the suffix in capitals")
            << 0 << setting << QStringList{"{base}x.pdf"} << "{src}x.pdf"
            << QStringList{"yes", "save:{base}b.PDF"} << "b.PDF"
            << "{base}b.PDF";
        // The name with its suffix is the one that must be free.
        QTest::newRow("0: renamed without the suffix to an existing name")
            << 0 << setting << QStringList{"{base}x.pdf", "{base}b.pdf"} << "{src}x.pdf"
            << QStringList{"yes", "save:{base}b", "warn", "save:{base}c"} << "c.pdf"
            << "{base}c.pdf";
        // An empty save answer cancels the rename, leaving nothing stored.
        QTest::newRow("0: name taken, save dialog cancelled")
            << 0 << setting << QStringList{"{base}x.pdf"} << "{src}x.pdf" << QStringList{"yes", "save:"} << ""
            << "";
        // A copy elsewhere would leave a stored name that leads to another file.
        QTest::newRow("0: new name outside the folder refused")
            << 0 << setting << QStringList{"{base}x.pdf"} << "{src}x.pdf"
            << QStringList{"yes", "save:{src}b.pdf", "warn", "save:{base}c.pdf"} << "c.pdf"
            << "{base}c.pdf";
        // The save dialog offers a taken name, which is refused with a warning, and the second
        // answer is taken.
        QTest::newRow("0: new name of an existing file refused")
            << 0 << setting << QStringList{"{base}x.pdf", "{base}b.pdf"} << "{src}x.pdf"
            << QStringList{"yes", "save:{base}b.pdf", "warn", "save:{base}c.pdf"} << "c.pdf"
            << "{base}c.pdf";
#ifndef Q_OS_WIN
        // Letter case makes another folder here: the name is taken in the real one.
        QTest::newRow("0: folder differing in letter case")
            << 0 << setting << QStringList{"{base}x.pdf", "{root}program/datasheet/x.pdf"}
            << "{root}program/datasheet/x.pdf" << QStringList{"cancel"} << ""
            << "";
#endif
        // A folder chosen below the base is stored relative to it, as "TI/x.pdf".
        QTest::newRow("1: folder below the base")
            << 1 << setting << QStringList() << "{src}x.pdf" << QStringList{"dir:{base}TI"} << "TI/x.pdf"
            << "{base}TI/x.pdf";
        QTest::newRow("1: file already in the chosen folder")
            << 1 << setting << QStringList{"{base}TI/x.pdf"} << "{base}TI/x.pdf"
            << QStringList{"dir:{base}TI"} << "TI/x.pdf"
            << "{base}TI/x.pdf";
        // The base folder itself gives just the file name.
        QTest::newRow("1: the base folder itself")
            << 1 << setting << QStringList() << "{src}x.pdf" << QStringList{"dir:{base}"} << "x.pdf"
            << "{base}x.pdf";
        // A folder outside the base keeps the absolute path.
        QTest::newRow("1: folder outside the base") << 1 << setting << QStringList() << "{src}x.pdf"
                                                    << QStringList{"dir:{root}other"} << "{root}other/x.pdf"
                                                    << "{root}other/x.pdf";
        // The base folder's text further inside a path is not a prefix to cut.
        QTest::newRow("1: base text inside another folder")
            << 1 << setting << QStringList() << "{src}x.pdf" << QStringList{"dir:{root}mirror{base}"}
            << "{root}mirror{base}x.pdf"
            << "{root}mirror{base}x.pdf";
        // A cancelled folder dialog ends the selection before any name question.
        QTest::newRow("1: folder dialog cancelled")
            << 1 << setting << QStringList() << "{src}x.pdf" << QStringList{"dir:"} << ""
            << "";
        // In mode 1 the name must be free in the chosen folder, so a taken name there asks for a
        // rename.
        QTest::newRow("1: name taken, save dialog cancelled")
            << 1 << setting << QStringList{"{base}TI/x.pdf"} << "{src}x.pdf"
            << QStringList{"dir:{base}TI", "yes", "save:"} << ""
            << "";
        // Mode 2 plans no copy, so the destination stays empty; a file below the base is still
        // stored relative.
        QTest::newRow("2: file below the base") << 2 << setting << QStringList{"{base}sub/x.pdf"}
                                                << "{base}sub/x.pdf" << QStringList() << "sub/x.pdf"
                                                << "";
        QTest::newRow("2: file elsewhere")
            << 2 << setting << QStringList() << "{src}x.pdf" << QStringList() << "{src}x.pdf"
            << "";
        QTest::newRow("2: base text inside another path")
            << 2 << setting << QStringList() << "{root}mirror{base}x.pdf" << QStringList()
            << "{root}mirror{base}x.pdf"
            << "";
        // "DatasheetOld" starts with the base folder's text but is not inside it.
        QTest::newRow("2: sibling folder sharing the base's name")
            << 2 << setting << QStringList() << "{root}program/DatasheetOld/x.pdf" << QStringList()
            << "{root}program/DatasheetOld/x.pdf"
            << "";
        // A trailing separator in the setting still yields "x.pdf", not a name with a leading
        // separator.
        QTest::newRow("2: setting with a trailing separator")
            << 2 << QStringLiteral("%AppDir%/Datasheet/") << QStringList() << "{base}x.pdf" << QStringList()
            << "x.pdf"
            << "";
        QTest::newRow("5: any other mode copies nothing")
            << 5 << setting << QStringList() << "{base}x.pdf" << QStringList() << "x.pdf"
            << "";
    }

    void selectFilePlansTheCopyAndTheStoredName()
    {
        QFETCH(int, mode);
        QFETCH(QString, setting);
        QFETCH(QStringList, existing);
        QFETCH(QString, chosen);
        QFETCH(QStringList, answers);
        QFETCH(QString, stored);
        QFETCH(QString, destination);

        TempFolders folders;
        // Creates the files that make names taken before the selection starts.
        for (const QString &file : qAsConst(existing))
            QVERIFY(writeFile(expand(file, folders)));
        chosen = expand(chosen, folders);
        // Creates the chosen file unless a row already listed it among the existing files.
        if (!chosen.isEmpty() && !QFileInfo::exists(chosen))
            QVERIFY(writeFile(chosen));
        stored = expand(stored, folders);
        destination = expand(destination, folders);

        ScriptedPrompts prompts;
        // The first queued answer is always the open dialog.
        prompts.expectFileDialog(chosen);
        // Each answer becomes the prompt that selectFile is expected to raise next, in the listed
        // order.
        for (const QString &answer : qAsConst(answers)) {
            if (answer == QLatin1String("yes") || answer == QLatin1String("cancel"))
                prompts.expectMessage(QMessageBox::Question, QStringLiteral("\nRename file?"),
                                      answer == QLatin1String("yes") ? QMessageBox::Yes
                                                                     : QMessageBox::Cancel);
            else if (answer == QLatin1String("warn"))
                prompts.expectMessage(QMessageBox::Warning);
            else
                prompts.expectFileDialog(expand(answer.section(QLatin1Char(':'), 1), folders));
        }

        QWidget owner;
        // "start" is the folder the open dialog must start in, as checked below; it need not
        // exist.
        FilesAndFolders files(&owner, folders.path(QStringLiteral("start")), setting);
        const QString name = files.selectFile(QStringLiteral("Select"), mode, QStringLiteral("PDF (*.pdf)"));
        VERIFY_PROMPTS(prompts);
        QCOMPARE(name, stored);
        QCOMPARE(files.destinationFile(), destination);
        // The plan names the chosen file as source only when a copy is planned.
        QCOMPARE(files.sourceFile(), destination.isEmpty() ? QString() : chosen);
        QCOMPARE(prompts.fileRequests().first().directory, folders.path(QStringLiteral("start")));
        if (name.isEmpty())
            return;
        // lastDir follows the folder of the chosen file.
        QCOMPARE(files.lastDir(), QFileInfo(chosen).absolutePath());

        // Carried out, the plan leaves the name leading to the chosen file.
        QVERIFY(files.copySelectedFile());
        // fullPath returns empty for anything but an existing file, so a non-empty result proves
        // the stored name leads somewhere.
        const QString resolved = FilesAndFolders::fullPath(name, setting);
        QVERIFY2(!resolved.isEmpty(), qPrintable(name));
        QCOMPARE(contents(resolved), contents(chosen));
        // A successful copy raises no prompt.
        VERIFY_PROMPTS(prompts);
    }

    void aCopyNeverReplacesAFileAndReportsFailures()
    {
        TempFolders folders;
        const QString source = folders.path(QStringLiteral("src/a.png"));
        QVERIFY(writeFile(source));
        const QString taken = folders.path(QStringLiteral("dest/a.png"));
        QVERIFY(writeFile(taken));
        const QByteArray before = contents(taken);

        ScriptedPrompts prompts;
        // Nothing to do: no destination, or the file itself.
        QVERIFY(FilesAndFolders::copyPlannedFile(source, QString(), nullptr));
        // A destination that resolves to the source itself, here through "src/../src", is not
        // copied and succeeds.
        QVERIFY(FilesAndFolders::copyPlannedFile(source, folders.path(QStringLiteral("src/../src/a.png")),
                                                 nullptr));
        // Missing folders are created.
        const QString nested = folders.path(QStringLiteral("new/deeper/a.png"));
        QVERIFY(FilesAndFolders::copyPlannedFile(source, nested, nullptr));
        QCOMPARE(contents(nested), contents(source));
        VERIFY_PROMPTS(prompts);

        // An existing destination is never overwritten. The call returns false with a warning and
        // the file keeps its bytes.
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("is not replaced"));
        QVERIFY(!FilesAndFolders::copyPlannedFile(source, taken, nullptr));
        QCOMPARE(contents(taken), before);
        // A missing source fails with a warning and creates no destination file.
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Cannot copy the file"));
        QVERIFY(!FilesAndFolders::copyPlannedFile(folders.path(QStringLiteral("src/gone.png")),
                                                  folders.path(QStringLiteral("dest/gone.png")), nullptr));
        QVERIFY(!QFileInfo::exists(folders.path(QStringLiteral("dest/gone.png"))));
        VERIFY_PROMPTS(prompts);

        // The disk fills up half-way: no part of the copy is left, under any name.
        const QString large = folders.path(QStringLiteral("src/large.png"));
        QFile file(large);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A 64 KiB source, four times the 16 KiB limit below, so the copy must fail part-way.
        QCOMPARE(file.write(QByteArray(64 * 1024, 'x')), 64 * 1024);
        file.close();
        prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Cannot copy the file"));
        {
            FileSizeLimit full(16 * 1024);
            // The warning is already queued when the skip happens; the skip ends the test before
            // it is verified.
            if (!full.isActive())
                QSKIP("No file size limit on this platform.");
            QVERIFY(!FilesAndFolders::copyPlannedFile(large, folders.path(QStringLiteral("dest/large.png")),
                                                      nullptr));
        }
        VERIFY_PROMPTS(prompts);
        // Only a.png remains in dest: no part of large.png is left under its own name or any
        // hidden one.
        QCOMPARE(QDir(folders.path(QStringLiteral("dest"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList(QStringLiteral("a.png")));
        // The folder of databasePath() is also free of files after the failed copy.
        QCOMPARE(QDir(QFileInfo(folders.databasePath()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList());
    }

    void fullPathResolvesOnlyExistingFiles_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("expected");
        // A relative name is resolved against the expanded setting.
        QTest::newRow("relative") << "sub/x.pdf" << datasheetSetting << "{base}sub/x.pdf";
        QTest::newRow("relative, file deleted") << "gone.pdf" << datasheetSetting << "";
        QTest::newRow("empty name") << "" << datasheetSetting << "";
        QTest::newRow("absolute") << "{src}y.pdf" << datasheetSetting << "{src}y.pdf";
        // A setting without the placeholder is used as it is, and "{root}src" joined with "y.pdf"
        // gives the same file as "{src}y.pdf".
        QTest::newRow("setting without %AppDir%") << "y.pdf"
                                                  << "{root}src"
                                                  << "{src}y.pdf";
        QTest::newRow("setting with a trailing separator") << "sub/x.pdf"
                                                           << "%AppDir%/Datasheet/"
                                                           << "{base}sub/x.pdf";
        // "sub" exists as a folder, yet it resolves to nothing.
        QTest::newRow("a folder is not a file") << "sub" << datasheetSetting << "";
    }

    void fullPathResolvesOnlyExistingFiles()
    {
        QFETCH(QString, stored);
        QFETCH(QString, setting);
        QFETCH(QString, expected);
        TempFolders folders;
        // Every row sees the same two files, one below the base and one outside it.
        QVERIFY(writeFile(expand(QStringLiteral("{base}sub/x.pdf"), folders)));
        QVERIFY(writeFile(expand(QStringLiteral("{src}y.pdf"), folders)));
        QCOMPARE(FilesAndFolders::fullPath(expand(stored, folders), expand(setting, folders)),
                 expand(expected, folders));
    }

    void imageToolTipShowsImagesWhateverTheirPath()
    {
        // No path gives no tooltip.
        QCOMPARE(FilesAndFolders::imageToolTip(QString()), QString());
        // An apostrophe would end an attribute; markup characters would be read as markup.
        TempFolders folders;
        // The folder name holds an apostrophe, angle brackets, an ampersand, double quotes and
        // "%20". All of them have to survive both HTML and URL handling.
        const QString path = folders.path(QStringLiteral("Bob's <shelf> & \"co\" %20/img.png"));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        // A 64x48 image; its height is checked once the document has laid it out.
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(path));

        // The tooltip carries the picture itself: it never reads the file.
        QTextDocument document;
        document.setHtml(FilesAndFolders::imageToolTip(path));
        QString source;
        // Walks the fragments of the first block and keeps the name of the last image fragment.
        for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                source = it.fragment().charFormat().toImageFormat().name();
        }
        // A data URL embeds the PNG, so the characters in the file's path never reach the image
        // reference.
        QVERIFY2(source.startsWith(QLatin1String("data:image/png;base64,")), qPrintable(source));
        // The image itself is shown (a missing one is drawn as a 16-pixel icon).
        QVERIFY(document.size().height() >= 48);

        // A note names a file it cannot show, as plain text.
        QFile::remove(path);
        // An empty file at the same path is not an image, so the tooltip must fall back to the
        // note.
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        document.setHtml(FilesAndFolders::imageToolTip(path));
        QVERIFY2(document.toPlainText().contains(QDir::toNativeSeparators(path)),
                 qPrintable(document.toPlainText()));
    }
};

TRELVIK_TEST_MAIN(TestFilesAndFolders)
#include "tst_filesandfolders.moc"
