// Saving and cancelling the element dialog, and moving an element to another
// category. A save runs its steps in an order that lets every failure be
// undone: the planned copies are checked, the files copied under scratch
// names, the database written, the copies given their names and the
// transaction committed; whatever fails, the transaction is rolled back, the
// files this save created are removed, the elements model is reloaded, and
// the dialog stays open with the user's input. The copies get their names
// only right before the commit, so the catalogue never names a missing file,
// and a program stopped during the save leaves nothing that the next start
// does not remove.

#include "app/errorhandler.h"
#include "app/filesandfolders.h"
#include "app/prompt.h"
#include "app/sqltransaction.h"
#include "catalogue/catalogueroles.h"
#include "catalogue/dialog_editelement.h"
#include "catalogue/elementformdelegate.h"
#include "catalogue/mastermodel.h"
#include "catalogue/parameterunittext.h"
#include "catalogue/standarditemmodel_movable.h"
#include "trees/treewidget_editable.h"
#include "ui_dialog_editelement.h"

#include <QComboBox>
#include <QDataWidgetMapper>
#include <QDir>
#include <QFileInfo>
#include <QMetaProperty>
#include <QSignalBlocker>
#include <QSqlQuery>

using namespace Catalogue;

namespace {

const QString changeCategoryFunction =
    QStringLiteral("Dialog_EditElement::changeCategory(const QVariant &categoryID)");
const QString saveFunction = QStringLiteral("Dialog_EditElement::on_pushButton_save_clicked()");

bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first == second;
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

// The parameter definitions of a category, in link order; false (reported)
// when they cannot be read.
bool parameterIds(const QVariant &categoryId, QList<qlonglong> *ids, QWidget *parent)
{
    QSqlQuery query;
    query.prepare(
        QStringLiteral("SELECT [Pointer_ID] FROM [Category_Pointers] WHERE [Category_ID] = ? ORDER BY [ID]"));
    query.addBindValue(categoryId);
    if (!query.exec()) {
        ErrorHandler::showSqlError(changeCategoryFunction, query, parent);
        return false;
    }
    while (query.next()) {
        bool isNumber = false;
        const qlonglong id = query.value(0).toLongLong(&isNumber);
        if (isNumber)
            ids->append(id);
    }
    return true;
}

} // namespace

void Dialog_EditElement::reject()
{
    // The new row is the dialog's: nothing else drops it.
    m_model->revertNewRow();
    m_transaction->rollback();
    QDialog::reject();
}

void Dialog_EditElement::on_pushButton_save_clicked()
{
    if (!numberFieldsTaken())
        return;
    const QVariant chosenCategory = currentCategoryID();
    // Only an edited element moves, and only it has parameter values to clear:
    // a clone is a new element, and its source stays where it is.
    const bool moving =
        m_mode == EditMode && m_initialCategoryId.toInt() != 0 && m_initialCategoryId != chosenCategory;
    if (moving && !confirmCategoryMove(chosenCategory))
        return;

    ui->lineEdit_datasheet->setText(datasheetListText(*m_datasheetModel));
    QList<Copy> copies;
    if (!planCopies(&copies))
        return;

    const QVariantList form = capturedForm();
    PendingFiles files;
    // Only an existing element has parameter values to clear; a clone gets
    // those of its new category from the copy.
    const bool saved = copyFiles(copies, &files) &&
                       (!moving || m_mode != EditMode || changeCategory(chosenCategory)) &&
                       writeElement(chosenCategory) && FilesAndFolders::placeCopies(files, this) && commit();
    if (!saved) {
        files.discard();
        recoverFromFailedSave();
        restoreForm(form);
        return;
    }
    files.keep();
    accept();
}

