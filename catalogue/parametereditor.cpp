#include "catalogue/parametereditor.h"

#include "catalogue/doublespinbox_nullable.h"
#include "catalogue/sqlquerymodel_units.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {
// Columns of the units query.
constexpr int nameColumn = 0;
constexpr int unitIdColumn = 5;
} // namespace

ParameterEditor::ParameterEditor(int column, const QVariant &pointerID, QWidget *parent)
    : QWidget(parent)
    , m_column(column)
    , m_pointerID(pointerID)
    , m_units(new SqlQueryModel_Units(this))
    , m_spinBox(new DoubleSpinBox_Nullable(this))
    , m_combo(new QComboBox(this))
{
    m_spinBox->setObjectName(QStringLiteral("spinBox_nullable"));
    m_combo->setFocusPolicy(Qt::NoFocus);
    m_combo->setFixedSize(20, m_combo->sizeHint().height());

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_spinBox);
    layout->addWidget(m_combo);
    setFocusProxy(m_spinBox);

    connect(m_spinBox, &DoubleSpinBox_Nullable::clicked, this, &ParameterEditor::clearClicked);
    connect(m_spinBox, &DoubleSpinBox_Nullable::clicked, this, [this] { m_valueEdited = true; });
    connect(m_spinBox->findChild<QLineEdit *>(), &QLineEdit::textEdited, this,
            [this] { m_valueEdited = true; });
    // The arrow keys and the wheel change the value without editing the text.
    connect(m_spinBox, &DoubleSpinBox_Nullable::stepped, this, [this] { m_valueEdited = true; });
    connect(m_spinBox, &DoubleSpinBox_Nullable::focusLeft, this, &ParameterEditor::fieldLostFocus);
    connect(m_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ParameterEditor::setSpinBoxSuffix);
    connect(m_combo, QOverload<int>::of(&QComboBox::activated), this, [this] { m_unitEdited = true; });

    loadUnits();
}

void ParameterEditor::loadUnits(const QVariant &extraUnitID)
{
    bool isNumber = false;
    const qlonglong pointer = m_pointerID.toLongLong(&isNumber);
    if (!isNumber) {
        // Without a parameter there is nothing to ask: only the empty entry.
        m_units->clear();
    } else if (extraUnitID.isNull()) {
        m_units->setQuery(
            QStringLiteral("SELECT DISTINCT [Units].[Name],[Units].[Indx],[Units].[Parent_ID],"
                           "[Units].[Factor],[Units_Pointers].[Pointer_ID],[Units_Pointers].[Unit_ID] "
                           "FROM [Units] LEFT JOIN [Units_Pointers] ON [Units_Pointers].[Unit_ID] = "
                           "[Units].[ID] WHERE [Units_Pointers].[Pointer_ID] = %1 "
                           "ORDER BY [Units].[Indx] ASC")
                .arg(pointer));
    } else {
        m_units->setQuery(QStringLiteral("SELECT DISTINCT [Units].[Name],[Units].[Indx],[Units].[Parent_ID],"
                                         "[Units].[Factor],%1,[Units].[ID] FROM [Units] "
                                         "WHERE [Units].[ID] IN (SELECT [Unit_ID] FROM [Units_Pointers] "
                                         "WHERE [Pointer_ID] = %1) OR [Units].[ID] = %2 "
                                         "ORDER BY [Units].[Indx] ASC")
                              .arg(pointer)
                              .arg(extraUnitID.toLongLong()));
    }
    const QSignalBlocker blocker(m_combo);
    m_combo->setModel(m_units);
    m_combo->setModelColumn(nameColumn);
    m_combo->setCurrentIndex(0);
    setSpinBoxSuffix(0);

    int widest = 0;
    const QFontMetrics metrics(m_combo->view()->font());
    for (int row = 0; row < m_combo->count(); ++row)
        widest = qMax(widest, metrics.horizontalAdvance(m_combo->itemText(row)));
    m_combo->view()->setMinimumWidth(widest + 10);
}

int ParameterEditor::rowOfUnit(const QVariant &unitID) const
{
    for (int row = 0; row < m_units->rowCount(); ++row) {
        const QVariant rowUnit = m_units->index(row, unitIdColumn).data();
        if (unitID.isNull() ? rowUnit.isNull()
                            : (!rowUnit.isNull() && rowUnit.toLongLong() == unitID.toLongLong()))
            return row;
    }
    return -1;
}

QVariant ParameterEditor::value() const
{
    if (m_spinBox->isNull())
        return QVariant();
    if (!m_valueEdited && !m_originalValue.isNull())
        return m_originalValue.toDouble();
    if (!m_spinBox->hasAcceptableText())
        return m_originalValue.isNull() ? QVariant() : QVariant(m_originalValue.toDouble());
    // The text itself, not the value the spin box last followed it with.
    return m_spinBox->valueFromText(m_spinBox->text());
}

QString ParameterEditor::refusal() const
{
    return m_valueEdited ? m_spinBox->refusal() : QString();
}

QVariant ParameterEditor::unitID() const
{
    const QVariant unit = m_units->index(m_combo->currentIndex(), unitIdColumn).data();
    return unit.isNull() ? QVariant() : unit;
}

void ParameterEditor::setValue(const QVariant &value)
{
    m_originalValue = value;
    if (value.isNull()) {
        m_spinBox->setNull();
    } else {
        m_spinBox->setValue(value.toDouble());
    }
    m_valueEdited = false;
}

void ParameterEditor::setUnitID(const QVariant &unitID)
{
    int row = rowOfUnit(unitID);
    if (row < 0 && !unitID.isNull()) {
        loadUnits(unitID);
        row = rowOfUnit(unitID);
    }
    if (row >= 0)
        m_combo->setCurrentIndex(row);
    if (m_spinBox->isNull())
        m_spinBox->setNull(); // the suffix of the unit must not fill the empty field
    m_unitEdited = false;
}

void ParameterEditor::fieldLostFocus(Qt::FocusReason reason)
{
    // The unit list took the focus for a moment; it gives it back.
    if (reason == Qt::PopupFocusReason)
        return;
    // The field is the focus proxy, so the focus leaves the editor from the
    // field, and the item view's delegate, which watches the editor itself,
    // would never hear of it: the value would stay uncommitted in an editor
    // left open. It hears of it now, and commits as for any item editor.
    QFocusEvent left(QEvent::FocusOut, reason);
    QCoreApplication::sendEvent(this, &left);
}

void ParameterEditor::setSpinBoxSuffix(int row)
{
    m_spinBox->setUnitSuffix(QStringLiteral(" ") + m_combo->itemText(row));
    m_spinBox->setFocus(Qt::OtherFocusReason);
}
