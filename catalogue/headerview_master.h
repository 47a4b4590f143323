#pragma once

#include "catalogue/filter_data.h"

#include <QHash>
#include <QHeaderView>
#include <QList>

class SqlQueryModel_Units;

// The horizontal header of the element tables. It carries a filter editor
// under each parameter section, keeps the common sections (below 16) and the
// parameter sections apart when the user reorders them, remembers which
// sections are hidden across reloads and which are never offered, and lets
// the user retitle a column in place.
class HeaderView_Master : public QHeaderView
{
    Q_OBJECT

public:
    explicit HeaderView_Master(QWidget *parent = nullptr);

    bool isExcludedSection(int section) const { return m_excluded.contains(section); }
    void setExcludedSections(const QList<int> &sections) { m_excluded = sections; }
    QList<int> excludedSections() const { return m_excluded; }
    QList<int> hiddenSections() const { return m_hidden; }
    void hideExcludedSections();
    void showExcludedSections();
    void hideSectionListed(int section);
    void showSectionListed(int section);
    void hideListedSections();
    void showListedSections();
    void hideParameterSections();
    // The common sections 2 to 15 that are shown, ascending.
    QList<int> visibleSections() const;
    void setVisibleSections(const QList<int> &sections);
    void restoreHeaderState(const QByteArray &state);

    // The units linked to the section's parameter, after an empty entry. A
    // section without a parameter gets only the empty entry.
    void loadUnits(int section, SqlQueryModel_Units *model) const;
    int filterCount() const { return m_filters.size(); }
    // The section under the last context-menu request, -1 when none.
    int menuSection() const { return m_menuSection; }

    QSize sizeHint() const override;
    void setModel(QAbstractItemModel *model) override;

signals:
    void filterChanged(int column, const FILTER_DATA &filter);
    void parametersSequenceChanged(int logicalIndex, int oldVisualIndex, int newVisualIndex);

public slots:
    void generateFilters(int count);
    void removeFilters();
    void adjustPositions();
    void inputChanged();
    void checkSectionState(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void updateSortIndicator(int section, Qt::SortOrder order);
    void showEditor();
    void setColumnName();
    void updateHiddenSectionsList();

protected:
    // The section that filter widget index sits under.
    virtual int filterSection(int index) const;
    // Replaces the filter widgets (children of the header) with these.
    void setFilterWidgets(const QList<QWidget *> &widgets);
    QWidget *filterWidget(int index) const { return m_filters.value(index); }

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void updateGeometries() override;

private:
    QWidget *createFilterEditor(int section);
    int filterStripHeight() const;
    // Widens the shown sections whose titles changed since they were last
    // seen, so that none cuts its title (or its filter editor); the width of
    // a section whose title stays is the user's.
    void fitChangedTitles();
    void fitSection(int section);

    QList<QWidget *> m_filters;
    QList<int> m_hidden;
    QList<int> m_excluded;
    QHash<int, QString> m_titles;
    QList<QMetaObject::Connection> m_modelConnections;
    int m_pressedSection = -1;
    int m_menuSection = -1;
};
