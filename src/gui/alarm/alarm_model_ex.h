#pragma once

#include "gui/common/model_ex.h"

#include <QList>

class CAlarmBean;
class QNoFocusDelegate;
class TableViewEx;

// A five-column table over a list of alarm records that belongs to the caller (time, device, type,
// level, an empty description column); Critical and Major levels in red. It installs its own
// delegate on the view and owns it. Nothing of the program shows it yet.
class AlarmModelEx : public ModelEx
{
    Q_OBJECT

public:
    enum Column { kTimeColumn = 0, kSourceColumn, kTypeColumn, kLevelColumn, kDescColumn, kColumnCount };

    AlarmModelEx(TableViewEx* view, QList<CAlarmBean>* rows, QObject* parent = nullptr);
    ~AlarmModelEx() override;

    QNoFocusDelegate* GetDelegate() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Reports success for a valid index; stores nothing.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    QList<CAlarmBean>* m_pRows;
    QNoFocusDelegate* m_pDelegate;
};
