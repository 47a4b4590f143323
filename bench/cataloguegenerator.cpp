/*
 * Builds a synthetic catalogue database from a seed, so equal seeds and sizes give equal files.
 * The constructor draws each leaf's own parameters, packages and providers once. Later steps reuse
 * these lists, so category links and element rows agree. generate creates the schema in a side
 * file, fills it inside one transaction, and renames it only on success. The fill steps run in
 * order: categories (a root, its families, their leaves), parameter definitions with units and
 * links, a three-level location tree, packages and providers, then the elements with one parameter
 * row each. The constructor, the reference books and the elements each draw from their own random
 * stream derived from the seed.
 */
#include "bench/cataloguegenerator.h"

#include "app/catalogueschema.h"
#include "bench/sqlitefile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Category name and the prefix that starts every part name in the family.
struct Family
{
    const char *name;
    const char *prefix;
};

const Family families[CatalogueGenerator::familyCount] = {
    {"Resistors", "RC"},    {"Capacitors", "CL"},   {"Inductors", "LQ"},
    {"Diodes", "BAV"},      {"Transistors", "BC"},  {"Microcontrollers", "STM"},
    {"Memory", "AT"},       {"Logic", "SN"},        {"Amplifiers", "OPA"},
    {"Regulators", "LM"},   {"Connectors", "JST"},  {"Switches", "SW"},
    {"Relays", "G5"},       {"Crystals", "XT"},     {"Sensors", "BME"},
    {"Displays", "LCD"},    {"Optocouplers", "PC"}, {"Fuses", "MF"},
    {"Transformers", "TR"}, {"Modules", "ESP"},
};

// A leaf is named by its kind and the lowercase family name, and its element descriptions start
// with the same kind.
const char *const leafKinds[CatalogueGenerator::leavesPerFamily] = {
    "SMD",       "THT",        "Power",     "Precision", "High voltage",
    "Low noise", "Automotive", "Miniature", "Arrays",    "Special",
};

// Picked by parameter id modulo the array size, followed by the id, so names stay distinct even
// where quantities repeat.
const char *const quantities[] = {
    "Resistance", "Capacitance", "Inductance", "Voltage", "Current", "Power",  "Frequency", "Time",
    "Length",     "Weight",      "Tolerance",  "Drift",   "Gain",    "Offset", "Noise",     "Bandwidth",
};

const char *const unitBases[CatalogueGenerator::baseUnits] = {"Ohm", "F",  "H", "V", "A",
                                                              "W",   "Hz", "s", "m", "g"};
// Prefixes and powers share an index. Index 4 is the unprefixed unit at power 0, which
// fillParametersAndUnits treats as the base unit.
const char *const unitPrefixes[CatalogueGenerator::powersPerUnit] = {"p", "n", "u", "m", "", "k", "M"};
const int unitPowers[CatalogueGenerator::powersPerUnit] = {-12, -9, -6, -3, 0, 3, 6};

const char *const packageBases[] = {"SOT-23", "SOIC", "TSSOP", "QFN",     "DIP",     "TO-220", "TO-92",
                                    "0402",   "0603", "0805",  "1206",    "SOD-123", "SMA",    "LQFP",
                                    "BGA",    "DFN",  "MSOP",  "SOT-223", "DPAK",    "D2PAK"};
constexpr int packageCount = 200;
constexpr int providerCount = 30;
constexpr int packagesPerLeaf = 10;
constexpr int providersPerLeaf = 5;

const char *const words[] = {
    "low",       "high",       "power",   "precision",  "ultra",    "fast",     "switching", "general",
    "purpose",   "dual",       "quad",    "single",     "channel",  "rail",     "to",        "output",
    "input",     "voltage",    "current", "mode",       "linear",   "schottky", "zener",     "signal",
    "small",     "ceramic",    "film",    "thick",      "thin",     "metal",    "carbon",    "wirewound",
    "shielded",  "automotive", "grade",   "rated",      "series",   "parallel", "bridge",    "array",
    "network",   "sensor",     "digital", "analog",     "isolated", "driver",   "buffer",    "amplifier",
    "regulator", "reference",  "crystal", "oscillator", "module",   "wireless", "tolerance", "stable",
    "noise",     "leakage",    "pulse",   "surge",
};
constexpr int wordCount = int(sizeof(words) / sizeof(words[0]));

