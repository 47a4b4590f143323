#pragma once

#include "resources/resources.h"

#include <QApplication>
#include <QTest>

// QTEST_MAIN with the program's resources registered.
#define TRELVIK_TEST_MAIN(TestObject)                                                                              \
    int main(int argc, char *argv[])                                                                               \
    {                                                                                                              \
        QApplication app(argc, argv);                                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                   \
        initResources();                                                                                           \
        TestObject tc;                                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                                      \
    }
