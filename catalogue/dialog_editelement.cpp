/*
 * Adds, edits or clones one element of the master model through a QDataWidgetMapper with manual
 * submit, inside a database transaction opened at start. Each constructor runs init and then
 * initMapper. Add and clone then append a pending row for the mapper to sit on, while edit moves
 * the mapper to the given row. Category and location travel from two trees into hidden line edits
 * the mapper reads, and the package and provider combos are filtered by the tree's category and
 * selected by ID. The datasheet list view is mirrored into a hidden ";"-joined line edit, and a
 * preview window shows its current entry while the show button is checked.
 */
#include "catalogue/dialog_editelement.h"

#include "app/errorhandler.h"
#include "app/filesandfolders.h"
#include "app/globalsettings.h"
#include "app/prompt.h"
#include "app/sqltransaction.h"
#include "app/widgetstate.h"
#include "catalogue/catalogueroles.h"
#include "catalogue/elementformdelegate.h"
#include "catalogue/mastermodel.h"
#include "catalogue/sortmarks.h"
#include "catalogue/sqltablemodel_icon.h"
#include "catalogue/standarditemmodel_movable.h"
#include "catalogue/styleditemdelegate_datasheetlist.h"
#include "catalogue/styleditemdelegate_packagecombo.h"
#include "trees/treewidget_editable.h"
#include "ui_dialog_editelement.h"
#include "viewer/datasheetpreviewwindow.h"

#include <QDataWidgetMapper>
#include <QFileInfo>
#include <QMenu>
#include <QMetaProperty>
#include <QSqlQuery>

using namespace Catalogue;

namespace {
// Separates datasheet names in the stored text; a chosen file name containing it is refused.
const QChar listSeparator(QLatin1Char(';'));
} // namespace

Dialog_EditElement::Dialog_EditElement(int categoryId, int locationId, MasterModel *model, QWidget *parent)
    : QDialog(parent), ui(new Ui::Dialog_EditElement), m_model(model), m_mode(AddMode)
{
    ui->setupUi(this);
    init(-1, categoryId, locationId);
    initMapper();
    // The pending row can only be started after initMapper, since it moves the mapper onto that
    // row.
    startPendingRow();
    showSwitchedOnDatasheet();
}

Dialog_EditElement::Dialog_EditElement(int row, int categoryId, int locationId, MasterModel *model,
                                       QWidget *parent)
    : QDialog(parent), ui(new Ui::Dialog_EditElement), m_model(model), m_mode(EditMode)
{
    ui->setupUi(this);
    init(row, categoryId, locationId);
    initMapper();
    m_editedElementId = model->index(row, IdColumn).data(Qt::EditRole);
    // Filling the widgets from the row also fills the hidden category and location edits, which is
    // why takeTreeEntries comes after this call.
    m_mapper->setCurrentIndex(row);
    // An element without a category or location opens on the window's
    // entries: what the trees show is what Save stores.
    takeTreeEntries();
    // Follows the mapper fill, so the combos end on the row's own package and provider, matched by
    // ID.
    chooseRelated(row);
    // Recorded last, once every widget shows what the dialog opens with.
    keepUntouchedFields(row);
    showSwitchedOnDatasheet();
}