// The E12 preferred-number series, used as value mantissas.
const double e12[] = {1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2};

QByteArray randomCode(BenchRandom &random, int length, const char *alphabet, int alphabetSize)
{
    QByteArray code(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        code[i] = alphabet[random.below(alphabetSize)];
    return code;
}

const char digits[] = "0123456789";
const char upperAlnum[] = "ABCDEFGHJKLMNPQRSTUVWXYZ0123456789";

// Rejection sampling: values are kept in draw order until count distinct ones are found. count
// must not exceed the distinct values the range can yield, or the loop keeps drawing.
QList<int> distinctDraws(BenchRandom &random, int count, int first, int last)
{
    QList<int> result;
    while (result.size() < count) {
        const int value = random.between(first, last);
        if (!result.contains(value))
            result << value;
    }
    return result;
}

} // namespace

CatalogueGenerator::CatalogueGenerator(int elements, quint64 seed) : m_elements(elements), m_seed(seed)
{
    BenchRandom random(m_seed ^ 0x1EAFULL);
    // Own leaf parameters are drawn above every global and family parameter id. With
    // globalParameters 2 and familyParameters 10, each family owns 8 ids, and firstOwn is 3 + 8 ×
    // familyCount.
    const int firstOwn = 1 + globalParameters + familyCount * (familyParameters - globalParameters);
    for (int leaf = 0; leaf < familyCount * leavesPerFamily; ++leaf) {
        m_leafOwnParameters << distinctDraws(random, parametersPerLeaf - familyParameters, firstOwn,
                                             parameterDefinitions);
        m_leafPackages << distinctDraws(random, packagesPerLeaf, 1, packageCount);
        m_leafProviders << distinctDraws(random, providersPerLeaf, 1, providerCount);
    }
}

// Relies on the id layout: the root, then families below the first leaf id, then leaves. The root
// expands to every family subtree, a family to itself and its leaves, and a leaf to itself alone.
// Parents always precede their children.
QList<int> CatalogueGenerator::subtree(int categoryId)
{
    QList<int> ids{categoryId};
    if (categoryId == rootCategoryId()) {
        for (int family = 0; family < familyCount; ++family)
            ids << subtree(familyCategoryId(family));
    } else if (categoryId < leafCategoryId(0, 0)) {
        const int family = categoryId - familyCategoryId(0);
        for (int leaf = 0; leaf < leavesPerFamily; ++leaf)
            ids << leafCategoryId(family, leaf);
    }
    return ids;
}

QList<int> CatalogueGenerator::familyParameterIds(int family)
{
    QList<int> ids;
    for (int id = 1; id <= globalParameters; ++id)
        ids << id;
    // Family f's own ids follow the global ones in consecutive blocks of own. With
    // globalParameters 2 and own 8, family 1 gets 1, 2 and 11 to 18.
    const int own = familyParameters - globalParameters;
    for (int i = 0; i < own; ++i)
        ids << 1 + globalParameters + family * own + i;
    return ids;
}

QList<int> CatalogueGenerator::leafParameterIds(int family, int leaf) const
{
    return familyParameterIds(family) + m_leafOwnParameters.at(family * leavesPerFamily + leaf);
}

int CatalogueGenerator::unitId(int parameterId, int powerOfTen)
{
    // Parameters cycle through the base units by id. With baseUnits 10 and powersPerUnit 7,
    // parameter 12 at power 3 takes base 1 and index 5, giving unit id 1 + 7 + 5 = 13.
    const int base = (parameterId - 1) % baseUnits;
    const int power =
        int(std::find(std::begin(unitPowers), std::end(unitPowers), powerOfTen) - std::begin(unitPowers));
    return 1 + base * powersPerUnit + power;
}