bool Dialog_EditElement::numberFieldsTaken()
{
    // A number typed in part, out of range or with more decimals than kept
    // is not saved as whatever part of it the field could read.
    const struct
    {
        QLabel *label;
        QAbstractSpinBox *field;
        QString refusal;
    } fields[] = {
        {ui->label_inputPrice, ui->doubleSpinBox_inputPrice, ui->doubleSpinBox_inputPrice->refusal()},
        {ui->label_outputPrice, ui->doubleSpinBox_outputPrice, ui->doubleSpinBox_outputPrice->refusal()},
        {ui->label_quantity, ui->spinBox_quantity, ui->spinBox_quantity->refusal()}};
    for (const auto &[label, field, refusal] : fields) {
        if (refusal.isEmpty()) {
            field->interpretText();
            continue;
        }
        Prompt::warning(this, tr("Element not saved"), label->text() + QStringLiteral(": ") + refusal);
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        return false;
    }
    return true;
}

bool Dialog_EditElement::confirmCategoryMove(const QVariant &categoryId)
{
    const QTreeWidgetItem *item = ui->treeWidget_category->itemById(categoryId);
    const QString name = item ? item->text(0) : QString();
    const QString text = tr("Current item will be moved to category '%1'\n"
                            "Parameters relocatable element that do not correspond to this category will be "
                            "deleted.\nSave changes?")
                             .arg(name);
    return Prompt::warning(this, tr("Attention!"), text, QMessageBox::Yes | QMessageBox::Cancel) ==
           QMessageBox::Yes;
}

