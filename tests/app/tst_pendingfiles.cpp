/*
 * Tests how PendingFiles journals the files a change places in the catalogue's data folders, and
 * how removeLeftovers clears what a stopped change left. The table-driven test writes one journal
 * line beside the database. The line is either a scratch entry or a named copy with its record
 * kind, stored name, size and modification time. The test then checks whether the listed file
 * survives a start. Two more tests drive live sessions: one copies through
 * FilesAndFolders::copyPlannedFile while a checkpoint hook plants a competing file, and one holds
 * a session open while removeLeftovers runs.
 */
#include "app/filesandfolders.h"
#include "app/pendingfiles.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testmain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Creates any missing parent folders, then checks the content was written in full; a failed check
// returns from this helper only, while QTest still records the failure.
void writeFile(const QString &path, const QByteArray &content)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}

// Sorted by name and including hidden files, so the lists compared below have a fixed order and no
// dot-file escapes the check.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// What a start does with the journal of a change that a stopped program left:
// its scratch files and its named copies that the catalogue does not name go,
// and nothing else does, whatever the journal says.
class TestPendingFiles : public QObject
{
    Q_OBJECT

private slots:
    void aStartRemovesOnlyWhatTheStoppedChangeLeft_data()
    {
        QTest::addColumn<QString>("kind"); // "scratch", or the record of a named copy
        // Below the program folder; "{outside}" is a folder of the user's
        // elsewhere, and a "link" folder inside a data folder leads there.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("stored"); // "{file}" stands for the file's absolute path
        // Empty; "other size" to rewrite the file after the journal is written; or "cut" to drop
        // the journal line's last two characters.
        QTest::addColumn<QString>("alteration");
        // Whether the file is gone after removeLeftovers.
        QTest::addColumn<bool>("removed");
        // The name has the program's full scratch form, hex suffix included, so the file is
        // removed.
        QTest::newRow("scratch file") << "scratch"
                                      << "Datasheet/~trelvik-scratch-0123456789abcdef0123456789abcdef.part"
                                      << ""
                                      << "" << true;
        // The name lacks the scratch form, so a journal entry alone does not make the file the
        // program's.
        QTest::newRow("scratch entry naming a file of the user") << "scratch"
                                                                 << "Datasheet/manual.pdf"
                                                                 << ""
                                                                 << "" << false;
        // The prefix alone is not the program's name: the user may use it.
        QTest::newRow("scratch entry naming a file with the prefix") << "scratch"
                                                                     << "Datasheet/~trelvik-scratch-mine.part"
                                                                     << ""
                                                                     << "" << false;
        // A journal naming a file of the user's anywhere: it stays, whatever
        // name the entry gives it.
        QTest::newRow("copy outside every folder") << "datasheet"
                                                   << "{outside}/notes.txt"
                                                   << "notes.txt"
                                                   << "" << false;
        // Storing the absolute path as the name does not make an outside file one of the program's
        // copies.
        QTest::newRow("copy outside every folder, absolute name") << "datasheet"
                                                                  << "{outside}/notes.txt"
                                                                  << "{file}"
                                                                  << "" << false;
        // The path is inside Datasheet as text, but the link made in the test body resolves it to
        // the outside folder.
        QTest::newRow("copy through a link out of the folder") << "datasheet"
                                                               << "Datasheet/link/notes.txt"
                                                               << "link/notes.txt"
                                                               << "" << false;
        // In a data folder, but not the one of its record, or not under the
        // name the record would store.
        QTest::newRow("copy in another kind's folder") << "preview"
                                                       << "Datasheet/new.pdf"
                                                       << "new.pdf"
                                                       << "" << false;
        // The stored name must match the file's path relative to the folder of its record kind.
        QTest::newRow("copy under another name") << "datasheet"
                                                 << "Datasheet/new.pdf"
                                                 << "other.pdf"
                                                 << "" << false;
        // Subfolders of the right folder count, as long as the stored name keeps the subfolder.
        QTest::newRow("copy in a folder below the kind's") << "datasheet"
                                                           << "Datasheet/TI/new.pdf"
                                                           << "TI/new.pdf"
                                                           << "" << true;
        // A matching entry whose file nothing in the catalogue names is removed.
        QTest::newRow("datasheet the catalogue does not name") << "datasheet"
                                                               << "Datasheet/new.pdf"
                                                               << "new.pdf"
                                                               << "" << true;
        // a.pdf is a whole entry of the element's semicolon-separated list, so it stays.
        QTest::newRow("datasheet named in an element's list") << "datasheet"
                                                              << "Datasheet/a.pdf"
                                                              << "a.pdf"
                                                              << "" << false;
        // The list holds "sub/b.pdf;a.pdf": a name that is part of an entry is not the entry.
        QTest::newRow("datasheet named only as part of an entry") << "datasheet"
                                                                  << "Datasheet/b.pdf"
                                                                  << "b.pdf"
                                                                  << "" << true;
        // Named by the element's Preview column, which the test body sets.
        QTest::newRow("preview the catalogue names") << "preview"
                                                     << "Preview/p.png"
                                                     << "p.png"
                                                     << "" << false;
        // Named by the Image column that the test body gives every Location row.
        QTest::newRow("location image the catalogue names") << "location image"
                                                            << "Images_Location/cab.png"
                                                            << "cab.png"
                                                            << "" << false;
        QTest::newRow("location image the catalogue does not name") << "location image"
                                                                    << "Images_Location/new.png"
                                                                    << "new.png"
                                                                    << "" << true;
        // Named by the package the test body adds; the Cyrillic name must match too.
        QTest::newRow("package image the catalogue names") << "package image"
                                                           << "Images_Package/Корпус SOT-23.png"
                                                           << "Корпус SOT-23.png"
                                                           << "" << false;
        QTest::newRow("package image the catalogue does not name") << "package image"
                                                                   << "Images_Package/new.png"
                                                                   << "new.png"
                                                                   << "" << true;
        // The journal lists the copy, but the file there now is another one.
        QTest::newRow("file replaced since") << "datasheet"
                                             << "Datasheet/new.pdf"
                                             << "new.pdf"
                                             << "other size" << false;
        // A record kind the code does not know leaves its file in place.
        QTest::newRow("unknown record") << "manual"
                                        << "Datasheet/new.pdf"
                                        << "new.pdf"
                                        << "" << false;
        // The stop cut the line short: it says nothing.
        QTest::newRow("cut line") << "datasheet"
                                  << "Datasheet/new.pdf"
                                  << "new.pdf"
                                  << "cut" << false;
    }

