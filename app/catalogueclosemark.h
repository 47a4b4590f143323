#pragma once

#include <QString>

class QSqlError;

// What the catalogue file looked like when the program last closed it
// cleanly, kept in a small file beside it. Reading every page of a large
// catalogue takes a while, so a start checks the whole file only when it may
// have changed since: the last run did not end cleanly, met a damaged page,
// or another program wrote the file. The start forgets the mark before
// anything writes, and a clean shutdown writes it again once the connection
// is closed.
class CatalogueCloseMark
{
public:
    explicit CatalogueCloseMark(const QString &cataloguePath);

    // Whether the file is, as far as its size, time, change counter and
    // journals tell, the one the program closed cleanly last time.
    bool matches() const;
    // From now on the file may change: a run that does not end cleanly leaves
    // no mark. Starts the run's watch for damage.
    void forget() const;
    // Records the file as it is now (replaced whole or not at all); nothing
    // when this run met a damaged page.
    void write() const;

    // Called for every failed statement: a damaged catalogue is checked
    // whole at the next start, whatever this run's end.
    static void noteFailure(const QSqlError &error);

private:
    // The file's size, time and change counter as one line; empty when the
    // file cannot be read.
    QString fingerprint() const;
    QString markPath() const;

    QString m_catalogue;
};
