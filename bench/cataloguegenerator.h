#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class SqliteFile;

// SplitMix64: small, fast and the same on every platform and standard
// library, unlike the distributions of <random>.
class BenchRandom
{
public:
    explicit BenchRandom(quint64 seed) : m_state(seed) {}
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 to bound - 1.
    int below(int bound) { return int(next() % quint64(bound)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }

private:
    quint64 m_state;
};

// Writes the benchmark's catalogue: a category tree of families and leaves
// with their parameters, units that are powers of ten of a few base units, a
// three-level location tree, reference books and any number of elements with
// values, units, names and file lists. The same seed and element count always
// give the same file, so two runs measure the same work.
class CatalogueGenerator
{
public:
    static constexpr int familyCount = 20;
    static constexpr int leavesPerFamily = 10;
    static constexpr int parameterDefinitions = 300;
    static constexpr int parametersPerLeaf = 15;
    static constexpr int familyParameters = 10;
    // Of the family's parameters, these are linked to every category, so that
    // the whole catalogue shares parameter columns too.
    static constexpr int globalParameters = 3;
    static constexpr int baseUnits = 10;
    static constexpr int powersPerUnit = 7;
    static constexpr int locationFanOut = 10;
    static constexpr quint64 defaultSeed = 20240611;

    explicit CatalogueGenerator(int elements, quint64 seed = defaultSeed);

    // Creates a new catalogue at path (never over an existing file) and fills
    // it in one transaction. The file appears only once it is complete.
    bool generate(const QString &path, QString *errorMessage);

    int elements() const { return m_elements; }
    quint64 seed() const { return m_seed; }

    // The tree above every category; its subtree is the whole catalogue.
    static int rootCategoryId() { return 1; }
    static int familyCategoryId(int family) { return 2 + family; }
    static int leafCategoryId(int family, int leaf)
    {
        return 2 + familyCount + family * leavesPerFamily + leaf;
    }
    // A category followed by all its descendants, the way the category tree
    // hands a chosen entry to the elements model.
    static QList<int> subtree(int categoryId);

    // The parameters that every leaf of the family carries (in link order).
    static QList<int> familyParameterIds(int family);
    // The ID of a parameter's unit with the given power of ten (-12 to 6 in steps of 3).
    static int unitId(int parameterId, int powerOfTen);

private:
    bool fill(SqliteFile &file);
    bool fillCategories(SqliteFile &file);
    bool fillParametersAndUnits(SqliteFile &file);
    bool fillLocations(SqliteFile &file);
    bool fillReferenceBooks(SqliteFile &file);
    bool fillElements(SqliteFile &file);
    QList<int> leafParameterIds(int family, int leaf) const;

    int m_elements;
    quint64 m_seed;
    // Each leaf's own parameters, drawn once from the pool that families do not use.
    QList<QList<int>> m_leafOwnParameters;
    QList<QList<int>> m_leafPackages;
    QList<QList<int>> m_leafProviders;
};
