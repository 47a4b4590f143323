#include "catalogue/elementsearch.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>
#include <QStringList>

#include <algorithm>

namespace ElementSearch {

namespace {

// Every BMP character that folds to the same character as c, c included:
// the characters a case-insensitive comparison treats as equal. Beyond the
// upper and lower case of a letter this brings in forms such as the final
// sigma, which only meet through their folded form.
QString caseVariants(QChar c)
{
    static const QHash<char16_t, QString> variantsByFolded = [] {
        QHash<char16_t, QString> variants;
        for (uint code = 0; code <= 0xFFFF; ++code) {
            const QChar character{char16_t(code)};
            if (character.isSurrogate())
                continue;
            const QChar folded = character.toCaseFolded();
            if (folded != character)
                variants[folded.unicode()] += character;
        }
        return variants;
    }();
    const QChar folded = c.toCaseFolded();
    return QString(folded) + variantsByFolded.value(folded.unicode());
}

bool isGlobSpecial(QChar c)
{
    return c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[');
}

// True for an ASCII character whose case variants are ASCII too: LIKE
// compares it exactly as a case-insensitive comparison would.
bool hasOnlyAsciiVariants(QChar c)
{
    if (c.unicode() >= 0x80)
        return false;
    const QString variants = caseVariants(c);
    return std::all_of(variants.cbegin(), variants.cend(), [](QChar v) { return v.unicode() < 0x80; });
}

} // namespace

QString emptyStatement()
{
    return QStringLiteral("SELECT [ID],[Name],[Marking],[Description],[Category_ID] FROM [elements] WHERE 0");
}

QString containsGlob(const QString &text)
{
    QString pattern(QLatin1Char('*'));
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // Characters beyond the BMP are matched as they are.
            pattern += c;
            pattern += text.at(++i);
            continue;
        }
        const QString variants = caseVariants(c);
        if (variants.size() > 1)
            pattern += QLatin1Char('[') + variants + QLatin1Char(']');
        else if (isGlobSpecial(c))
            pattern += QLatin1Char('[') + c + QLatin1Char(']');
        else
            pattern += c;
    }
    return pattern + QLatin1Char('*');
}

QString containsLike(const QString &text)
{
    QString pattern(QLatin1Char('%'));
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // LIKE folds ASCII letters only: a character with other variants
        // (a Cyrillic letter, or "k" with the Kelvin sign) may be any one.
        // "_" stands for one character, so a surrogate pair gets one.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            pattern += QLatin1Char('_');
            ++i;
        } else if (!hasOnlyAsciiVariants(c)) {
            pattern += QLatin1Char('_');
        } else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) {
            pattern += QLatin1Char('\\') + c;
        } else {
            pattern += c;
        }
    }
    return pattern + QLatin1Char('%');
}

bool exec(QSqlQuery &query, Field field, const QString &text)
{
    QStringList columns;
    switch (field) {
    case ByName:
        columns << QStringLiteral("[Name]");
        break;
    case ByMarking:
        columns << QStringLiteral("[Marking]");
        break;
    case ByDescription:
        columns << QStringLiteral("[Description]");
        break;
    case Everywhere:
        columns << QStringLiteral("[Name]") << QStringLiteral("[Marking]") << QStringLiteral("[Description]");
        break;
    }
    // Where the text has a character that LIKE compares exactly, each column
    // is tested by the quick LIKE first and only its candidates pay for the
    // exact GLOB. A text of Cyrillic letters alone would gain nothing from it.
    const bool prefilter =
        std::any_of(text.cbegin(), text.cend(), [](QChar c) { return hasOnlyAsciiVariants(c); });
    QStringList conditions;
    for (const QString &column : qAsConst(columns)) {
        conditions << (prefilter ? QStringLiteral("(%1 LIKE ? ESCAPE '\\' AND %1 GLOB ?)").arg(column)
                                 : QStringLiteral("%1 GLOB ?").arg(column));
    }
    const QString statement = QStringLiteral("SELECT [ID],[Name],[Marking],[Description],[Category_ID] FROM "
                                             "[elements] WHERE ") +
                              conditions.join(QStringLiteral(" OR ")) + QStringLiteral(" ORDER BY [Name]");
    if (!query.prepare(statement))
        return false;
    const QString like = containsLike(text);
    const QString glob = containsGlob(text);
    for (int i = 0; i < columns.size(); ++i) {
        if (prefilter)
            query.addBindValue(like);
        query.addBindValue(glob);
    }
    return query.exec();
}

} // namespace ElementSearch