// errorMessage is written without a check, so it must not be null. An existing target is refused
// rather than overwritten.
bool CatalogueGenerator::generate(const QString &path, QString *errorMessage)
{
    if (QFileInfo::exists(path)) {
        *errorMessage = QStringLiteral("%1 exists already.").arg(path);
        return false;
    }
    const QString partial = path + QStringLiteral(".generating");
    // Clears a side file left by an earlier failed attempt, so the schema is created fresh.
    QFile::remove(partial);
    if (!CatalogueSchema::createCatalogue(partial, errorMessage))
        return false;
    bool ok = false;
    {
        // The inner scope ends the connection before the rename and before any removal of the side
        // file.
        SqliteFile file(partial, SqliteFile::Mode::ReadWrite);
        // The file is thrown away if anything fails, so nothing needs to survive a crash.
        ok = file.isOpen() && file.exec(QStringLiteral("PRAGMA synchronous=OFF")) &&
             file.exec(QStringLiteral("BEGIN")) && fill(file) && file.exec(QStringLiteral("COMMIT"));
        if (!ok)
            *errorMessage = file.errorMessage();
    }
    if (ok && !QFile::rename(partial, path)) {
        *errorMessage = QStringLiteral("Cannot create %1.").arg(path);
        ok = false;
    }
    if (!ok)
        QFile::remove(partial);
    return ok;
}

// Categories come before the parameter, package and provider links that name them. Locations and
// reference books come before the elements that point to them. The chain stops at the first
// failure.
bool CatalogueGenerator::fill(SqliteFile &file)
{
    return fillCategories(file) && fillParametersAndUnits(file) && fillLocations(file) &&
           fillReferenceBooks(file) && fillElements(file);
}

bool CatalogueGenerator::fillCategories(SqliteFile &file)
{
    SqliteStatement insert(file,
                           QStringLiteral("INSERT INTO Category (ID, Name, Parent_ID) VALUES (?, ?, ?)"));
    // The root is inserted first with no parent bound. Each family then names the root as its
    // parent, and each leaf names its family.
    insert.bindInt(1, rootCategoryId());
    insert.bindText(2, "Components");
    bool ok = insert.run();
    for (int family = 0; family < familyCount; ++family) {
        insert.bindInt(1, familyCategoryId(family));
        insert.bindText(2, families[family].name);
        insert.bindInt(3, rootCategoryId());
        ok = ok && insert.run();
        for (int leaf = 0; leaf < leavesPerFamily; ++leaf) {
            insert.bindInt(1, leafCategoryId(family, leaf));
            insert.bindText(2,
                            QByteArray(leafKinds[leaf]) + ' ' + QByteArray(families[family].name).toLower());
            insert.bindInt(3, familyCategoryId(family));
            ok = ok && insert.run();
        }
    }
    return ok;
}

