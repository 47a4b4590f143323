/*
 * Tracks which combo holds each nonzero entry in one map: changeItemState() rewrites a combo's
 * hold, and isTakenByOther() reads it.
 */
#include "exchange/combomanager.h"

ComboManager::ComboManager(QObject *parent) : QObject(parent)
{}

bool ComboManager::isTakenByOther(int entry, const ComboBox_Unique *combo) const
{
    if (entry <= 0)
        return false;
    const auto holder = m_taken.constFind(entry);
    return holder != m_taken.constEnd() && holder.value() != combo;
}

void ComboManager::changeItemState(ComboBox_Unique *combo, int entry)
{
    for (auto it = m_taken.begin(); it != m_taken.end();) {
        if (it.value() == combo)
            it = m_taken.erase(it);
        else
            ++it;
    }
    // If another combo held this entry, insert replaces it, so the entry now belongs to this
    // combo.
    if (entry > 0)
        m_taken.insert(entry, combo);
}
