/*
 * Checks the Russian translation in three ways: the source translation file is read as XML and
 * each message is tested for a finished, non-blank text, matching %1–%9 placeholders and balanced
 * « » marks; windows, dialog pages and questions are opened under the ru_RU locale with the
 * Russian translators installed, and cutTexts or the scripted prompts must find every text whole
 * and quoted; and two full starts go through runApplication, where a zero-delay timer inspects the
 * running main window and exits the event loop. The start tests check that Russian is the default
 * with no English left in the main window and its dialogs, and that an English file named in
 * config.ini switches back. GlobalSettings is cleared before every test so that folder values set
 * by one scene do not carry into the next.
 */
#include "app/catalogueschema.h"
#include "app/dialog_clearwarning.h"
#include "app/dialog_createbackup.h"
#include "app/dialog_settings.h"
#include "app/filesandfolders.h"
#include "app/globalsettings.h"
#include "app/startup.h"
#include "app/textroom.h"
#include "mainwindow/animated_widget.h"
#include "mainwindow/dialog_about.h"
#include "mainwindow/dialog_hideshow.h"
#include "mainwindow/dialog_hideshowparams.h"
#include "mainwindow/dialog_printpreview.h"
#include "mainwindow/dialog_puttakeelement.h"
#include "reference/dialog_commondata.h"
#include "tests/mainwindow/mainwindowtesting.h"
#include "tests/support/cataloguefixture.h"
#include "tests/support/cuttexts.h"
#include "tests/support/localescope.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/tempfolders.h"
#include "tests/support/testmain.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinter>
#include <QPropertyAnimation>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// The source translation file in the source tree, not the built .qm, so the checks see every
// message with its type attribute.
const QString russianFile = QStringLiteral(TRELVIK_SOURCE_DIR "/resources/translations/trelvik_ru.ts");

// One message of the translation file; type holds the translation element's type attribute and is
// empty when that attribute is absent.
struct Message
{
    QString context;
    QString source;
    QString translation;
    QString type;
};

// Walks the start elements in document order: each name element sets the current context, each
// message element starts a fresh entry carrying that context, source fills its source, and
// translation fills type and text and appends the entry. An entry is therefore listed only when
// its translation element is reached.
QList<Message> readMessages(const QString &path)
{
    QList<Message> messages;
    QFile file(path);
    // An unreadable file yields an empty list rather than a failure, so callers must check the
    // count.
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Clearing source and translation here keeps a previous message's texts from leaking
            // into one that lacks an element; the context is kept.
            message = Message{context, QString(), QString(), QString()};
        } else if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attribute is read first because readElementText moves the reader past the
            // element, after which attributes() no longer describes it.
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            // Plural entries hold one form per number class.
            message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            messages << message;
        }
    }
    return messages;
}

// Every text a user reads in the widget and its children.
QStringList shownTexts(const QWidget &widget)
{
    // The window title comes first; findChildren searches recursively, so nested widgets and their
    // actions are included.
    QStringList texts{widget.windowTitle()};
    QList<QWidget *> widgets = widget.findChildren<QWidget *>();
    for (const QWidget *child : qAsConst(widgets)) {
        if (const auto *button = qobject_cast<const QAbstractButton *>(child))
            texts << button->text();
        if (const auto *label = qobject_cast<const QLabel *>(child))
            texts << label->text();
        if (const auto *group = qobject_cast<const QGroupBox *>(child))
            texts << group->title();
        if (const auto *menu = qobject_cast<const QMenu *>(child))
            texts << menu->title();
        if (const auto *edit = qobject_cast<const QLineEdit *>(child))
            texts << edit->placeholderText();
        if (const auto *tabs = qobject_cast<const QTabWidget *>(child)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        }
        if (const auto *list = qobject_cast<const QListWidget *>(child)) {
            for (int i = 0; i < list->count(); ++i)
                texts << list->item(i)->text();
        }
        if (const auto *combo = qobject_cast<const QComboBox *>(child)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        }
        // Only visible sections are read, through the model's headerData in the header's own
        // orientation; a header without a model is skipped.
        if (const auto *header = qobject_cast<const QHeaderView *>(child); header && header->model()) {
            for (int section = 0; section < header->count(); ++section) {
                if (!header->isSectionHidden(section))
                    texts << header->model()->headerData(section, header->orientation()).toString();
            }
        }
        // Every widget's actions add both text and tool tip, so an English tool tip on a menu or
        // tool-bar action is caught too.
        for (const QAction *action : child->actions())
            texts << action->text() << action->toolTip();
    }
    // Empty titles, placeholders and tool tips are dropped so they cannot take part in the
    // matching.
    texts.removeAll(QString());
    return texts;
}

