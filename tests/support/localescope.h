#pragma once

#include <QLocale>

// Makes a locale the program's locale (QLocale()) for the life of the scope,
// as LC_ALL does for the program, and puts the previous one back.
class LocaleScope
{
public:
    explicit LocaleScope(const QString &name) { QLocale::setDefault(QLocale(name)); }
    ~LocaleScope() { QLocale::setDefault(m_previous); }
    LocaleScope(const LocaleScope &) = delete;
    LocaleScope &operator=(const LocaleScope &) = delete;

private:
    QLocale m_previous;
};
