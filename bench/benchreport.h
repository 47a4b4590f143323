#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The results of one benchmark run and the goals they are held to. Prints
// them as a readable table, or as one JSON object for scripts. Skipped
// measurements appear in the table with the reason and not in the JSON.
class BenchReport
{
public:
    enum class Kind { Milliseconds, Ratio, Megabytes };

    BenchReport(int elements, int runs);

    void add(const QString &name, Kind kind, double value, const QString &note = QString());
    void skip(const QString &name, const QString &reason);
    // A measurement that could not be taken because the program failed.
    void fail(const QString &name, const QString &reason);
    // A line printed under the table (what was generated, how long it took).
    void addInfo(const QString &text);

    bool has(const QString &name) const;
    double value(const QString &name) const;

    QString table() const;
    QByteArray json() const;
    // Whether a measurement failed (not merely skipped).
    bool anyFailed() const;

    // The median of timed runs; -1 without any.
    static double median(QList<double> times);

private:
    struct Entry
    {
        QString name;
        Kind kind = Kind::Milliseconds;
        double value = 0;
        enum { Measured, Skipped, Failed } state = Measured;
        QString note;
    };
    const Entry *find(const QString &name) const;

    int m_elements;
    int m_runs;
    QList<Entry> m_entries;
    QStringList m_info;
};
