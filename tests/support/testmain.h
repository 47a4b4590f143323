#pragma once

#include "resources/resources.h"

#include <QApplication>
#include <QLocale>
#include <QTest>

// QTEST_MAIN with the program's resources registered.
#define TRELVIK_TEST_MAIN(TestObject)                                                                        \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        initResources();                                                                                     \
        /* The tests choose their locale themselves (LocaleScope), not the shell's. */                       \
        QLocale::setDefault(QLocale::c());                                                                   \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
