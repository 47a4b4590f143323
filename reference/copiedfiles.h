#pragma once

#include "app/pendingfiles.h"

#include <QObject>
#include <QStringList>

class QWidget;

// The pictures a session of the reference-books dialog copies into the package
// image folder. Each has its name at once, so that its package can show it,
// and stays listed beside the catalogue until the session ends: cancelling it
// takes back every change that could refer to them, so they go; saving it
// keeps those that a package names, and the rest (a choice replaced or
// cleared before saving) go. After a program stopped during the session, the
// next start removes those no package names. A file that was there before the
// session is never one of them.
class CopiedFiles : public QObject
{
    Q_OBJECT

public:
    explicit CopiedFiles(QObject *parent = nullptr);

    QStringList paths() const { return m_paths; }

    // Copies the picture at once as the session's, for a package to name it
    // storedName. A failure is reported (owned by parent). True when the
    // destination now holds the picture (or nothing was to be copied).
    bool copy(const QString &source, const QString &destination, const QString &storedName, QWidget *parent);

public slots:
    // After a cancelled session: removes every copy.
    void discardAll();
    // After a saved session: removes the copies no package's image names.
    // When the packages cannot be read, every copy stays.
    void discardUnused();

private:
    PendingFiles m_files;
    QStringList m_paths;
};
