#include "app/catalogueclosemark.h"

#include "app/sqlitecodes.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

namespace {

// Set once a statement of this run met a damaged catalogue.
bool damageSeen = false;

} // namespace

CatalogueCloseMark::CatalogueCloseMark(const QString &cataloguePath) : m_catalogue(cataloguePath)
{}

QString CatalogueCloseMark::markPath() const
{
    return m_catalogue + QStringLiteral(".closed");
}

QString CatalogueCloseMark::fingerprint() const
{
    QFile file(m_catalogue);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // SQLite counts every change it commits in the header (bytes 24 to 27),
    // so a change within the file time's resolution is seen as well.
    const QByteArray header = file.read(100);
    if (header.size() < 100)
        return QString();
    const quint32 changeCounter = qFromBigEndian<quint32>(header.constData() + 24);
    const QFileInfo info(m_catalogue);
    return QStringLiteral("%1 %2 %3")
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(changeCounter);
}

bool CatalogueCloseMark::matches() const
{
    // A journal beside the file is a change that was cut off (SQLite rolls
    // it back at the first read) or one that another program has under way.
    for (const char *journal : {"-journal", "-wal"}) {
        if (QFileInfo::exists(m_catalogue + QLatin1String(journal)))
            return false;
    }
    QFile mark(markPath());
    if (!mark.open(QIODevice::ReadOnly))
        return false;
    // A few dozen bytes; anything longer is no mark of this program's.
    const QString recorded = QString::fromLatin1(mark.read(256)).trimmed();
    const QString current = fingerprint();
    return !current.isEmpty() && recorded == current;
}

void CatalogueCloseMark::forget() const
{
    QFile::remove(markPath());
    damageSeen = false;
}

void CatalogueCloseMark::write() const
{
    if (damageSeen)
        return;
    const QString current = fingerprint();
    if (current.isEmpty())
        return;
    QSaveFile mark(markPath());
    if (mark.open(QIODevice::WriteOnly))
        mark.write(current.toLatin1() + '\n');
    // When the mark cannot be written the next start only takes longer.
    mark.commit();
}

void CatalogueCloseMark::noteFailure(const QSqlError &error)
{
    if (SqliteCode::isDamage(error))
        damageSeen = true;
}