bool CatalogueGenerator::fillParametersAndUnits(SqliteFile &file)
{
    SqliteStatement unit(file,
                         QStringLiteral("INSERT INTO Units (ID, Name, Description, Indx, Parent_ID, Factor) "
                                        "VALUES (?, ?, ?, ?, ?, ?)"));
    bool ok = true;
    for (int base = 0; base < baseUnits; ++base) {
        // The unprefixed index 4 of each base is the base unit. The other six units of that base
        // name it as Parent_ID, and Factor stores each unit's power of ten.
        const int baseId = 1 + base * powersPerUnit + 4;
        for (int power = 0; power < powersPerUnit; ++power) {
            const int id = 1 + base * powersPerUnit + power;
            unit.bindInt(1, id);
            unit.bindText(2, QByteArray(unitPrefixes[power]) + unitBases[base]);
            unit.bindInt(4, id);
            if (id != baseId)
                unit.bindInt(5, baseId);
            unit.bindInt(6, unitPowers[power]);
            ok = ok && unit.run();
        }
    }

    SqliteStatement pointer(
        file, QStringLiteral("INSERT INTO Pointers (ID, Column_Name, Description) VALUES (?, ?, ?)"));
    SqliteStatement unitLink(
        file, QStringLiteral("INSERT INTO Units_Pointers (Pointer_ID, Unit_ID) VALUES (?, ?)"));
    // Each parameter gets a Pointers row and its own REAL column Parameter_<id> in Parameters. It
    // is also linked to every unit of its base, one per power. The loop condition stops at the
    // first failure, because ok is reassigned from the pointer insert.
    for (int id = 1; ok && id <= parameterDefinitions; ++id) {
        const QByteArray name = QByteArray(quantities[id % int(sizeof(quantities) / sizeof(quantities[0]))]) +
                                ' ' + QByteArray::number(id);
        pointer.bindInt(1, id);
        pointer.bindText(2, name);
        pointer.bindText(3, "Generated parameter " + QByteArray::number(id));
        ok = pointer.run() &&
             file.exec(QStringLiteral("ALTER TABLE Parameters ADD COLUMN Parameter_%1 REAL").arg(id));
        for (int power : unitPowers) {
            unitLink.bindInt(1, id);
            unitLink.bindInt(2, unitId(id, power));
            ok = ok && unitLink.run();
        }
    }

    // Ascending link IDs are the order of a category's parameter columns.
    SqliteStatement link(
        file, QStringLiteral("INSERT INTO Category_Pointers (Category_ID, Pointer_ID) VALUES (?, ?)"));
    // Rows are inserted in list order, which fixes the column order. The root gets only the global
    // parameters, a family gets the global ones plus its own, and a leaf gets its family's plus
    // its drawn ones.
    auto linkAll = [&](int categoryId, const QList<int> &parameters) {
        for (int parameter : parameters) {
            link.bindInt(1, categoryId);
            link.bindInt(2, parameter);
            ok = ok && link.run();
        }
    };
    linkAll(rootCategoryId(), familyParameterIds(0).mid(0, globalParameters));
    for (int family = 0; family < familyCount; ++family) {
        linkAll(familyCategoryId(family), familyParameterIds(family));
        for (int leaf = 0; leaf < leavesPerFamily; ++leaf)
            linkAll(leafCategoryId(family, leaf), leafParameterIds(family, leaf));
    }
    return ok;
}

bool CatalogueGenerator::fillLocations(SqliteFile &file)
{
    SqliteStatement insert(
        file, QStringLiteral("INSERT INTO Location (ID, Name, Parent_ID, Image) VALUES (?, ?, ?, ?)"));
    bool ok = true;
    // Ids run level by level. With locationFanOut 4, cabinets are 1 to 4, shelves 5 to 20 and
    // boxes 21 to 84. Only cabinets get an image.
    int id = 0;
    for (int cabinet = 0; cabinet < locationFanOut; ++cabinet) {
        const int cabinetId = ++id;
        insert.bindInt(1, cabinetId);
        insert.bindText(2, "Cabinet " + QByteArray::number(cabinet + 1));
        insert.bindText(4, "cabinet" + QByteArray::number(cabinet + 1) + ".png");
        ok = ok && insert.run();
    }
    // Cabinet ids equal their loop values here, because the cabinets took the first ids.
    for (int cabinet = 1; cabinet <= locationFanOut; ++cabinet) {
        for (int shelf = 0; shelf < locationFanOut; ++shelf) {
            insert.bindInt(1, ++id);
            insert.bindText(2, "Shelf " + QByteArray::number(shelf + 1));
            insert.bindInt(3, cabinet);
            ok = ok && insert.run();
        }
    }
    const int firstShelf = locationFanOut + 1;
    for (int shelf = firstShelf; shelf < firstShelf + locationFanOut * locationFanOut; ++shelf) {
        for (int box = 0; box < locationFanOut; ++box) {
            insert.bindInt(1, ++id);
            insert.bindText(2, "Box " + QByteArray::number(box + 1));
            insert.bindInt(3, shelf);
            ok = ok && insert.run();
        }
    }
    return ok;
}

