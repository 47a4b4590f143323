#include "app/catalogueschema.h"
#include "app/dialog_clearwarning.h"
#include "app/dialog_createbackup.h"
#include "app/dialog_settings.h"
#include "app/globalsettings.h"
#include "app/startup.h"
#include "mainwindow/dialog_about.h"
#include "mainwindow/dialog_hideshow.h"
#include "mainwindow/dialog_hideshowparams.h"
#include "mainwindow/dialog_puttakeelement.h"
#include "tests/mainwindow/mainwindowtesting.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/tempfolders.h"
#include "tests/support/testmain.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

const QString russianFile = QStringLiteral(TRELVIK_SOURCE_DIR "/resources/translations/trelvik_ru.ts");

struct Message
{
    QString context;
    QString source;
    QString translation;
    QString type;
};

QList<Message> readMessages(const QString &path)
{
    QList<Message> messages;
    QFile file(path);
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
            message = Message{context, QString(), QString(), QString()};
        } else if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            message.translation = xml.readElementText();
            messages << message;
        }
    }
    return messages;
}

// Every text a user reads in the widget and its children.
QStringList shownTexts(const QWidget &widget)
{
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
        if (const auto *header = qobject_cast<const QHeaderView *>(child); header && header->model()) {
            for (int section = 0; section < header->count(); ++section) {
                if (!header->isSectionHidden(section))
                    texts << header->model()->headerData(section, header->orientation()).toString();
            }
        }
        for (const QAction *action : child->actions())
            texts << action->text() << action->toolTip();
    }
    texts.removeAll(QString());
    return texts;
}

// The shown texts that are still English: equal to, or starting with, a text
// whose translation differs from it.
QStringList untranslated(const QStringList &shown, const QList<Message> &messages)
{
    QStringList english;
    for (const QString &text : shown) {
        for (const Message &message : messages) {
            if (message.translation == message.source)
                continue;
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
    QVERIFY(CatalogueSchema::createCatalogue(folders.databasePath()));
    const QDir built(QStringLiteral(TRELVIK_LANGUAGE_DIR));
    QVERIFY(QDir(folders.programDir()).mkpath(QStringLiteral("Language")));
    for (const QString &file : built.entryList({QStringLiteral("*.qm")}, QDir::Files))
        QVERIFY(
            QFile::copy(built.filePath(file), folders.programDir() + QStringLiteral("/Language/") + file));
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void init() { GlobalSettings::clear(); }

    void russianFileIsComplete()
    {
        const QList<Message> messages = readMessages(russianFile);
        QVERIFY(messages.size() > 100);
        for (const Message &message : messages) {
            const QString where = message.context + QStringLiteral(": ") + message.source;
            QVERIFY2(message.type.isEmpty(), qPrintable(where + QStringLiteral(" is ") + message.type));
            QVERIFY2(!message.translation.trimmed().isEmpty(), qPrintable(where));
            // A lost or extra placeholder shows a raw "%1" or drops a value.
            for (int n = 1; n <= 9; ++n) {
                const QString placeholder = QStringLiteral("%") + QString::number(n);
                QVERIFY2(message.source.count(placeholder) == message.translation.count(placeholder),
                         qPrintable(where));
            }
        }
    }

    void russianIsTheDefault()
    {
        TempFolders folders;
        prepareProgramFolder(folders);
        const QList<Message> messages = readMessages(russianFile);
        ScriptedPrompts prompts;
        QStringList english;
        QStringList spotChecks;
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
            english = untranslated(shownTexts(*window), messages);
            for (const auto &dialog : dialogs)
                english += untranslated(shownTexts(*dialog), messages);
            spotChecks << window->menuBar()->actions().first()->text()
                       << action(*window, "actionExit")->text() << dialogs.front()->windowTitle()
                       << parts.statusBar->totalText()
                       << QCoreApplication::translate("QPlatformTheme", "Cancel");
            QCoreApplication::exit(0);
        });
        QCOMPARE(runApplication(*qApp, [] { return std::make_unique<MainWindow>(); }), 0);
        VERIFY_PROMPTS(prompts);
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(" | "))));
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
            QSettings config(QStringLiteral("config.ini"), QSettings::IniFormat);
            config.setValue(QStringLiteral("Global/Language"), QStringLiteral("trelvik_en.qm"));
        }
        ScriptedPrompts prompts;
        QStringList shown;
        QTimer::singleShot(0, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *window = qobject_cast<MainWindow *>(widget)) {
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
        QCOMPARE(shown, QStringList({QStringLiteral("File"), QStringLiteral("Settings"),
                                     QStringLiteral("trelvik_en.qm"), QStringLiteral("Cancel")}));
    }
};

TRELVIK_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