    void aStartRemovesOnlyWhatTheStoppedChangeLeft()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(QString, stored);
        QFETCH(QString, alteration);
        QFETCH(bool, removed);
        // One catalogue names files for every row: the element's datasheet list, its preview, the
        // location image and a package image.
        CatalogueFixture c;
        QVERIFY(c.isOpen());
        CatalogueFixture::Element element;
        element.name = QStringLiteral("E");
        element.categoryId = c.addCategory(QStringLiteral("C"));
        element.locationId = c.addLocation(QStringLiteral("Cabinet"));
        element.datasheet = QStringLiteral("sub/b.pdf;a.pdf");
        const int id = c.addElement(element);
        // Preview is set on this element only; the Location update has no WHERE, so every location
        // gets cab.png.
        QVERIFY(c.exec(QStringLiteral("UPDATE elements SET Preview = 'p.png' WHERE ID = ?"), {id}));
        QVERIFY(c.exec(QStringLiteral("UPDATE Location SET Image = 'cab.png'")));
        c.addPackage(QStringLiteral("SOT-23"), QStringLiteral("Корпус SOT-23.png"));

        // The folder that replaces {outside}, and the folder the link row's link points to.
        const QString outside = c.folders().path(QStringLiteral("victim"));
        QVERIFY(QDir().mkpath(outside));
        // Only the link row needs a real symbolic link, and Datasheet must exist before the link
        // can be made inside it.
        if (file.contains(QLatin1String("/link/"))) {
            QVERIFY(QDir().mkpath(c.folders().programDir() + QStringLiteral("/Datasheet")));
            QVERIFY(QFile::link(outside, c.folders().programDir() + QStringLiteral("/Datasheet/link")));
        }
        // Outside paths are used as given; every other file sits below the program folder.
        const QString path = file.contains(QLatin1String("{outside}"))
                                 ? QString(file).replace(QLatin1String("{outside}"), outside)
                                 : c.folders().programDir() + QLatin1Char('/') + file;
        stored.replace(QLatin1String("{file}"), path);
        // The journal's size and time come from this first write.
        writeFile(path, "the copy");
        const QFileInfo info(path);
        QJsonObject entry{{QStringLiteral("scratch"), path}};
        // A named copy records where it was placed, its kind, its stored name, its size and its
        // modification time in milliseconds. The numbers are put in as double because JSON numbers
        // are doubles.
        if (kind != QLatin1String("scratch"))
            entry =
                QJsonObject{{QStringLiteral("placed"), path},
                            {QStringLiteral("record"), kind},
                            {QStringLiteral("name"), stored},
                            {QStringLiteral("size"), double(info.size())},
                            {QStringLiteral("modified"), double(info.lastModified().toMSecsSinceEpoch())}};
        // One compact JSON object per line, ended by a newline.
        QByteArray journal = QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n';
        if (alteration == QLatin1String("cut"))
            journal.chop(2);
        const QString base = QFileInfo(c.folders().databasePath()).absolutePath();
        // The journal sits in the database's folder, under a name in the full journal form.
        writeFile(base + QStringLiteral("/~trelvik-files-0123456789abcdef0123456789abcdef.list"), journal);
        // A file of the user's that only looks like a journal is neither read nor removed.
        const QString lookalike = QStringLiteral("~trelvik-files-mine.list");
        // Same content as the journal, but the name lacks the full form.
        writeFile(base + QLatin1Char('/') + lookalike, journal);
        if (alteration == QLatin1String("other size"))
            writeFile(path, "another file of the same name");

