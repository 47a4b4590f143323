#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QVector>

class HeaderView_Import;
class QPushButton;
class QTableView;

// Shows the first sheet of a workbook as a table, lets the user say above each
// column which element field it holds, and imports the selected rows as new
// elements. The sheet's first row gives the columns' titles. Nothing is written before Import is pressed; an
// import that fails is rolled back whole and the dialog stays open.
class Dialog_Import : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog_Import(const QString &filePath, QWidget *parent = nullptr);

    // Empty when the sheet was read; otherwise why it was not, for a message.
    QString loadError() const { return m_loadError; }
    // The column chosen for each field (indexed by ElementImport::Field), -1 for none.
    QVector<int> mapColumns() const;
    // The rows whose every column is selected, ascending.
    QList<int> selectedRows() const;

private slots:
    void on_pushButton_import_clicked();

private:
    void buildWidgets();
    bool loadSpreadsheet();

    QTableView *m_table = nullptr;
    HeaderView_Import *m_header = nullptr;
    class SheetRows;
    SheetRows *m_cells = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_cancel = nullptr;
    QString m_filePath;
    QString m_loadError;
};
