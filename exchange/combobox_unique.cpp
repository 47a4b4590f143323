/*
 * Keeps the manager it was given; a QPointer makes manager() return null once that manager is
 * deleted.
 */
#include "exchange/combobox_unique.h"

#include "exchange/combomanager.h"

ComboBox_Unique::ComboBox_Unique(ComboManager *manager, QWidget *parent)
    : QComboBox(parent), m_manager(manager)
{}

ComboManager *ComboBox_Unique::manager() const
{
    return m_manager;
}