Dialog_EditElement::Dialog_EditElement(int row, int categoryId, int locationId, MasterModel *model,
                                       bool clone, QWidget *parent)
    : QDialog(parent), ui(new Ui::Dialog_EditElement), m_model(model), m_mode(CloneMode)
{
    // The flag only selects this overload; the mode is set to clone regardless of its value.
    Q_UNUSED(clone)
    ui->setupUi(this);
    init(row, categoryId, locationId);
    initMapper();
    // The mapper sits on the new pending row, never on the source row, which stays unchanged.
    startPendingRow();
    chooseRelated(row);
    m_sourceElementId = model->index(row, IdColumn).data(Qt::EditRole);

    // Fields are copied by EditRole, so the widgets get the raw stored values. Category and
    // location come from the trees init selected by the source row's own IDs.
    const auto source = [&](int column) { return model->index(row, column).data(Qt::EditRole); };
    ui->lineEdit_name->setText(source(NameColumn).toString());
    ui->lineEdit_Marking->setText(source(MarkingColumn).toString());
    ui->plainTextEdit_description->setPlainText(source(DescriptionColumn).toString());
    ui->doubleSpinBox_inputPrice->setValue(source(PriceInputColumn).toDouble());
    ui->doubleSpinBox_outputPrice->setValue(source(PriceOutputColumn).toDouble());
    ui->spinBox_quantity->setValue(source(QuantityColumn).toInt());
    ui->lineEdit_datasheet->setText(source(DatasheetColumn).toString());
    ui->lineEdit_preview->setText(source(PreviewColumn).toString());
    ui->lineEdit_note->setText(source(NoteColumn).toString());
    // Recorded against the source row: a copied field the user does not touch is written to the
    // new row exactly as it is stored in the source.
    keepUntouchedFields(row);
    // The viewer opens through the button's toggled signal.
    ui->pushButton_showDatasheet->setChecked(GlobalSettings::previewOn);
}

Dialog_EditElement::~Dialog_EditElement()
{
    // Settings are saved whenever the dialog is destroyed, however it was closed.
    GlobalSettings::previewOn = ui->pushButton_showDatasheet->isChecked();
    GlobalSettings::addElementGeometry = saveGeometry();
    GlobalSettings::mainDataSplitterSizes = ui->splitter->saveState();
    // The viewer keeps its own geometry in the settings as it hides.
    m_viewer->hide();
}

void Dialog_EditElement::keepUntouchedFields(int row)
{
    // What the widgets show of a stored value may differ from it: a NULL text
    // is shown empty, a line edit holds at most 32767 characters, a plain-text
    // box turns "\r\n" and non-breaking spaces into its own, a number field
    // rounds to its decimals. A field the user did not touch is written back
    // exactly as stored.
    for (int column : {int(NameColumn), int(MarkingColumn), int(DescriptionColumn), int(QuantityColumn),
                       int(PriceInputColumn), int(PriceOutputColumn), int(DatasheetColumn),
                       int(PreviewColumn), int(NoteColumn), int(NoteFileColumn)}) {
        QWidget *widget = m_mapper->mappedWidgetAt(column);
        // Pairs the stored value with what the widget's user property shows now. Every listed
        // column is mapped in initMapper, so mappedWidgetAt finds a widget for each.
        m_mapperDelegate->keepOriginal(column, m_model->index(row, column).data(Qt::EditRole),
                                       widget->property(widget->metaObject()->userProperty().name()));
    }
}

