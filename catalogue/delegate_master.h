#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

class MasterModel;
class MySortFilterProxyModel;
class QTableView;

// The delegate of the element tables and of the element dialog's mapper. In a
// table it draws the current row bold, providers with a web address as links,
// and a document button in the name cell of elements with datasheets, whose
// clicks it reports; it edits parameter cells with a ParameterEditor and
// writes value and unit back. Outside a table it only writes the mapper's
// relation combos and the note-file reference.
class Delegate_Master : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit Delegate_Master(QObject *parent = nullptr);

    void setNameColumn(int column) { m_nameColumn = column; }
    void setDatasheetColumn(int column) { m_datasheetColumn = column; }
    void setProviderColumn(int column) { m_providerColumn = column; }
    void setPackageColumn(int column) { m_packageColumn = column; }
    void setLocationColumn(int column) { m_locationColumn = column; }

    // The mouse left the table: the button is no longer drawn.
    void clearHover();

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

signals:
    void documentClicked(const QString &datasheet);
    void documentListClicked(const QStringList &datasheets);

private:
    QString datasheetText(const QModelIndex &index) const;
    bool overButton(const QPoint &position, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void drawButton(QPainter *painter, const QRect &cell) const;
    QPixmap fileIcon(const QString &storedName) const;
    void repaintViewport() const;
    // Tells the user why a typed parameter value was not stored.
    void reportRefusal(const QString &refusal) const;

    int m_nameColumn = 0;
    int m_datasheetColumn = 0;
    int m_providerColumn = -1;
    int m_packageColumn = -1;
    int m_locationColumn = -1;

    QTableView *m_view = nullptr;
    MySortFilterProxyModel *m_proxy = nullptr;
    MasterModel *m_master = nullptr;
    QPixmap m_documentPixmap;
    mutable bool m_hover = false;
    bool m_pressed = false;
};
