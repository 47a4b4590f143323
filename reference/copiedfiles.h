#pragma once

#include <QObject>
#include <QStringList>

// The files a session of the reference-books dialog copied into the package
// image folder. Cancelling the session takes back every change that could
// refer to them, so they go; saving it keeps those that a package names,
// and the rest (a choice replaced or cleared before saving) go. A file that
// was there before the session is never one of them.
class CopiedFiles : public QObject
{
    Q_OBJECT

public:
    explicit CopiedFiles(QObject *parent = nullptr);

    QStringList paths() const { return m_paths; }

public slots:
    // A file the session has just created by copying.
    void add(const QString &path);
    // After a cancelled session: removes every copy.
    void discardAll();
    // After a saved session: removes the copies no package's image names.
    // When the packages cannot be read, every copy stays.
    void discardUnused();

private:
    void remove(const QStringList &paths);

    QStringList m_paths;
};
