#pragma once

#include <QString>

class QSqlQuery;

// Finding elements by a part of their name, marking or description. Letter
// case is ignored for every alphabet, not only for ASCII as SQLite's LIKE
// does, and every character of the text stands for itself: "%", "_", "*" and
// "?" are never wildcards. The text reaches the database only as a bound value.
namespace ElementSearch {

// The fields searched, in the order the search panel offers them.
enum Field { Everywhere, ByName, ByMarking, ByDescription };

// The columns of a result, as the search table shows them.
enum Column { IdColumn, NameColumn, MarkingColumn, DescriptionColumn, CategoryColumn };

// A statement with the result's columns and no row.
QString emptyStatement();

// Prepares and runs the search on the query's connection; the rows are the
// matching elements ordered by name, with the columns above. False when the
// statement fails; the query then holds the driver's error.
bool exec(QSqlQuery &query, Field field, const QString &text);

// A GLOB pattern that matches a text containing the given one, whatever the
// case of its letters.
QString containsGlob(const QString &text);

// A LIKE pattern (escape character "\") that matches at least every text the
// GLOB pattern matches. SQLite checks it much faster, so it goes first.
QString containsLike(const QString &text);

} // namespace ElementSearch
