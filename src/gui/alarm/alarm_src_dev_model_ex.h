#pragma once

#include "gui/alarm/alarm_view_values.h"
#include "gui/common/model_ex.h"

#include <QList>

// The alarm video window's alarm sources: time, source, type and how many alarms were merged. Its
// own copy of the rows, which the window assigns before each refresh; rows show in list order.
class AlarmSrcDevModelEx : public ModelEx
{
    Q_OBJECT

public:
    explicit AlarmSrcDevModelEx(TableViewEx* view, QObject* parent = nullptr);
    ~AlarmSrcDevModelEx() override;

    void SetRows(const QList<AlarmSrcDevRow>& rows) { m_oRows = rows; }
    const QList<AlarmSrcDevRow>& GetRows() const { return m_oRows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    QList<AlarmSrcDevRow> m_oRows;
};
