#pragma once

#include "gui/common/id_check_rows.h"
#include "gui/common/model_ex.h"

#include <QList>

class CAlarmBean;
class TableViewEx;

// One page of the stored alarm history, read in place from the owner's list (which must outlive the
// model): the columns of the latest alarms without the preview, then status, acknowledging user and
// time, and the remark. Checks are kept by alarm id and survive reading another page.
class ALarmHistoryModelEx : public ModelEx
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

    IdCheckList<int>& Checked() { return m_oRows.Checked(); }
    const IdCheckList<int>& Checked() const { return m_oRows.Checked(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void ToggleCheckAll();

public Q_SLOTS:
    void OnChangePos(int first, int second);

private:
    IdCheckRows<CAlarmBean> m_oRows;
};