// The shown texts that are still English: equal to, or starting with, a text
// whose translation differs from it.
QStringList untranslated(const QStringList &shown, const QList<Message> &messages)
{
    // Each shown text is compared with every message and listed at most once, because the inner
    // loop stops at the first match.
    QStringList english;
    for (const QString &text : shown) {
        for (const Message &message : messages) {
            // Texts the translation leaves unchanged are not evidence of English, so such messages
            // are skipped.
            if (message.translation == message.source)
                continue;
            // Prefix matching only for sources of five or more characters: a shown "Total: 3"
            // counts against a source "Total", while a four-letter source must match the whole
            // text, so short words do not flag every text that begins with them.
            if (text == message.source || (message.source.size() >= 5 && text.startsWith(message.source))) {
                english << text;
                break;
            }
        }
    }
    return english;
}

// The program folder of a start: an empty catalogue and the built translations.
void prepareProgramFolder(const TempFolders &folders)
{
    // A failing QVERIFY in this helper marks the test failed and returns from the helper only; the
    // caller carries on.
    QVERIFY(CatalogueSchema::createCatalogue(folders.databasePath()));
    // Every built .qm in the language build folder is copied into a Language folder under the
    // temporary program folder, where a start looks for it.
    const QDir built(QStringLiteral(TRELVIK_LANGUAGE_DIR));
    QVERIFY(QDir(folders.programDir()).mkpath(QStringLiteral("Language")));
    for (const QString &file : built.entryList({QStringLiteral("*.qm")}, QDir::Files))
        QVERIFY(
            QFile::copy(built.filePath(file), folders.programDir() + QStringLiteral("/Language/") + file));
}

// The program's Russian translation, and Qt's where the system has it,
// installed for the life of the scope as start-up installs them.
class RussianTranslation
{
public:
    // Both files come from the build folder; a file that fails to load is never installed.
    // qtbase_ru.qm is present only when the system has it, so only the program translation decides
    // isLoaded.
    RussianTranslation()
    {
        const QString folder = QStringLiteral(TRELVIK_LANGUAGE_DIR);
        if (m_program.load(QStringLiteral("trelvik_ru.qm"), folder))
            QCoreApplication::installTranslator(&m_program);
        if (m_qt.load(QStringLiteral("qtbase_ru.qm"), folder))
            QCoreApplication::installTranslator(&m_qt);
    }
    // Removed in the reverse order of installation, before the members themselves are destroyed.
    ~RussianTranslation()
    {
        QCoreApplication::removeTranslator(&m_qt);
        QCoreApplication::removeTranslator(&m_program);
    }
    bool isLoaded() const { return !m_program.isEmpty(); }

private:
    // The translators must outlive their installation; this object owns them for exactly that
    // span.
    QTranslator m_program;
    QTranslator m_qt;
};

// Shows a window and makes it the active one, as the user finds it.
bool showActive(QWidget &window)
{
    // Making the window active gives it the focus a user would see; qWaitForWindowExposed returns
    // false on timeout, which callers verify.
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowExposed(&window);
}

void clickTab(QTabWidget *tabs, int index)
{
    // Clicks the centre of the tab's rectangle on the tab bar, so the page changes through the
    // same signals as a user's click.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
}

