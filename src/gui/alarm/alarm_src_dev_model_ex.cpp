/*
 * Presents the rows that the alarm video window assigns as four columns without check boxes, in
 * list order, because sorting does nothing.
 */
#include "gui/alarm/alarm_src_dev_model_ex.h"

#include "gui/alarm/alarm_texts.h"
#include "gui/common/txt_rc.h"

#include <QColor>

AlarmSrcDevModelEx::AlarmSrcDevModelEx(TableViewEx* view, QObject* parent) : ModelEx(view, parent)
{
    SetCheckable(false);
    SetHeaderTexts({tr("Alarm Time"), tr("Alarm Source"), tr("Alarm Type"), tr("Count")});
}

AlarmSrcDevModelEx::~AlarmSrcDevModelEx() = default;

int AlarmSrcDevModelEx::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_oRows.size();
}

int AlarmSrcDevModelEx::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant AlarmSrcDevModelEx::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_oRows.size()) {
        return QVariant();
    }
    if (role == Qt::ForegroundRole) {
        // Every valid cell, in every column, gets the same fixed foreground colour before any
        // other role is looked at.
        return QColor(45, 45, 45);
    }
    // The source and type columns are narrow and elide their texts: the tool tip gives them whole.
    if (role == Qt::ToolTipRole && (index.column() == 1 || index.column() == 2)) {
        // The tool tip is built from this model's own display text for the cell, so it always
        // matches what is shown.
        return TxtRc::PlainToolTip(data(index, Qt::DisplayRole).toString());
    }
    if (role != Qt::DisplayRole) {
        return ModelEx::data(index, role);
    }
    const AlarmSrcDevRow& row = m_oRows[index.row()];
    switch (index.column()) {
        case 0:
            return QString::fromUtf8(row.alarm.m_strTime.c_str());
        case 1:
            return QString::fromUtf8(row.alarm.m_strSource.c_str());
        case 2:
            return AlarmTypeToText(row.alarm.m_nAlarmType);
        case 3:
            // The merged count is returned as a plain number, not as text.
            return row.count;
        default:
            return QVariant();
    }
}

void AlarmSrcDevModelEx::sort(int /*column*/, Qt::SortOrder /*order*/)
{
    // Rows stay in arrival order.
}
