#pragma once

#include "gui/common/id_check_rows.h"
#include "gui/common/model_ex.h"
#include "records/api_data_alarm.h"

#include <QList>

class TableViewEx;

// One page of the stored alarm history, read in place from the owner's list (which must outlive the
// model): the columns of the latest alarms without the preview, then status, acknowledging user and
// time, and the remark. Checks are kept by alarm id and survive reading another page.
class ALarmHistoryModelEx : public IdCheckModelEx<CAlarmBean>
{
    Q_OBJECT

public:
    enum Column {
        kCheckColumn = 0,
        kTimeColumn,
        kSourceColumn,
        kTypeColumn,
        kLevelColumn,
        kDescColumn,
        kStatusColumn,
        kCheckUserColumn,
        kCheckTimeColumn,
        kRemarkColumn,
        kColumnCount
    };

    ALarmHistoryModelEx(TableViewEx* view, QList<CAlarmBean>* rows, QObject* parent = nullptr);
    ~ALarmHistoryModelEx() override;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
