/*
 * Shows a caller-owned list of alarms in five columns, with text from AlarmRowText and colour by
 * level. The model parents a no-focus delegate to itself and installs it on the view when one is
 * given.
 */
#include "gui/alarm/alarm_model_ex.h"

#include "gui/alarm/alarm_row_text.h"
#include "gui/common/q_no_focus_delegate.h"
#include "gui/common/table_view_ex.h"
#include "records/api_data_alarm.h"

AlarmModelEx::AlarmModelEx(TableViewEx* view, QList<CAlarmBean>* rows, QObject* parent)
    : ModelEx(view, parent), m_pRows(rows), m_pDelegate(new QNoFocusDelegate())
{
    // The model owns its delegate, so the view never paints with a freed one while the model lives.
    m_pDelegate->setParent(this);
    // With a null view the delegate is still created and owned, just not installed.
    if (view != nullptr) {
        view->setItemDelegate(m_pDelegate);
    }
    SetHeaderTexts(
        QStringList{tr("Alarm Time"), tr("Device Name"), tr("Alarm Type"), tr("Alarm Level"), tr("Alarm Description")});
}

AlarmModelEx::~AlarmModelEx() = default;

QNoFocusDelegate* AlarmModelEx::GetDelegate() const
{
    return m_pDelegate;
}

int AlarmModelEx::rowCount(const QModelIndex& /*parent*/) const
{
    // A null list gives an empty table; rows are read from the caller's list on each call.
    return m_pRows == nullptr ? 0 : m_pRows->size();
}

int AlarmModelEx::columnCount(const QModelIndex& /*parent*/) const
{
    return kColumnCount;
}

QVariant AlarmModelEx::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return QVariant();
    }
    const CAlarmBean& alarm = m_pRows->at(index.row());
    if (role == Qt::DisplayRole) {
        // Columns 0 to 3 are the shared columns 1 to 4; the description stays empty.
        return index.column() < kDescColumn ? AlarmRowText::Display(alarm, index.column() + 1, "AlarmModelEx")
                                            : QVariant();
    }
    if (role == Qt::ForegroundRole) {
        // The colour check uses this model's own level column, 3, while the display text uses
        // AlarmRowText's shifted column numbers.
        const QVariant colour = AlarmRowText::LevelColour(alarm, index.column(), kLevelColumn);
        if (colour.isValid()) {
            return colour;
        }
    }
    return ModelEx::data(index, role);
}

bool AlarmModelEx::setData(const QModelIndex& index, const QVariant& /*value*/, int /*role*/)
{
    return index.isValid();
}
