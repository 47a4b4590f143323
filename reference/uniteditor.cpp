#include "reference/uniteditor.h"

#include "app/errorhandler.h"
#include "app/textroom.h"
#include "reference/unitsmodel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSqlQuery>

UnitEditor::UnitEditor(const QVariant &unitId, QWidget *parent)
    : QWidget(parent)
    , m_unitId(unitId)
    , m_name(new QLineEdit(this))
    , m_factor(new QSpinBox(this))
    , m_base(new QComboBox(this))
    , m_completer(new QCompleter(this))
    , m_units(new UnitsModel(this))
{
    setObjectName(QStringLiteral("UnitEditor"));
    m_name->setObjectName(QStringLiteral("lineEdit_name"));
    m_factor->setObjectName(QStringLiteral("spinBox"));
    m_factor->setRange(-12, 12);
    m_factor->setPrefix(QStringLiteral("x10^"));
    m_base->setObjectName(QStringLiteral("comboBox_base"));
    m_base->setEditable(true);
    // Typed text only picks one of the listed units; it never adds an entry.
    m_base->setInsertPolicy(QComboBox::NoInsert);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_name);
    layout->addWidget(m_factor);
    layout->addWidget(m_base);
    setFocusProxy(m_name);

    loadUnits();
    // Every field shows its whole text: the factor over its whole range, a
    // base by the widest name offered (the combo is never narrower than the
    // form's 50 pixels), the name with room for six wide letters or, when it
    // is longer, for all of it (see setName).
    m_name->setMinimumWidth(TextRoom::lineEditWidth(m_name, QString(6, QLatin1Char('m'))));
    m_factor->setMinimumWidth(m_factor->sizeHint().width());
    m_base->setFixedSize(qMax(50, m_base->sizeHint().width()), m_base->sizeHint().height());
    m_completer->setModel(m_units);
    m_completer->setCompletionColumn(UnitsModel::NameColumn);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    // The units come in display order, not by name: a completer told they
    // were sorted would search them by halves and miss names.
    m_completer->setModelSorting(QCompleter::UnsortedModel);
    m_base->setCompleter(m_completer);

    connect(m_base, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &UnitEditor::setSpinBoxValue);
    // Programmatic changes run with the signals blocked: only the user edits.
    connect(m_base, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { m_baseEdited = true; });
    connect(m_factor, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { m_baseEdited = true; });

    m_hasDerivedUnits = readHasDerivedUnits();
    if (m_hasDerivedUnits) {
        const QString why = tr("Other units are derived from this unit, so it stays a base unit.");
        for (QWidget *widget : {static_cast<QWidget *>(m_factor), static_cast<QWidget *>(m_base)}) {
            widget->setEnabled(false);
            widget->setToolTip(why);
        }
    }
}

void UnitEditor::loadUnits()
{
    const QSignalBlocker blocker(m_base);
    m_units->loadBaseUnits(m_unitId);
    m_base->setModel(m_units);
    m_base->setModelColumn(UnitsModel::NameColumn);
    m_base->setCurrentIndex(0);
    adjustPopupWidth();
}

void UnitEditor::adjustPopupWidth()
{
    int widest = 0;
    const QFontMetrics metrics(m_base->view()->font());
    for (int row = 0; row < m_base->count(); ++row)
        widest = qMax(widest, metrics.horizontalAdvance(m_base->itemText(row)));
    m_base->view()->setMinimumWidth(widest + 10);
}

bool UnitEditor::readHasDerivedUnits()
{
    if (m_unitId.isNull())
        return false;
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT 1 FROM [Units] WHERE [Parent_ID] = ? LIMIT 1"));
    query.addBindValue(m_unitId);
    if (!query.exec()) {
        ErrorHandler::showSqlError(QStringLiteral("UnitEditor::readHasDerivedUnits()"), query, this);
        // Unknown: keep the unit as it is rather than risk a chain of bases.
        return true;
    }
    return query.next();
}

void UnitEditor::setName(const QString &name)
{
    m_name->setText(name);
    m_name->setMinimumWidth(qMax(m_name->minimumWidth(), TextRoom::lineEditWidth(m_name, name)));
}

QString UnitEditor::name() const
{
    return m_name->text();
}

void UnitEditor::setBase(const QVariant &parentUnitId, int factor)
{
    m_storedParentId = parentUnitId;
    m_storedFactor = factor;
    const QSignalBlocker baseBlocker(m_base);
    const QSignalBlocker factorBlocker(m_factor);
    // A base that is not offered shows the empty entry; the stored one is
    // still what is given back unless the user changes it.
    m_base->setCurrentIndex(m_units->rowOfId(parentUnitId));
    m_factor->setValue(factor);
    m_baseEdited = false;
}

QVariant UnitEditor::parentUnitId() const
{
    if (!m_baseEdited)
        return m_storedParentId;
    if (m_base->currentIndex() <= 0 || m_factor->value() == 0)
        return QVariant();
    return m_units->index(m_base->currentIndex(), UnitsModel::IdColumn).data(Qt::EditRole);
}

int UnitEditor::factor() const
{
    if (!m_baseEdited)
        return m_storedFactor;
    return m_base->currentIndex() > 0 ? m_factor->value() : 0;
}

void UnitEditor::setSpinBoxValue(int index)
{
    if (index == 0)
        m_factor->setValue(0);
}