void Dialog_EditElement::init(int row, int categoryId, int locationId)
{
    // Any non-zero setting hides the prices.
    if (GlobalSettings::hidePrices != 0)
        hidePrices();
    // The transaction starts before the trees and lists are loaded from the database.
    beginTransaction();
    // The viewer must exist before showSwitchedOnDatasheet or the show button's slot uses it.
    initDatasheetWindow();

    // These edits only carry IDs and the datasheet list for the mapper.
    ui->lineEdit_category->hide();
    ui->lineEdit_location->hide();
    ui->lineEdit_datasheet->hide();
    ui->lineEdit_noteFileID->hide();
    // No text is cut, however long: the datasheet list whatever the number
    // of files it names, a name or a note however it was stored.
    for (QLineEdit *edit : {ui->lineEdit_datasheet, ui->lineEdit_name, ui->lineEdit_Marking,
                            ui->lineEdit_preview, static_cast<QLineEdit *>(ui->lineEdit_note)})
        edit->setMaxLength(std::numeric_limits<int>::max());
    // Nothing stores this note: a box that took text only to lose it would
    // mislead, so it is not offered.
    ui->label->hide();
    ui->plainTextEdit->hide();

    // An existing element opens on its own category and location.
    QVariant category = categoryId;
    QVariant location = locationId;
    // row is -1 in add mode, so only an existing row looks up its own IDs; a NULL category or
    // location keeps the window's ID.
    if (row >= 0) {
        const QVariant ownCategory = m_model->index(row, CategoryColumn).data(Qt::EditRole);
        const QVariant ownLocation = m_model->index(row, LocationColumn).data(Qt::EditRole);
        if (!ownCategory.isNull())
            category = ownCategory;
        if (!ownLocation.isNull())
            location = ownLocation;
        // The stored package and provider stay on offer while the element is in its own category.
        m_storedPackageId = m_model->index(row, PackageColumn).data(Qt::EditRole);
        m_storedProviderId = m_model->index(row, ProviderColumn).data(Qt::EditRole);
    }
    // Fixed here; filterRelatedLists compares every later category with it.
    m_initialCategoryId = category;

    // The main window has told the user of entries it had to put at the top
    // level; the dialog shows them the same way without telling again.
    ui->treeWidget_category->loadTree(QStringLiteral("Category"), TreeWidget_Editable::Detached::Quiet);
    ui->treeWidget_location->loadTree(QStringLiteral("Location"), TreeWidget_Editable::Detached::Quiet);
    ui->treeWidget_category->selectItemById(category.toInt());
    ui->treeWidget_location->selectItemById(location.toInt());
    ui->treeWidget_category->sortByColumn(0, Qt::AscendingOrder);
    ui->treeWidget_location->sortByColumn(0, Qt::AscendingOrder);

    // The tree selections above may already have reached filterRelatedLists through the category
    // slot, before these models existed, so the filter runs again once they do.
    initPackageCombo();
    initProviderCombo();
    filterRelatedLists(m_initialCategoryId);

    WidgetState::restoreGeometry(this, GlobalSettings::addElementGeometry);
    if (!GlobalSettings::mainDataSplitterSizes.isEmpty())
        WidgetState::restoreSplitter(ui->splitter, GlobalSettings::mainDataSplitterSizes);

    ui->listView_datasheet->setItemDelegate(new StyledItemDelegate_DatasheetList(ui->listView_datasheet));
    // The list model is a child of the view and is deleted with it.
    m_datasheetModel = new StandardItemModel_Movable(ui->listView_datasheet);
    ui->listView_datasheet->setModel(m_datasheetModel);
    ui->listView_datasheet->setResizeMode(QListView::Fixed);
    // An edited or cloned element lists its datasheets, with the first one made current.
    if (row >= 0) {
        loadDatasheetList(m_model->index(row, DatasheetColumn).data(Qt::EditRole).toString());
        if (m_datasheetModel->rowCount() > 0)
            ui->listView_datasheet->setCurrentIndex(m_datasheetModel->index(0, 0));
    }
    // Connected only after the first entry is made current, so that choice does not reach
    // datasheetSelectionChanged.
    connect(ui->listView_datasheet->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &Dialog_EditElement::datasheetSelectionChanged);

    setLabelsFromHeader();

    m_attachMenu = new QMenu(this);
    m_attachMenu->addAction(tr("Open file"), this, &Dialog_EditElement::openNoteFile);
    m_attachMenu->addAction(tr("Remove file"), this, &Dialog_EditElement::removeNoteFile);
    ui->toolButton_attachFile->setMenu(m_attachMenu);
}

void Dialog_EditElement::beginTransaction()
{
    m_transaction = std::make_unique<SqlTransaction>();
    // A failed start is reported, but the dialog still opens.
    if (!m_transaction->isActive())
        ErrorHandler::showSqlError(QStringLiteral("Dialog_EditElement::beginTransaction()"),
                                   m_transaction->lastStatement(), m_transaction->lastError(), this);
}

