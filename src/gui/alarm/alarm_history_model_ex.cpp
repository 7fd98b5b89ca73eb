#include "gui/alarm/alarm_history_model_ex.h"

#include "gui/alarm/alarm_row_text.h"
#include "gui/alarm/alarm_texts.h"
#include "gui/common/table_view_ex.h"
#include "records/api_data_alarm.h"

ALarmHistoryModelEx::ALarmHistoryModelEx(TableViewEx* view, QList<CAlarmBean>* rows, QObject* parent)
    : ModelEx(view, parent), m_pRows(rows)
{
    SetHeaderTexts(QStringList{QStringLiteral("\u221A"), tr("Alarm Time"), tr("Device Name"), tr("Alarm Type"),
                               tr("Alarm Level"), tr("Alarm Description"), tr("Alarm Status"), tr("Acknowledged By"),
                               tr("Acknowledged At"), tr("Remarks")});
    connect(this, &ModelEx::changePos, this, &ALarmHistoryModelEx::OnChangePos);
}

ALarmHistoryModelEx::~ALarmHistoryModelEx() = default;

int ALarmHistoryModelEx::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_pRows == nullptr ? 0 : m_pRows->size();
}

int ALarmHistoryModelEx::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ALarmHistoryModelEx::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return QVariant();
    }
    const CAlarmBean& alarm = m_pRows->at(index.row());
    if (role == Qt::CheckStateRole) {
        return index.column() == kCheckColumn
                   ? QVariant(m_oChecked.IsChecked(alarm.m_nAlarmId) ? Qt::Checked : Qt::Unchecked)
                   : QVariant();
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
                return AlarmRowText::Display(alarm, index.column(), "ALarmHistoryModelEx");
        }
    }
    if (role == Qt::ForegroundRole) {
        const QVariant colour = AlarmRowText::LevelColour(alarm, index.column(), kLevelColumn);
        if (colour.isValid()) {
            return colour;
        }
    }
    return ModelEx::data(index, role);
}

bool ALarmHistoryModelEx::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid()) {
        return false;
    }
    if (role == Qt::CheckStateRole && index.column() == kCheckColumn && index.row() < rowCount()) {
        const int id = m_pRows->at(index.row()).m_nAlarmId;
        if (value.toInt() == Qt::Unchecked) {
            m_oChecked.Uncheck(id);
            Q_EMIT dataChanged(index, index);
        } else if (value.toInt() == Qt::Checked) {
            m_oChecked.Check(id);
            Q_EMIT dataChanged(index, index);
        }
    }
    return true;
}

void ALarmHistoryModelEx::ToggleCheckAll()
{
    const TableViewEx* view = GetView();
    const bool filtered = view != nullptr && view->model() == this;
    QList<int> visible;
    for (int row = 0; row < rowCount(); ++row) {
        if (!filtered || !view->isRowHidden(row)) {
            visible.append(m_pRows->at(row).m_nAlarmId);
        }
    }
    m_oChecked.ToggleAll(visible);
    RefreshAll();
}

void ALarmHistoryModelEx::OnChangePos(int first, int second)
{
    const int rows = rowCount();
    if (first >= 0 && second >= 0 && first < rows && second < rows) {
        m_pRows->swapItemsAt(first, second);
    }
}
