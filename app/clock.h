#pragma once

#include <QDateTime>
#include <functional>

// The one source of "now" for rules that depend on the date (the automatic
// backup period), so that tests can set the day.
namespace Clock {

QDateTime now();
QDate today();
// An empty function restores the system clock.
void setSource(std::function<QDateTime()> source);

} // namespace Clock
