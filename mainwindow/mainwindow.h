#pragma once

#include <QMainWindow>

// The main window: the category and location trees, the element tables, the
// search panel and every command of the program.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;
};