void Dialog_EditElement::initMapper()
{
    m_mapper = new QDataWidgetMapper(this);
    m_mapper->setModel(m_model);
    // Nothing typed reaches the model until submit is called on the mapper.
    m_mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    // Owned by the mapper; it keeps the original values that keepUntouchedFields records.
    m_mapperDelegate = new ElementFormDelegate(m_mapper);
    m_mapper->setItemDelegate(m_mapperDelegate);
    m_mapper->addMapping(ui->lineEdit_name, NameColumn);
    m_mapper->addMapping(ui->lineEdit_Marking, MarkingColumn);
    m_mapper->addMapping(ui->comboBox_package, PackageColumn);
    m_mapper->addMapping(ui->plainTextEdit_description, DescriptionColumn);
    m_mapper->addMapping(ui->spinBox_quantity, QuantityColumn);
    m_mapper->addMapping(ui->doubleSpinBox_inputPrice, PriceInputColumn);
    m_mapper->addMapping(ui->doubleSpinBox_outputPrice, PriceOutputColumn);
    m_mapper->addMapping(ui->comboBox_provider, ProviderColumn);
    m_mapper->addMapping(ui->lineEdit_location, LocationColumn);
    m_mapper->addMapping(ui->lineEdit_category, CategoryColumn);
    m_mapper->addMapping(ui->lineEdit_datasheet, DatasheetColumn);
    m_mapper->addMapping(ui->lineEdit_preview, PreviewColumn);
    m_mapper->addMapping(ui->lineEdit_note, NoteColumn);
    m_mapper->addMapping(ui->lineEdit_noteFileID, NoteFileColumn);
}

void Dialog_EditElement::startPendingRow()
{
    // The new row goes in at rowCount, after all the others, so toLast lands on it: with 10 rows
    // the pending one is row 10.
    m_model->insertNewRow(m_model->rowCount(), QModelIndex());
    m_mapper->toLast();
    takeTreeEntries();
    // In add mode the remembered IDs are still null, so both combos start on their first entry;
    // clone then selects its own with chooseRelated.
    selectRelatedEntries();
}

void Dialog_EditElement::takeTreeEntries()
{
    // A missing item gives an empty ID text.
    const auto idText = [](QTreeWidgetItem *item) {
        return item ? item->data(0, TreeWidget_Editable::IdRole).toString() : QString();
    };
    ui->lineEdit_category->setText(idText(ui->treeWidget_category->currentItem()));
    ui->lineEdit_location->setText(idText(ui->treeWidget_location->currentItem()));
}

void Dialog_EditElement::chooseRelated(int row)
{
    m_packageId = m_model->index(row, PackageColumn).data(Qt::EditRole);
    m_providerId = m_model->index(row, ProviderColumn).data(Qt::EditRole);
    selectRelatedEntries();
}

void Dialog_EditElement::showSwitchedOnDatasheet()
{
    ui->pushButton_showDatasheet->setChecked(GlobalSettings::previewOn);
    // Also called directly, because setChecked emits toggled only on a change of state; the viewer
    // is shown or hidden either way.
    on_pushButton_showDatasheet_toggled(GlobalSettings::previewOn);
}

void Dialog_EditElement::initDatasheetWindow()
{
    m_viewer = new DatasheetPreviewWindow(this);
    m_viewer->setWindowTitle(tr("Datasheet"));
    // Closing the viewer unchecks the show button through datasheetClosed.
    connect(m_viewer, &DatasheetPreviewWindow::widgetClosed, this, &Dialog_EditElement::datasheetClosed);
}

void Dialog_EditElement::initPackageCombo()
{
    m_packageModel = new SqlTableModel_Icon(this);
    m_packageModel->setTable(QStringLiteral("Packages"));
    ui->comboBox_package->setModel(m_packageModel);
    // The combo shows the Name column, while IDs are read from column 0.
    ui->comboBox_package->setModelColumn(m_packageModel->fieldIndex(QStringLiteral("Name")));
    ui->comboBox_package->setItemDelegate(new StyledItemDelegate_PackageCombo(ui->comboBox_package));
}

