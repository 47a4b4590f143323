/*
 * Collects benchmark results as entries in the order they are added and renders them two ways.
 * table() prints each entry with its value rounded by kind, its goal from the fixed goals list and
 * a verdict, then the info lines. json() groups measured values into ms, ratio and rss_mb objects.
 * Lookups through find() see only measured entries, and median() is a static helper for reducing
 * repeated timings.
 */
#include "bench/benchreport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

// A limit per measurement name, in that measurement's own unit.
struct Goal
{
    const char *name;
    double limit;
    // Whether the figure depends on the catalogue's size; the viewer's do not.
    bool perCatalogue = true;
};

// The most each measurement may cost at 50,000 elements; at other sizes the
// catalogue's figures are for comparing growth.
constexpr int goalElements = 50000;
// Names must match entry names exactly; a measurement missing here gets no goal and no verdict.
const Goal goals[] = {
    {"load_root_ratio", 3},
    {"load_leaf_ratio", 3},
    {"reload_sorted", 1000},
    {"sort_3keys", 1000},
    {"filter", 150},
    {"search", 100},
    {"delete_1000", 300},
    {"clear", 1000},
    {"startup", 1500},
    {"rss_root_mb", 200},
    {"viewer_page_turn", 100, false},
    {"viewer_zoom_step", 100, false},
    {"viewer_peak_mb", 150, false},
    {"viewer_jpeg_peak_mb", 150, false},
    {"import", 3000},
    // The backup streams the catalogue: its memory must not grow with it.
    {"backup_peak_mb", 64, false},
    {"export_xls", 1000},
};

// Returns a pointer into the static array, so it stays valid; null when the name has no goal.
const Goal *goalFor(const QString &name)
{
    for (const Goal &goal : goals) {
        if (name == QLatin1String(goal.name))
            return &goal;
    }
    return nullptr;
}

// Rounds to the given decimals: 12.345 with 1 decimal becomes round(123.45)/10 = 12.3.
double rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Ratios keep two decimals, milliseconds and megabytes one.
int decimalsOf(BenchReport::Kind kind)
{
    return kind == BenchReport::Kind::Ratio ? 2 : 1;
}

} // namespace

BenchReport::BenchReport(int elements, int runs) : m_elements(elements), m_runs(runs)
{}

void BenchReport::add(const QString &name, Kind kind, double value, const QString &note)
{
    m_entries.append({name, kind, value, Entry::Measured, note});
}

void BenchReport::skip(const QString &name, const QString &reason)
{
    // Skipped and failed entries carry zero and the milliseconds kind only to fill the struct;
    // their state keeps them out of find(), json() and verdicts.
    m_entries.append({name, Kind::Milliseconds, 0, Entry::Skipped, reason});
}

void BenchReport::fail(const QString &name, const QString &reason)
{
    m_entries.append({name, Kind::Milliseconds, 0, Entry::Failed, reason});
}

void BenchReport::addInfo(const QString &text)
{
    m_info << text;
}

// The first measured entry with the name wins, and a same-named skipped or failed entry is passed
// over.
const BenchReport::Entry *BenchReport::find(const QString &name) const
{
    for (const Entry &entry : m_entries) {
        if (entry.name == name && entry.state == Entry::Measured)
            return &entry;
    }
    return nullptr;
}

bool BenchReport::has(const QString &name) const
{
    return find(name) != nullptr;
}

double BenchReport::value(const QString &name) const
{
    const Entry *entry = find(name);
    // A missing measurement reads as 0, so callers tell absence apart with has().
    return entry ? entry->value : 0;
}

bool BenchReport::anyFailed() const
{
    for (const Entry &entry : m_entries) {
        if (entry.state == Entry::Failed)
            return true;
    }
    return false;
}

QString BenchReport::table() const
{
    QString text;
    QTextStream out(&text);
    out << "Trelvik benchmark: " << m_elements << " elements, median of " << m_runs
        << " runs after one warm-up\n";
    if (m_elements != goalElements)
        out << "The goals hold at " << goalElements << " elements; here they are shown for reference.\n";
    out << '\n';
    out << qSetFieldWidth(18) << Qt::left << "measurement" << qSetFieldWidth(12) << Qt::right << "value"
        << qSetFieldWidth(12) << "goal" << qSetFieldWidth(0) << "  result\n";
    for (const Entry &entry : m_entries) {
        out << qSetFieldWidth(18) << Qt::left << entry.name << qSetFieldWidth(12) << Qt::right;
        // The dash fills the value column and the empty string takes the goal column's width, so
        // the reason lines up with the result column.
        if (entry.state != Entry::Measured) {
            out << "-"
                << "" << qSetFieldWidth(0) << "  "
                << (entry.state == Entry::Skipped ? "skipped: " : "FAILED: ") << entry.note << '\n';
            continue;
        }
        const char *suffix = entry.kind == Kind::Milliseconds ? " ms"
                             : entry.kind == Kind::Megabytes  ? " MB"
                                                              : "";
        // Value and unit are joined first so the unit sits inside the right-aligned column:
        // 1234.56 ms becomes "1234.6 ms".
        out << QString::number(rounded(entry.value, decimalsOf(entry.kind)), 'f', decimalsOf(entry.kind)) +
                   QLatin1String(suffix);
        const Goal *goal = goalFor(entry.name);
        // The goal cell is always written, empty when there is no goal, to keep the columns
        // aligned; arg() prints a whole limit such as 3 as "<= 3".
        out << (goal ? QStringLiteral("<= %1").arg(goal->limit) : QString()) << qSetFieldWidth(0);
        // At 10,000 elements, filter shows its goal but no verdict, while viewer_page_turn is
        // still judged because its goal does not depend on the catalogue.
        const bool judged = goal && (!goal->perCatalogue || m_elements == goalElements);
        if (judged)
            out << (entry.value <= goal->limit ? "  met" : "  MISSED");
        if (!entry.note.isEmpty())
            out << (judged ? "; " : "  ") << entry.note;
        out << '\n';
    }
    if (!m_info.isEmpty())
        out << '\n' << m_info.join(QLatin1Char('\n')) << '\n';
    return text;
}

double BenchReport::median(QList<double> times)
{
    // Returning -1 lets callers treat no runs like a failed run.
    if (times.isEmpty())
        return -1;
    std::sort(times.begin(), times.end());
    const int middle = int(times.size()) / 2;
    // An odd count takes the middle value and an even count averages the two middle ones:
    // {5,1,3,2} sorts to {1,2,3,5}, middle is 2, result (2+3)/2 = 2.5. The list is taken by value,
    // so the caller's order is untouched.
    return times.size() % 2 ? times.at(middle) : (times.at(middle - 1) + times.at(middle)) / 2;
}

QByteArray BenchReport::json() const
{
    QJsonObject ms;
    QJsonObject ratio;
    QJsonObject rss;
    for (const Entry &entry : m_entries) {
        if (entry.state != Entry::Measured)
            continue;
        // Rounded as in the table so that both outputs agree.
        const double value = rounded(entry.value, decimalsOf(entry.kind));
        switch (entry.kind) {
        case Kind::Milliseconds:
            ms.insert(entry.name, value);
            break;
        case Kind::Ratio:
            ratio.insert(entry.name, value);
            break;
        case Kind::Megabytes:
            rss.insert(entry.name, value);
            break;
        }
    }
    const QJsonObject all{{QStringLiteral("elements"), m_elements},
                          {QStringLiteral("ms"), ms},
                          {QStringLiteral("ratio"), ratio},
                          {QStringLiteral("rss_mb"), rss}};
    return QJsonDocument(all).toJson(QJsonDocument::Compact);
}