bool CatalogueGenerator::fillReferenceBooks(SqliteFile &file)
{
    BenchRandom random(m_seed ^ 0xB00CULL);
    SqliteStatement package(file, QStringLiteral("INSERT INTO Packages (ID, Name, Image) VALUES (?, ?, ?)"));
    bool ok = true;
    const int bases = int(sizeof(packageBases) / sizeof(packageBases[0]));
    for (int id = 1; id <= packageCount; ++id) {
        // Names cycle through the bases, and each round adds a number. With the 20 bases, id 21
        // becomes "SOT-23-2".
        const QByteArray name =
            QByteArray(packageBases[(id - 1) % bases]) + '-' + QByteArray::number((id - 1) / bases + 1);
        package.bindInt(1, id);
        package.bindText(2, name);
        if (random.chance(30))
            package.bindText(3, name + ".png");
        ok = ok && package.run();
    }
    SqliteStatement provider(file, QStringLiteral("INSERT INTO Providers (ID, Name, Link) VALUES (?, ?, ?)"));
    for (int id = 1; id <= providerCount; ++id) {
        provider.bindInt(1, id);
        provider.bindText(2, "Supplier " + QByteArray::number(id));
        provider.bindText(3, "https://supplier" + QByteArray::number(id) + ".example.com");
        ok = ok && provider.run();
    }
    SqliteStatement packageLink(
        file, QStringLiteral("INSERT INTO Category_Packages (Category_ID, Package_ID) VALUES (?, ?)"));
    SqliteStatement providerLink(
        file, QStringLiteral("INSERT INTO Category_Providers (Category_ID, Provider_ID) VALUES (?, ?)"));
    // Each leaf is linked to exactly the packages and providers the constructor drew for it.
    // Elements later pick only from these same lists.
    for (int family = 0; family < familyCount; ++family) {
        for (int leaf = 0; leaf < leavesPerFamily; ++leaf) {
            const int index = family * leavesPerFamily + leaf;
            for (int id : m_leafPackages.at(index)) {
                packageLink.bindInt(1, leafCategoryId(family, leaf));
                packageLink.bindInt(2, id);
                ok = ok && packageLink.run();
            }
            for (int id : m_leafProviders.at(index)) {
                providerLink.bindInt(1, leafCategoryId(family, leaf));
                providerLink.bindInt(2, id);
                ok = ok && providerLink.run();
            }
        }
    }
    return ok;
}

