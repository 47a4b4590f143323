#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary program folder (with an empty "Base" folder) and a separate
// temporary working folder, made current for the object's lifetime. The
// program folder seam and the working directory are restored afterwards.
class TempFolders
{
public:
    TempFolders();
    ~TempFolders();

    bool isValid() const { return m_root.isValid(); }
    QString programDir() const;
    QString workDir() const;
    QString databasePath() const;
    // A path below the temporary root, for files of the test's own.
    QString path(const QString &relative) const;

private:
    QTemporaryDir m_root;
    QString m_previousWorkDir;
};
