#pragma once

#include <QMap>
#include <QObject>

class ComboBox_Unique;

// Keeps the field columns of an import unique: remembers which combo holds
// which entry, so that an entry chosen above one column is offered nowhere
// else. The empty entry 0 is never held.
class ComboManager : public QObject
{
    Q_OBJECT

public:
    explicit ComboManager(QObject *parent = nullptr);

    // True when entry is held by a combo other than combo.
    bool isTakenByOther(int entry, const ComboBox_Unique *combo) const;

public slots:
    // The combo now holds entry (0: none); whatever it held before is free again.
    void changeItemState(ComboBox_Unique *combo, int entry);

private:
    QMap<int, ComboBox_Unique *> m_taken;
};
