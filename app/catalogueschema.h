#pragma once

#include <QString>
#include <QStringList>

// The schema of a new catalogue and the means to create a catalogue file
// from it. The schema upgrade brings older files to the same form.
namespace CatalogueSchema {

// Without it every deletion of an element scans the whole "Parameters" table.
inline const QString parametersIndexStatement =
    QStringLiteral("CREATE INDEX IF NOT EXISTS Parameters_Element_ID ON Parameters (Element_ID)");

// The statements of the schema script, in order.
QStringList statements();

// Creates a new catalogue at path. Never overwrites: an existing file is an
// error. The file appears only once it is complete.
bool createCatalogue(const QString &path, QString *errorMessage = nullptr);

} // namespace CatalogueSchema