bool Dialog_EditElement::changeCategory(const QVariant &categoryId)
{
    QList<qlonglong> kept;
    QList<qlonglong> previous;
    // Without both lists the values to clear are unknown: stop rather than guess.
    if (!parameterIds(categoryId, &kept, this) || !parameterIds(m_initialCategoryId, &previous, this))
        return false;

    QStringList assignments;
    QList<qlonglong> cleared;
    for (qlonglong id : previous) {
        if (!kept.contains(id)) {
            cleared << id;
            assignments << QStringLiteral("[Parameter_%1] = NULL").arg(id);
        }
    }
    if (cleared.isEmpty())
        return true;

    QSqlQuery units;
    units.prepare(QStringLiteral("SELECT [ParamID_UnitID] FROM [Parameters] WHERE [Element_ID] = ?"));
    units.addBindValue(elementId());
    if (!units.exec()) {
        ErrorHandler::showSqlError(changeCategoryFunction, units, this);
        return false;
    }
    if (!units.next())
        return true; // no parameter row, nothing to clear
    // The units of the values that stay are kept; only the cleared ones go.
    QString unitText = units.value(0).toString();
    for (qlonglong id : cleared)
        unitText = ParameterUnitText::withUnit(unitText, int(id), QVariant());

    QSqlQuery update;
    update.prepare(QStringLiteral("UPDATE [Parameters] SET [ParamID_UnitID] = ?, ") +
                   assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE [Element_ID] = ?"));
    update.addBindValue(unitText.isEmpty() ? QVariant() : QVariant(unitText));
    update.addBindValue(elementId());
    if (!update.exec()) {
        ErrorHandler::showSqlError(changeCategoryFunction, update, this);
        return false;
    }
    return true;
}

bool Dialog_EditElement::planCopies(QList<Copy> *copies)
{
    QList<Copy> planned;
    for (int row = 0; row < m_datasheetModel->rowCount(); ++row) {
        const QModelIndex index = m_datasheetModel->index(row, 0);
        planned << Copy{index.data(SourcePathRole).toString(), index.data(DestinationPathRole).toString(),
                        PendingFiles::Record::Datasheet, index.data(Qt::DisplayRole).toString()};
    }
    if (!ui->lineEdit_preview->text().isEmpty())
        planned << Copy{m_previewSourcePath, m_previewDestinationPath, PendingFiles::Record::Preview,
                        ui->lineEdit_preview->text()};

    const QString title = tr("Error copy file");
    for (const Copy &copy : qAsConst(planned)) {
        if (copy.source.isEmpty() || copy.destination.isEmpty() || sameFile(copy.source, copy.destination))
            continue;
        bool duplicate = false;
        for (const Copy &other : qAsConst(*copies)) {
            if (!sameFile(other.destination, copy.destination))
                continue;
            if (!sameFile(other.source, copy.source)) {
                Prompt::warning(this, title,
                                tr("Two different files are to be copied to '%1'. Remove one of them.")
                                    .arg(QDir::toNativeSeparators(copy.destination)));
                return false;
            }
            duplicate = true;
        }
        if (duplicate)
            continue;
        if (QFileInfo::exists(copy.destination)) {
            Prompt::warning(this, title,
                            tr("The file '%1' exists already and is not replaced. Choose the file again.")
                                .arg(QDir::toNativeSeparators(copy.destination)));
            return false;
        }
        copies->append(copy);
    }
    return true;
}

bool Dialog_EditElement::copyFiles(const QList<Copy> &copies, PendingFiles *files)
{
    for (const Copy &copy : copies) {
        if (!FilesAndFolders::stageCopy(*files, copy.source, copy.destination, copy.record, copy.storedName,
                                        this))
            return false;
    }
    return true;
}

bool Dialog_EditElement::writeElement(const QVariant &categoryId)
{
    const int row = m_mapper->currentIndex();
    if (row < 0)
        return false;
    {
        // Field by field through the mapper's delegate, quietly: the model is
        // reloaded after the submit, so nothing needs to hear of each field.
        const QSignalBlocker blocker(m_model);
        for (int column = NameColumn; column <= NoteFileColumn; ++column) {
            if (QWidget *widget = m_mapper->mappedWidgetAt(column))
                m_mapperDelegate->setModelData(widget, m_model, m_model->index(row, column));
        }
    }
    // The model reports its own failures.
    if (!(m_mode == EditMode ? m_model->submit() : m_model->submitNewRow()))
        return false;
    // Parameter values belong to a category; a clone without one has none to take.
    if (m_mode == CloneMode && !categoryId.isNull())
        return m_model->cloneParam(m_initialCategoryId, categoryId, m_sourceElementId);
    return true;
}

bool Dialog_EditElement::commit()
{
    // Fails with the reason when the transaction never began or has been
    // undone by an earlier failure.
    if (m_transaction->commit())
        return true;
    ErrorHandler::showSqlError(saveFunction, m_transaction->lastStatement(), m_transaction->lastError(),
                               this);
    return false;
}

void Dialog_EditElement::recoverFromFailedSave()
{
    m_transaction->rollback();
    // The table must show what the database holds, not what the failed save
    // left in the model.
    m_model->revertNewRow();
    m_model->refresh();
    beginTransaction();
    if (m_mode == EditMode)
        m_mapper->setCurrentIndex(m_model->rowOfId(m_editedElementId));
    else
        startPendingRow();
}

QVariant Dialog_EditElement::elementId() const
{
    return m_mode == EditMode ? m_editedElementId : QVariant();
}

QVariantList Dialog_EditElement::capturedForm() const
{
    QVariantList values;
    for (int column = NameColumn; column <= NoteFileColumn; ++column) {
        QWidget *widget = m_mapper->mappedWidgetAt(column);
        if (auto *combo = qobject_cast<QComboBox *>(widget))
            values << combo->currentIndex();
        else
            values << (widget ? widget->property(widget->metaObject()->userProperty().name()) : QVariant());
    }
    return values;
}

void Dialog_EditElement::restoreForm(const QVariantList &values)
{
    for (int column = NameColumn; column <= NoteFileColumn; ++column) {
        QWidget *widget = m_mapper->mappedWidgetAt(column);
        const QVariant value = values.value(column - NameColumn);
        if (auto *combo = qobject_cast<QComboBox *>(widget))
            combo->setCurrentIndex(value.toInt());
        else if (widget)
            widget->setProperty(widget->metaObject()->userProperty().name(), value);
    }
}
