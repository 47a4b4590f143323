#include "reference/delegate_handbook.h"

#include "app/filesandfolders.h"
#include "app/globalsettings.h"
#include "reference/lineedit_toolbutton.h"
#include "reference/tableview_packages.h"

#include <QToolButton>

Delegate_Handbook::Delegate_Handbook(QObject *parent) : QStyledItemDelegate(parent)
{}

Delegate_Handbook::~Delegate_Handbook() = default;

QWidget *Delegate_Handbook::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    if (qobject_cast<TableView_Packages *>(m_view) && index.column() == SecondColumn) {
        auto *editor = new LineEdit_ToolButton(parent);
        connect(editor, &LineEdit_ToolButton::buttonClicked, this, &Delegate_Handbook::toolButtonClicked);
        return editor;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void Delegate_Handbook::setModelData(QWidget *editor, QAbstractItemModel *model,
                                     const QModelIndex &index) const
{
    const auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    if (index.column() == SecondColumn) {
        // An empty text clears the image file, the link or the description.
        if (lineEdit)
            QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    if (!lineEdit) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // A name is stored without the spaces around it; one confirmed empty or
    // blank keeps the old one.
    const QString name = lineEdit->text().trimmed();
    if (!name.isEmpty())
        model->setData(index, name, Qt::EditRole);
}

void Delegate_Handbook::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

void Delegate_Handbook::toolButtonClicked()
{
    QPointer<LineEdit_ToolButton> editor = qobject_cast<LineEdit_ToolButton *>(sender());
    if (!editor)
        return;
    // The focus stays inside the editor while the file dialog is open, so
    // the view does not take the dialog for the end of the edit.
    editor->button()->setFocus();

    FilesAndFolders files(qobject_cast<QWidget *>(m_view.data()), GlobalSettings::currentImagesPackagePath,
                          GlobalSettings::defaultFolderImagesPackage);
    const QString name =
        files.selectFile(tr("Select package image"), GlobalSettings::fileBehaviorImagesPackage,
                         tr("Images ") + QStringLiteral("(*.bmp *.gif *.jpg *.jpeg *.png)"));
    if (name.isEmpty())
        return;
    GlobalSettings::currentImagesPackagePath = files.lastDir();
    // A failed copy is reported there; the cell keeps its old file then.
    const bool copied = m_copies ? m_copies->copy(files.sourceFile(), files.destinationFile(), name, &files)
                                 : files.copySelectedFile();
    if (!copied || !editor)
        return;
    editor->setText(name);
    editor->setFocus();
}
