/*
 * Shows a page of alarm history as a ten-column checkable table. Check state comes from the
 * id-keyed base rows, the shared alarm columns are rendered by AlarmRowText, and the
 * acknowledgement columns are read straight from each record.
 */
#include "gui/alarm/alarm_history_model_ex.h"

#include "gui/alarm/alarm_row_text.h"
#include "gui/alarm/alarm_texts.h"
#include "gui/common/table_view_ex.h"
#include "records/api_data_alarm.h"

// Rows are keyed by m_nAlarmId, so a check follows the alarm rather than its row position.
ALarmHistoryModelEx::ALarmHistoryModelEx(TableViewEx* view, QList<CAlarmBean>* rows, QObject* parent)
    : IdCheckModelEx(
          view, rows, [](const CAlarmBean& row) { return row.m_nAlarmId; }, CheckInput::kExactStates, parent)
{
    // The first header is a check-mark glyph for the check column; the order must match the Column
    // enum.
    SetHeaderTexts(QStringList{QStringLiteral("\u221A"), tr("Alarm Time"), tr("Device Name"), tr("Alarm Type"),
                               tr("Alarm Level"), tr("Alarm Description"), tr("Alarm Status"), tr("Acknowledged By"),
                               tr("Acknowledged At"), tr("Remarks")});
}

ALarmHistoryModelEx::~ALarmHistoryModelEx() = default;

int ALarmHistoryModelEx::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ALarmHistoryModelEx::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return QVariant();
    }
    const CAlarmBean& alarm = m_oRows.At(index.row());
    if (role == Qt::CheckStateRole) {
        // Check state is offered only in the check column; other columns give an empty value for
        // this role.
        return index.column() == kCheckColumn ? QVariant(m_oRows.CheckStateAt(index.row())) : QVariant();
    }
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
            case kStatusColumn:
                return AlarmStatusToText(alarm.m_nChecked);
            case kCheckUserColumn:
                return QString::fromStdString(alarm.m_strCheckUser);
            case kCheckTimeColumn:
                return QString::fromStdString(alarm.m_strCheckTime);
            case kRemarkColumn:
                return QString::fromStdString(alarm.m_strCheckDesc);
            default:
                // Columns 1 to 5 are numbered as AlarmRowText numbers them, so the column index is
                // passed unchanged.
                return AlarmRowText::Display(alarm, index.column(), "ALarmHistoryModelEx");
        }
    }
    if (role == Qt::ForegroundRole) {
        // Whether a cell is coloured is left to LevelColour; anything it declines falls through to
        // the base model.
        const QVariant colour = AlarmRowText::LevelColour(alarm, index.column(), kLevelColumn);
        if (colour.isValid()) {
            return colour;
        }
    }
    return ModelEx::data(index, role);
}