void Dialog_EditElement::initProviderCombo()
{
    m_providerModel = new SqlTableModel_Icon(this);
    m_providerModel->setTable(QStringLiteral("Providers"));
    ui->comboBox_provider->setModel(m_providerModel);
    ui->comboBox_provider->setModelColumn(m_providerModel->fieldIndex(QStringLiteral("Name")));
}

void Dialog_EditElement::filterRelatedLists(const QVariant &categoryId)
{
    struct List
    {
        SqlTableModel_Icon *model;
        const char *linkTable;
        const char *linkColumn;
        QVariant storedId;
    };
    // The trees are connected by name before the lists exist.
    if (!m_packageModel || !m_providerModel)
        return;
    // In its own category an element keeps offering what it has stored.
    const bool ownCategory = startsFromAnElement() && categoryId == m_initialCategoryId;
    const List lists[] = {
        {m_packageModel, "Category_Packages", "Package_ID", ownCategory ? m_storedPackageId : QVariant()},
        {m_providerModel, "Category_Providers", "Provider_ID", ownCategory ? m_storedProviderId : QVariant()},
    };
    for (const List &list : lists) {
        // The table and column names come from the fixed list above; only the category ID is
        // bound.
        const QString statement = QStringLiteral("SELECT DISTINCT [%1] FROM [%2] WHERE [Category_ID] = ?")
                                      .arg(QLatin1String(list.linkColumn), QLatin1String(list.linkTable));
        QSqlQuery query;
        query.prepare(statement);
        query.addBindValue(categoryId);
        QStringList ids;
        if (!query.exec()) {
            // The list then offers everything, as for a category without links.
            ErrorHandler::showSqlError(QStringLiteral("Dialog_EditElement::filterRelatedLists"), query, this);
        } else {
            while (query.next()) {
                bool isNumber = false;
                // Only values that read as whole numbers are kept, each rewritten with
                // QString::number, so the filter text holds numbers only.
                const qlonglong id = query.value(0).toLongLong(&isNumber);
                if (isNumber)
                    ids << QString::number(id);
            }
        }
        // The stored ID is added only to a non-empty list, because an empty list means no filter
        // at all, which already offers it. For example, links 3 and 7 with stored ID 12 give [ID]
        // IN (3,7,12).
        if (!ids.isEmpty() && !list.storedId.isNull())
            ids << QString::number(list.storedId.toLongLong());
        list.model->setFilter(ids.isEmpty() ? QString()
                                            : QStringLiteral("[ID] IN (") + ids.join(QLatin1Char(',')) +
                                                  QStringLiteral(")"));
        list.model->setSort(list.model->fieldIndex(QStringLiteral("Name")), Qt::AscendingOrder);
        // select reloads the model and loses the combo's choice; the category slot follows with
        // selectRelatedEntries.
        if (!list.model->select())
            ErrorHandler::showSqlError(QStringLiteral("Dialog_EditElement::filterRelatedLists"),
                                       list.model->query().lastQuery(), list.model->lastError(), this);
    }
}

void Dialog_EditElement::selectRelatedEntries()
{
    // Matched by ID: names may differ only in letter case.
    const auto select = [](QComboBox *combo, const QVariant &id) {
        if (id.isNull()) {
            // Row 0 is the entry the search below skips.
            combo->setCurrentIndex(0);
            return;
        }
        const QModelIndexList found =
            combo->model()->match(combo->model()->index(1, 0), Qt::DisplayRole, id, 1, Qt::MatchExactly);
        combo->setCurrentIndex(found.isEmpty() ? -1 : found.first().row());
    };
    select(ui->comboBox_package, m_packageId);
    select(ui->comboBox_provider, m_providerId);
}