bool CatalogueGenerator::fillElements(SqliteFile &file)
{
    // The element stream uses the seed itself. The draws per element vary, so changing any one
    // draw shifts every later element.
    BenchRandom random(m_seed);
    SqliteStatement element(file,
                            QStringLiteral("INSERT INTO elements (Name, Marking, Package_ID, Description, "
                                           "Location_ID, Category_ID, Quantity, Price_Input, Price_Output, "
                                           "Provider_ID, Datasheet, Preview, Note) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // One statement per leaf, naming only that leaf's parameter columns.
    std::vector<std::unique_ptr<SqliteStatement>> parameterRows;
    // Both vectors are indexed by family × leavesPerFamily + leaf, the same index the
    // constructor's lists use.
    std::vector<QList<int>> leafParameters;
    for (int family = 0; family < familyCount; ++family) {
        for (int leaf = 0; leaf < leavesPerFamily; ++leaf) {
            const QList<int> ids = leafParameterIds(family, leaf);
            QStringList columns;
            for (int id : ids)
                columns << QStringLiteral("Parameter_%1").arg(id);
            const QString placeholders = QStringLiteral(", ?").repeated(ids.size());
            parameterRows.push_back(std::make_unique<SqliteStatement>(
                file,
                QStringLiteral("INSERT INTO Parameters (Element_ID, ParamID_UnitID, %1) VALUES (?, ?%2)")
                    .arg(columns.join(QStringLiteral(", ")), placeholders)));
            leafParameters.push_back(ids);
        }
    }

    // Matches fillLocations' numbering: with locationFanOut 4, boxes run from 21 for 64 ids. Every
    // element is placed in a box.
    const int firstBox = 1 + locationFanOut + locationFanOut * locationFanOut;
    const int boxCount = locationFanOut * locationFanOut * locationFanOut;
    bool ok = true;
    for (int n = 0; ok && n < m_elements; ++n) {
        const int family = random.below(familyCount);
        const int leaf = random.below(leavesPerFamily);
        const int leafIndex = family * leavesPerFamily + leaf;

        // The name is the family prefix, four digits, a dash and three characters, such as
        // "RC0473-K9P". Datasheet and preview names are built from it.
        const QByteArray name = QByteArray(families[family].prefix) + randomCode(random, 4, digits, 10) +
                                '-' + randomCode(random, 3, upperAlnum, 34);
        element.bindText(1, name);
        if (random.chance(90))
            element.bindText(2, randomCode(random, random.between(3, 6), upperAlnum, 34));
        if (random.chance(90))
            element.bindInt(3, m_leafPackages.at(leafIndex).at(random.below(packagesPerLeaf)));
        if (random.chance(85)) {
            QByteArray description = leafKinds[leaf];
            for (int w = random.between(2, 6); w > 0; --w)
                description += ' ' + QByteArray(words[random.below(wordCount)]);
            element.bindText(4, description);
        }
        element.bindInt(5, firstBox + random.below(boxCount));
        element.bindInt(6, leafCategoryId(family, leaf));
        // About a fifth of elements get a low stock below 10, and the rest get 10 to 5000.
        element.bindInt(7, random.chance(20) ? random.below(10) : random.between(10, 5000));
        const double price = random.between(1, 10000) / 100.0;
        element.bindDouble(8, price);
        // The output price is the input price plus 30%, rounded to cents: 12.34 gives
        // qRound(1604.2) = 1604, so 16.04.
        element.bindDouble(9, qRound(price * 130.0) / 100.0);
        if (random.chance(85))
            element.bindInt(10, m_leafProviders.at(leafIndex).at(random.below(providersPerLeaf)));
        QByteArrayList datasheets;
        // Draws of -1 or 0 give no datasheets. A draw of 2 gives "<name>_2.pdf;<name>_1.pdf".
        for (int d = random.between(-1, 3); d > 0; --d)
            datasheets << name + '_' + QByteArray::number(d) + ".pdf";
        if (!datasheets.isEmpty())
            element.bindText(11, datasheets.join(';'));
        if (random.chance(30))
            element.bindText(12, name + ".png");
        if (random.chance(10))
            element.bindText(13, "Reorder from " + QByteArray(families[family].prefix) + " stock");
        ok = element.run();

        SqliteStatement &row = *parameterRows[size_t(leafIndex)];
        // Must follow the element insert directly, so lastInsertId is the new element's id.
        row.bindInt(1, file.lastInsertId());
        QByteArray units;
        const QList<int> &ids = leafParameters[size_t(leafIndex)];
        // Placeholders 1 and 2 are Element_ID and ParamID_UnitID, so the leaf's i-th parameter
        // binds at 3 + i.
        for (int i = 0; i < ids.size(); ++i) {
            if (!random.chance(80))
                continue;
            // An E12 mantissa scaled by 1, 10 or 100, for example 4.7, 47 or 470.
            const double mantissa = e12[random.below(12)] * (random.chance(50)   ? 1
                                                             : random.chance(50) ? 10
                                                                                 : 100);
            // A value with a chosen unit stores the bare mantissa and adds an entry such as
            // "p12=u13;". Otherwise the value is scaled by a random power of ten and gets no unit
            // entry.
            if (random.chance(70)) {
                const int power = random.below(powersPerUnit);
                units += 'p' + QByteArray::number(ids.at(i)) + "=u" +
                         QByteArray::number(unitId(ids.at(i), unitPowers[power])) + ';';
                row.bindDouble(3 + i, mantissa);
            } else {
                row.bindDouble(3 + i, mantissa * std::pow(10.0, random.between(-3, 6)));
            }
        }
        if (!units.isEmpty())
            row.bindText(2, units);
        ok = ok && row.run();
    }
    return ok;
}