// A click on a section's title, above the filter strip of the parameters header.
void clickTitle(QHeaderView *header, int section, Qt::KeyboardModifiers modifiers = {})
{
    // x is the middle of the section in viewport coordinates; y is 8 pixels from the top, inside
    // the title row and above the filter strip.
    const QPoint title(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, 8);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, title);
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    // Scenes such as the settings pages write GlobalSettings, so each test starts from cleared
    // values.
    void init() { GlobalSettings::clear(); }

    void russianFileIsComplete()
    {
        const QList<Message> messages = readMessages(russianFile);
        // More than a hundred messages guards against an empty or unreadable file passing every
        // per-message check with nothing to check.
        QVERIFY(messages.size() > 100);
        for (const Message &message : messages) {
            const QString where = message.context + QStringLiteral(": ") + message.source;
            // Any type attribute fails, and the failure names it.
            QVERIFY2(message.type.isEmpty(), qPrintable(where + QStringLiteral(" is ") + message.type));
            QVERIFY2(!message.translation.trimmed().isEmpty(), qPrintable(where));
            // A lost or extra placeholder shows a raw "%1" or drops a value.
            for (int n = 1; n <= 9; ++n) {
                // Only %1 to %9 are counted, by occurrences, so the source and translation must
                // use each the same number of times.
                const QString placeholder = QStringLiteral("%") + QString::number(n);
                QVERIFY2(message.source.count(placeholder) == message.translation.count(placeholder),
                         qPrintable(where));
            }
            // Every quotation mark opened is closed, in the same text: a
            // message put together from pieces shows an opening mark with
            // the name and no closing one (or the other way round).
            int open = 0;
            // The counter rises on « and falls on »; a » before any « breaks out with -1. "«a» «b"
            // ends at 1 and "a» «b" stops at -1, and both fail.
            for (const QChar mark : message.translation) {
                if (mark == QChar(0x00AB))
                    ++open;
                else if (mark == QChar(0x00BB) && --open < 0)
                    break;
            }
            QVERIFY2(open == 0, qPrintable(where + QStringLiteral(" => ") + message.translation));
        }
    }

    // Each row opens a window, or one page of it, in the Russian default at
    // the default font, as a user first sees it: no title, button, label,
    // placeholder, combo entry or first-column cell may be cut short.
    void russianTextsAreWhole_data()
    {
        // Each row is a scene name that russianTextsAreWhole matches by its text.
        QTest::addColumn<QString>("scene");
        for (const char *scene :
             {"elements", "parameters", "sorted by parameters", "search panel", "print preview", "about",
              "reference packages", "reference providers", "reference parameters", "reference units",
              "unit editor", "reference with a wide left pane", "settings tables", "settings folders",
              "settings global", "column dialogs"})
            QTest::newRow(scene) << QString::fromLatin1(scene);
    }
    void russianTextsAreWhole()
    {
        QFETCH(QString, scene);
        // Sample data plus one element, so the tables have rows whose first-column cells can be
        // measured.
        CatalogueFixture catalogue;
        catalogue.fillSample();
        // A name of ordinary length, longer than a title.
        catalogue.addElement(
            {QStringLiteral("Capacitor 100n 0805"), catalogue.catCapacitors, catalogue.locDrawer1, 10});
        // The locale and translators are set up before the window so that its texts are built in
        // Russian; declared first, they are destroyed after the window.
        const LocaleScope locale(QStringLiteral("ru_RU"));
        const RussianTranslation russian;
        QVERIFY(russian.isLoaded());
        // Created before the window so that every message box during the scene goes through the
        // script, which VERIFY_PROMPTS checks at the end.
        ScriptedPrompts prompts;
        MainWindow window;
        QVERIFY(showActive(window));
        const MainWindowParts parts(window);
        auto *tabs = child<QTabWidget>(window, "tabWidget");

        // Each entry describes one cut text; the scene passes only if none are collected.
        QStringList cuts;
        if (scene == QLatin1String("elements")) {
            cuts = cutTexts(window);
        } else if (scene == QLatin1String("parameters")) {
            clickTab(tabs, 1);
            cuts = cutTexts(window);
        } else if (scene == QLatin1String("sorted by parameters")) {
            clickTab(tabs, 1);
            // One click on the first parameter title, then two Ctrl-clicks on the next; the check
            // below requires the second title to end with "(2)", so the header is measured with
            // that wider title.
            clickTitle(parts.paramsHeader, Catalogue::FirstParameterColumn);
            clickTitle(parts.paramsHeader, Catalogue::FirstParameterColumn + 1, Qt::ControlModifier);
            clickTitle(parts.paramsHeader, Catalogue::FirstParameterColumn + 1, Qt::ControlModifier);
            QVERIFY(parts.master->headerData(Catalogue::FirstParameterColumn + 1, Qt::Horizontal)
                        .toString()
                        .endsWith(QStringLiteral("(2)")));
            cuts = cutTexts(window);
        } else if (scene == QLatin1String("search panel")) {
            // Clicks the tool-bar button for the action rather than triggering it, as a user opens
            // the panel.
            QAction *search = action(window, "actionSearch");
            QTest::mouseClick(child<QToolBar>(window, "mainToolBar")->widgetForAction(search),
                              Qt::LeftButton);
            auto *panel = child<Animated_Widget>(window, "animatedWidget");
            // Waits for the opening animation to stop and for the panel to reach its opened width
            // before measuring; measuring mid-animation would find texts cut by a still-narrow
            // panel.
            QTRY_COMPARE(panel->openingAnimation()->state(), QAbstractAnimation::Stopped);
            // The layout follows the panel's last width when its events run.
            QTRY_COMPARE(panel->width(), panel->openedWidth());
            cuts = cutTexts(window);
        } else if (scene == QLatin1String("print preview")) {
            // Screen resolution keeps the preview's page size in screen pixels.
            QPrinter printer(QPrinter::ScreenResolution);
            // The widest scale the field takes: 1000 %.
            Dialog_PrintPreview preview(&printer, 10.0, &window);
            // Wide enough for the whole tool bar.
            preview.resize(1600, 800);
            QVERIFY(showActive(preview));
            cuts = cutTexts(preview);
        } else if (scene == QLatin1String("about")) {
            Dialog_About about(&window);
            QVERIFY(showActive(about));
            cuts = cutTexts(about);
        } else if (scene.startsWith(QLatin1String("reference")) || scene == QLatin1String("unit editor")) {
            Dialog_CommonData reference(&window);
            // The dialog must have loaded its data before it is shown and measured.
            QVERIFY(reference.isReady());
            QVERIFY(showActive(reference));
            auto *books = child<QTabWidget>(reference, "tabWidget_common");
            const QStringList pages = {
                QStringLiteral("reference packages"), QStringLiteral("reference providers"),
                QStringLiteral("reference parameters"), QStringLiteral("reference units")};
            // The tab index is the scene's place in the list: packages 0, providers 1, parameters
            // 2, units 3. Other reference scenes, such as the wide left pane, stay on the first
            // tab.
            if (pages.contains(scene))
                clickTab(books, pages.indexOf(scene));
            if (scene == QLatin1String("unit editor")) {
                // A derived unit: its factor and its base are shown.
                clickTab(books, 3);
                auto *units = child<QTableView>(reference, "tableView_units");
                // match returns one hit by default, so the size check asserts that "kOhm" was
                // found in column 1.
                const QModelIndexList found = units->model()->match(units->model()->index(0, 1),
                                                                    Qt::DisplayRole, QStringLiteral("kOhm"));
                QCOMPARE(found.size(), 1);
                const QPoint cell = units->visualRect(found.first()).center();
                // A single click selects the cell; the double click then opens the editor, whose
                // widget must exist before measuring.
                QTest::mouseClick(units->viewport(), Qt::LeftButton, {}, cell);
                QTest::mouseDClick(units->viewport(), Qt::LeftButton, {}, cell);
                QVERIFY(reference.findChild<QWidget *>(QStringLiteral("UnitEditor")));
            }
            if (scene == QLatin1String("reference with a wide left pane")) {
                // Room to widen the pane into, then the pane dragged as wide as it goes.
                reference.resize(reference.width() + 300, reference.height());
                auto *splitter = child<QSplitter>(reference, "splitter");
                QCoreApplication::processEvents();
                const int leftPane = splitter->sizes().first();
                QSplitterHandle *handle = splitter->handle(1);
                const QPoint grip = handle->rect().center();
                // Pressing at the handle's centre and moving by the full dialog width pushes the
                // pane to its limit; the move is sent by hand because it must carry the held left
                // button.
                QTest::mousePress(handle, Qt::LeftButton, {}, grip);
                // QTest moves the mouse without its button; the drag needs it held.
                QMouseEvent drag(QEvent::MouseMove, grip + QPoint(reference.width(), 0),
                                 handle->mapToGlobal(grip + QPoint(reference.width(), 0)), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(handle, &drag);
                QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(reference.width(), 0));
                // Only requires that the pane got wider; how far depends on the splitter's limits.
                QVERIFY(splitter->sizes().first() > leftPane);
            }
            cuts = cutTexts(reference);
            // Closed before it goes out of scope, so no dialog stays open into the next row.
            reference.reject();
        } else if (scene == QLatin1String("column dialogs")) {
            // Both dialogs take the visible sections and the header they edit, and are measured
            // one after the other.
            Dialog_HideShow elements(parts.masterHeader->visibleSections(), parts.masterHeader, &window);
            Dialog_HideShowParams parameters(parts.paramsHeader->visibleSections(), parts.paramsHeader,
                                             &window);
            for (QDialog *dialog : {static_cast<QDialog *>(&elements), static_cast<QDialog *>(&parameters)}) {
                QVERIFY(showActive(*dialog));
                cuts += cutTexts(*dialog);
                // The desktop draws the title in a bar of its own, no wider
                // than the window.
                if (dialog->width() < TextRoom::windowTitleWidth(dialog))
                    cuts << QStringLiteral("%1: title «%2» in %3 of %4 pixels")
                                .arg(dialog->objectName(), dialog->windowTitle())
                                .arg(dialog->width())
                                .arg(TextRoom::windowTitleWidth(dialog));
                dialog->reject();
            }
        } else if (scene.startsWith(QLatin1String("settings"))) {
            // Folders given as full paths. A folder field takes at most half
            // the screen (the test's is 800 pixels wide), so that the dialog
            // fits beside it; a longer path scrolls in its field.
            const QString home = QStringLiteral("/home/anna/Trelvik/");
            // These paths are set before the dialog is built so its folder fields show them.
            GlobalSettings::defaultFolderDatasheet = home + QStringLiteral("Datasheet");
            GlobalSettings::defaultFolderPreview = home + QStringLiteral("Preview");
            GlobalSettings::defaultFolderImagesLocation = home + QStringLiteral("Images_Location");
            GlobalSettings::defaultFolderImagesPackage = home + QStringLiteral("Images_Package");
            GlobalSettings::backupDir = home + QStringLiteral("Backup");
            Dialog_Settings settings(&window);
            QVERIFY(showActive(settings));
            auto *pages = child<QListWidget>(settings, "listWidget");
            // The page index follows the scene's place in the list: tables 0, folders 1, global 2.
            const int page =
                QStringList{QStringLiteral("settings tables"), QStringLiteral("settings folders"),
                            QStringLiteral("settings global")}
                    .indexOf(scene);
            QTest::mouseClick(pages->viewport(), Qt::LeftButton, {},
                              pages->visualItemRect(pages->item(page)).center());
            // Confirms the click moved the stacked widget to that page before it is measured.
            QCOMPARE(child<QStackedWidget>(settings, "stackedWidget")->currentIndex(), page);
            cuts = cutTexts(settings);
        }
        // Unexpected prompts are reported before the cut texts.
        VERIFY_PROMPTS(prompts);
        QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QLatin1Char('\n'))));
    }

    // A question about a name shows it between both Russian quotation marks.
    void questionsQuoteNamesWhole_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("quoted");
        // Each row gives the kind of question and every text that must appear in it; the file row
        // needs both the quoted file name and the folder with its closing mark.
        QTest::newRow("elements to a category") << "category" << QStringList{"«SMD resistors»"};
        QTest::newRow("elements to a location") << "location" << QStringList{"«Drawer 2»"};
        QTest::newRow("file already in the folder") << "file" << QStringList{"«x.pdf»", "/Datasheet/»"};
    }
    void questionsQuoteNamesWhole()
    {
        QFETCH(QString, question);
        QFETCH(QStringList, quoted);
        CatalogueFixture catalogue;
        catalogue.fillSample();
        const LocaleScope locale(QStringLiteral("ru_RU"));
        const RussianTranslation russian;
        QVERIFY(russian.isLoaded());
        ScriptedPrompts prompts;
        MainWindow window;
        const MainWindowParts parts(window);
        // A current category and one selected element give the drop below something to act on.
        parts.categories->setCurrentItem(parts.categories->itemById(catalogue.catCapacitors));
        parts.selectElements({catalogue.elements.at(2)});

        if (question == QLatin1String("file")) {
            // The same file name is written into the program's Datasheet folder and at the chosen
            // path, so picking it finds a file already in the folder and asks the question.
            const QString folder = catalogue.folders().programDir() + QStringLiteral("/Datasheet");
            const QString chosen = catalogue.folders().path(QStringLiteral("x.pdf"));
            for (const QString &path : {folder + QStringLiteral("/x.pdf"), chosen}) {
                QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") > 0);
            }
            prompts.expectFileDialog(chosen);
            // The question is matched by its first quoted text and answered with Cancel, after
            // which selectFile must return an empty string.
            prompts.expectMessage(QMessageBox::Question, quoted.first(), QMessageBox::Cancel);
            FilesAndFolders files(&window, catalogue.folders().path(QString()),
                                  QStringLiteral("%AppDir%/Datasheet"));
            QVERIFY(files.selectFile(QStringLiteral("PDF"), 0, QStringLiteral("PDF (*.pdf)")).isEmpty());
        } else {
            // The drop is emitted directly instead of dragged; the warning is answered with No.
            prompts.expectMessage(QMessageBox::Warning, quoted.first(), QMessageBox::No);
            if (question == QLatin1String("category"))
                emit parts.categories->dropped(catalogue.catSmdResistors);
            else
                emit parts.locations->dropped(catalogue.locDrawer2);
        }
        VERIFY_PROMPTS(prompts);
        // The last message shown is the question; every quoted piece must appear in it, and no
        // ASCII apostrophe may, so names are quoted only with « ».
        const QString text = prompts.messages().last().text;
        for (const QString &name : qAsConst(quoted))
            QVERIFY2(text.contains(name), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1Char('\'')), qPrintable(text));
    }

    void russianIsTheDefault()
    {
        TempFolders folders;
        prepareProgramFolder(folders);
        const QList<Message> messages = readMessages(russianFile);
        ScriptedPrompts prompts;
        QStringList english;
        QStringList spotChecks;
        // The zero-delay timer fires once runApplication's event loop is running, after the start
        // has created the main window; without a main window it exits with 1, which fails the
        // comparison below.
        QTimer::singleShot(0, [&] {
            MainWindow *window = nullptr;
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *found = qobject_cast<MainWindow *>(widget))
                    window = found;
            }
            if (!window) {
                QCoreApplication::exit(1);
                return;
            }
            const MainWindowParts parts(*window);
            // The dialogs are built but never shown, since only their texts are read; the unique
            // pointers destroy them when the lambda ends.
            std::vector<std::unique_ptr<QWidget>> dialogs;
            dialogs.push_back(std::make_unique<Dialog_Settings>(window));
            dialogs.push_back(std::make_unique<Dialog_HideShow>(parts.masterHeader->visibleSections(),
                                                                parts.masterHeader, window));
            dialogs.push_back(std::make_unique<Dialog_HideShowParams>(parts.paramsHeader->visibleSections(),
                                                                      parts.paramsHeader, window));
            dialogs.push_back(std::make_unique<Dialog_About>(window));
            dialogs.push_back(std::make_unique<Dialog_ClearWarning>(window));
            dialogs.push_back(std::make_unique<Dialog_CreateBackup>(window));
            dialogs.push_back(std::make_unique<Dialog_PutTakeElement>(QStringLiteral("R1"), 5, window, true));
            // The main window's texts and each dialog's are matched against the messages read from
            // the translation file.
            english = untranslated(shownTexts(*window), messages);
            for (const auto &dialog : dialogs)
                english += untranslated(shownTexts(*dialog), messages);
            // Spot checks: the first menu title, the Exit action, the title of the first dialog in
            // the list, the status-bar total and Qt's own Cancel from the QPlatformTheme context.
            spotChecks << window->menuBar()->actions().first()->text()
                       << action(*window, "actionExit")->text() << dialogs.front()->windowTitle()
                       << parts.statusBar->totalText()
                       << QCoreApplication::translate("QPlatformTheme", "Cancel");
            QCoreApplication::exit(0);
        });
        // runApplication returns the event loop's exit code, so 0 means the timer found the
        // window.
        QCOMPARE(runApplication(*qApp, [] { return std::make_unique<MainWindow>(); }), 0);
        VERIFY_PROMPTS(prompts);
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(" | "))));
        // The status-bar text is compared exactly, including its double space and trailing tab.
        QStringList expected = {QStringLiteral("Файл"), QStringLiteral("Выход"), QStringLiteral("Настройки"),
                                QStringLiteral("Всего элементов:  0\t"), QStringLiteral("Отмена")};
        // Qt's own texts are Russian where the system has their translation.
        if (!QFile::exists(QStringLiteral(TRELVIK_LANGUAGE_DIR "/qtbase_ru.qm")))
            expected.last() = QStringLiteral("Cancel");
        QCOMPARE(spotChecks, expected);
    }

    void englishFileSwitchesBack()
    {
        TempFolders folders;
        prepareProgramFolder(folders);
        {
            // Scoped so the settings object is destroyed, and its value written, before the start
            // reads config.ini.
            QSettings config(QStringLiteral("config.ini"), QSettings::IniFormat);
            config.setValue(QStringLiteral("Global/Language"), QStringLiteral("trelvik_en.qm"));
        }
        ScriptedPrompts prompts;
        QStringList shown;
        QTimer::singleShot(0, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *window = qobject_cast<MainWindow *>(widget)) {
                    // Built without being shown; its language combo's current data must be the
                    // file named in config.ini.
                    const Dialog_Settings settings(window);
                    const auto *languages =
                        settings.findChild<QComboBox *>(QStringLiteral("comboBox_language"));
                    shown << window->menuBar()->actions().first()->text() << settings.windowTitle()
                          << languages->currentData().toString()
                          << QCoreApplication::translate("QPlatformTheme", "Cancel");
                }
            }
            QCoreApplication::exit(0);
        });
        QCOMPARE(runApplication(*qApp, [] { return std::make_unique<MainWindow>(); }), 0);
        VERIFY_PROMPTS(prompts);
        // Everything, Qt's Cancel included, must be back in English.
        QCOMPARE(shown, QStringList({QStringLiteral("File"), QStringLiteral("Settings"),
                                     QStringLiteral("trelvik_en.qm"), QStringLiteral("Cancel")}));
    }
};

TRELVIK_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