void Dialog_EditElement::hidePrices()
{
    ui->label_inputPrice->hide();
    ui->doubleSpinBox_inputPrice->hide();
    ui->label_outputPrice->hide();
    ui->doubleSpinBox_outputPrice->hide();
    ui->gridLayout_2->addWidget(ui->label_quantity, 3, 0, Qt::AlignLeft);
    ui->gridLayout_2->addWidget(ui->spinBox_quantity, 3, 1);
    // With the prices hidden, the quantity label and box take row 3 of the grid, and the box no
    // longer stretches vertically.
    ui->spinBox_quantity->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QStringList Dialog_EditElement::splitDatasheetList(const QString &text)
{
    if (text.isEmpty())
        return {};
    // Empty text gives no entries rather than one empty entry. Empty parts are otherwise kept, so
    // "a.pdf;;b.pdf" gives three entries and joins back to the same text.
    return text.split(listSeparator, Qt::KeepEmptyParts);
}

QString Dialog_EditElement::datasheetListText(const QStandardItemModel &list)
{
    QStringList names;
    names.reserve(list.rowCount());
    for (int row = 0; row < list.rowCount(); ++row)
        names << list.index(row, 0).data().toString();
    // The inverse of splitDatasheetList, in the list view's current order.
    return names.join(listSeparator);
}

void Dialog_EditElement::loadDatasheetList(const QString &text)
{
    for (const QString &name : splitDatasheetList(text))
        m_datasheetModel->appendRow(new QStandardItem(name));
}

void Dialog_EditElement::setLabelsFromHeader()
{
    const std::pair<int, QLabel *> labels[] = {
        {NameColumn, ui->label_name},
        {MarkingColumn, ui->label_marking},
        {PackageColumn, ui->label_package},
        {DescriptionColumn, ui->label_description},
        {QuantityColumn, ui->label_quantity},
        {PriceInputColumn, ui->label_inputPrice},
        {PriceOutputColumn, ui->label_outputPrice},
        {ProviderColumn, ui->label_provider},
    };
    for (const auto &[column, label] : labels) {
        // Sort marks and extra spaces are removed from the header; an empty title leaves the
        // form's own label text.
        const QString title =
            SortMarks::strip(m_model->headerData(column, Qt::Horizontal).toString()).simplified();
        if (!title.isEmpty()) {
            // A title the user gave the column: never read as markup.
            label->setTextFormat(Qt::PlainText);
            label->setText(title);
        }
    }
}

QVariant Dialog_EditElement::currentCategoryID() const
{
    const QTreeWidgetItem *item = ui->treeWidget_category->currentItem();
    // Null when no category item is current.
    return item ? item->data(0, TreeWidget_Editable::IdRole) : QVariant();
}

void Dialog_EditElement::on_treeWidget_category_currentItemChanged(QTreeWidgetItem *current,
                                                                   QTreeWidgetItem *)
{
    // Also runs while init selects the tree entry, before the lists exist; filterRelatedLists
    // returns early then.
    const QVariant id = current ? current->data(0, TreeWidget_Editable::IdRole) : QVariant();
    filterRelatedLists(id);
    selectRelatedEntries();
    // The hidden edit receives the ID, and the mapper stores it from there.
    ui->lineEdit_category->setText(id.toString());
}

void Dialog_EditElement::on_treeWidget_location_currentItemChanged(QTreeWidgetItem *current,
                                                                   QTreeWidgetItem *)
{
    ui->lineEdit_location->setText(current ? current->data(0, TreeWidget_Editable::IdRole).toString()
                                           : QString());
}

void Dialog_EditElement::on_comboBox_package_activated(int index)
{
    // activated fires only on a user's choice, not on setCurrentIndex, so besides chooseRelated
    // only the user changes the remembered IDs.
    m_packageId = m_packageModel->index(index, 0).data();
}

void Dialog_EditElement::on_comboBox_provider_activated(int index)
{
    m_providerId = m_providerModel->index(index, 0).data();
}

void Dialog_EditElement::on_toolButton_addDatasheet_clicked()
{
    FilesAndFolders chooser(this, GlobalSettings::currentDatasheetPath,
                            GlobalSettings::defaultFolderDatasheet);
    const QString name =
        chooser.selectFile(tr("Select image"), GlobalSettings::fileBehaviorDatasheet, QString());
    if (name.isEmpty())
        return;
    // The folder is remembered even when the chosen name is then refused.
    GlobalSettings::currentDatasheetPath = chooser.lastDir();
    // ";" separates the entries of the stored list.
    if (name.contains(listSeparator)) {
        Prompt::warning(this, tr("Datasheet"),
                        tr("The file name '%1' contains ';', which separates the datasheets of an element. "
                           "Rename the file and choose it again.")
                            .arg(name));
        return;
    }
    // A new entry carries its source and destination paths in its own roles; entries loaded from
    // the stored list have none, and shownPath resolves those instead.
    auto *item = new QStandardItem(name);
    item->setData(chooser.sourceFile(), SourcePathRole);
    item->setData(chooser.destinationFile(), DestinationPathRole);
    m_datasheetModel->appendRow(item);
    // Made current, the new entry is shown in an open viewer: the chosen file
    // itself, also when it is not to be copied and so has no copy's source.
    ui->listView_datasheet->setCurrentIndex(item->index());
    // The hidden list edit is rebuilt from the whole model, so it always matches the list view.
    ui->lineEdit_datasheet->setText(datasheetListText(*m_datasheetModel));
}

void Dialog_EditElement::on_toolButton_addPreview_clicked()
{
    FilesAndFolders chooser(this, GlobalSettings::currentPreviewPath, GlobalSettings::defaultFolderPreview);
    const QString name =
        chooser.selectFile(tr("Select image"), GlobalSettings::fileBehaviorPreview,
                           tr("Images ") + QStringLiteral("(*.bmp *.gif *.jpg *.jpeg *.png)"));
    if (name.isEmpty())
        return;
    ui->lineEdit_preview->setText(name);
    GlobalSettings::currentPreviewPath = chooser.lastDir();
    // Kept alongside the name for when the preview is stored.
    m_previewSourcePath = chooser.sourceFile();
    m_previewDestinationPath = chooser.destinationFile();
}

QString Dialog_EditElement::shownPath(const QModelIndex &index) const
{
    // A newly chosen entry shows its source file; a stored entry is resolved in the default
    // datasheet folder.
    const QString source = index.data(SourcePathRole).toString();
    if (!source.isEmpty())
        return source;
    // The path even of a file that is gone, so that the viewer can say which.
    return FilesAndFolders::resolve(index.data().toString(), GlobalSettings::defaultFolderDatasheet);
}

void Dialog_EditElement::on_pushButton_showDatasheet_toggled(bool checked)
{
    // Unchecking only hides the viewer; checking opens the current entry, if there is one, and
    // then shows the window.
    if (!checked) {
        m_viewer->hide();
        return;
    }
    const QModelIndex current = ui->listView_datasheet->currentIndex();
    if (current.isValid())
        m_viewer->openFile(QFileInfo(shownPath(current)));
    m_viewer->show();
}

void Dialog_EditElement::datasheetClosed()
{
    ui->pushButton_showDatasheet->setChecked(false);
}

void Dialog_EditElement::datasheetSelectionChanged(const QModelIndex &current, const QModelIndex &)
{
    // Changing the entry updates the viewer only while the show button is checked.
    if (ui->pushButton_showDatasheet->isChecked() && current.isValid())
        m_viewer->openFile(QFileInfo(shownPath(current)));
}

void Dialog_EditElement::openNoteFile()
{
    const QString file = Prompt::openFileName(this, tr("Select file"));
    if (file.isEmpty())
        return;
    // The chosen file is kept only as a dynamic property of the note edit, which then shows its
    // icon.
    ui->lineEdit_note->setProperty("Filename", file);
    ui->lineEdit_note->showIcon();
}

void Dialog_EditElement::removeNoteFile()
{
    // No attachment is stored; only the choice of this dialog is forgotten.
    ui->lineEdit_note->setProperty("Filename", QVariant());
}