        PendingFiles::removeLeftovers(c.db());
        QCOMPARE(QFileInfo::exists(path), !removed);
        // In every row the journal itself is gone afterwards, even when its line was cut or its
        // record unknown, while the lookalike stays.
        QCOMPARE(entries(base), (QStringList{QStringLiteral("store.sqlite"), lookalike}));
    }

    // A change that goes on after its copies have their names (a dialog
    // session): a later copy that fails takes back only itself, and the next
    // one is placed alone.
    void aFailedCopyLeavesTheEarlierCopiesOfAChangeThatGoesOn()
    {
        CatalogueFixture c;
        QVERIFY(c.isOpen());
        // Files are copied from a separate pictures folder into the package image folder, each as
        // a PackageImage under its plain name.
        const QString folder = c.folders().programDir() + QStringLiteral("/Images_Package/");
        const QString pictures = c.folders().path(QStringLiteral("pictures/"));
        for (const char *name : {"a.png", "b.png", "c.png"})
            writeFile(pictures + QLatin1String(name), name);
        const auto copy = [&](PendingFiles &files, const char *name) {
            return FilesAndFolders::copyPlannedFile(
                files, pictures + QLatin1String(name), folder + QLatin1String(name),
                PendingFiles::Record::PackageImage, QLatin1String(name), nullptr);
        };
        ScriptedPrompts prompts;
        {
            PendingFiles session;
            QVERIFY(copy(session, "a.png"));
            // Another program takes the name while the copy is made.
            PendingFiles::setCheckpoint([&folder](const QString &moment) {
                if (moment == QLatin1String("copied"))
                    writeFile(folder + QStringLiteral("b.png"), "another program's");
            });
            // The failed copy must show exactly this warning.
            prompts.expectMessage(QMessageBox::Warning, QStringLiteral("Cannot copy the file"));
            const bool copied = copy(session, "b.png");
            // The hook is set through the class, not the session, so it is cleared before c.png is
            // copied and before later tests run.
            PendingFiles::setCheckpoint({});
            QVERIFY(!copied);
            VERIFY_PROMPTS(prompts);
            // The b.png here is the competing file, not a copy, and the earlier a.png stays in
            // place.
            QCOMPARE(entries(folder), (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png")}));
            QVERIFY(copy(session, "c.png"));
            VERIFY_PROMPTS(prompts);
            // Kept, so when the session closes a.png and c.png stay and its journal is removed, as
            // the checks after the block show.
            session.keep();
        }
        QCOMPARE(entries(folder),
                 (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")}));
        QCOMPARE(entries(QFileInfo(c.folders().databasePath()).absolutePath()),
                 QStringList(QStringLiteral("store.sqlite")));
        // The content shows that b.png is still the other program's file, untouched by the failed
        // copy.
        QFile other(folder + QStringLiteral("b.png"));
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("another program's"));
    }

    // Another copy of the program in the middle of a change holds its
    // journal's lock: its files are its own.
    void theFilesOfARunningChangeAreLeftAlone()
    {
        CatalogueFixture c;
        QVERIFY(c.isOpen());
        const QString target = c.folders().programDir() + QStringLiteral("/Datasheet/new.pdf");
        PendingFiles running;
        QString reason;
        // On failure scratchFor returns an empty path and fills reason, which the check prints.
        const QString scratch = running.scratchFor(target, &reason);
        QVERIFY2(!scratch.isEmpty(), qPrintable(reason));
        writeFile(scratch, "half a copy");

        // Run while the session is still open; its scratch file must outlive the call.
        PendingFiles::removeLeftovers(c.db());
        QVERIFY(QFileInfo::exists(scratch));
        // discard() removes the scratch file and its journal, so only the database is left.
        running.discard();
        QVERIFY(!QFileInfo::exists(scratch));
        QCOMPARE(entries(QFileInfo(c.folders().databasePath()).absolutePath()),
                 QStringList(QStringLiteral("store.sqlite")));
    }
};

TRELVIK_TEST_MAIN(TestPendingFiles)
#include "tst_pendingfiles.moc"
