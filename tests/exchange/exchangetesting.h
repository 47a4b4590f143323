#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTest>
#include <QVariant>

// Helpers of the spreadsheet tests: the committed fixtures, files, and
// Debian's own python3, which has the independent spreadsheet libraries
// (the first python3 on a developer's PATH may lack them).
namespace ExchangeTesting {

inline QString fixture(const QString &name)
{
    return QStringLiteral(TRELVIK_EXCHANGE_FIXTURES "/") + name;
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

inline QString python()
{
    const QString debian = QStringLiteral("/usr/bin/python3");
    return QFileInfo::exists(debian) ? debian : QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// Runs a Python script with the arguments; its standard output, or a test
// failure with its error output.
inline bool runPython(const QString &script, const QStringList &arguments, QByteArray *output)
{
    QProcess process;
    process.start(python(), QStringList{QStringLiteral("-c"), script} + arguments);
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning().noquote() << "python3 failed:" << process.errorString() << process.readAllStandardError();
        return false;
    }
    *output = process.readAllStandardOutput();
    return true;
}

// True when Debian's python3 can import the module.
inline bool hasPythonModule(const char *module)
{
    QProcess process;
    process.start(python(), {QStringLiteral("-c"), QStringLiteral("import ") + QLatin1String(module)});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// The same value of the same type: QVariant's own comparison would take
// true for 1.0.
inline bool sameValue(const QVariant &a, const QVariant &b)
{
    return a.userType() == b.userType() && a == b;
}

inline QString describe(const QVariant &value)
{
    QString text = value.toString();
    if (text.size() > 40)
        text = text.left(40) + QStringLiteral("...");
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(value.typeName() ? value.typeName() : "null"),
                                        text);
}

// Compares row by row, naming the first cell that differs.
inline bool sameRows(const QVector<QVariantList> &actual, const QVector<QVariantList> &expected)
{
    if (actual.size() != expected.size()) {
        qWarning() << "rows:" << actual.size() << "expected:" << expected.size();
        return false;
    }
    for (int r = 0; r < actual.size(); ++r) {
        if (actual[r].size() != expected[r].size()) {
            qWarning() << "row" << r << "has" << actual[r].size() << "cells, expected" << expected[r].size();
            return false;
        }
        for (int c = 0; c < actual[r].size(); ++c) {
            if (!sameValue(actual[r][c], expected[r][c])) {
                qWarning().noquote() << "cell" << r << c << describe(actual[r][c]) << "expected"
                                     << describe(expected[r][c]);
                return false;
            }
        }
    }
    return true;
}

} // namespace ExchangeTesting
