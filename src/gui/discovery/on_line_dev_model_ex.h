#pragma once

#include "gui/common/model_ex.h"
#include "gui/discovery/on_line_dev_info.h"

#include <QList>

class TableViewEx;

// The discovery panel's table over its shown rows (read in place; the panel owns them): check box,
// address, model, configuration, serial number, version and whether the service holds the device
// already. The check lives in the row, so it moves with the row when the table is sorted.
class OnLineDevModelEx : public ModelEx
{
    Q_OBJECT

public:
    enum Column {
        kCheckColumn = 0,
        kAddressColumn,
        kModelColumn,
        kConfigColumn,
        kSerialColumn,
        kVersionColumn,
        kAddedColumn,
        kColumnCount
    };

    OnLineDevModelEx(TableViewEx* view, QList<OnLineDevInfo>* rows, QObject* parent = nullptr);
    ~OnLineDevModelEx() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The check column's header: see DevSearchLists::ToggleCheckAll; then refreshes.
    void ToggleCheckAll();
    // What Add takes: the devices of the checked rows the view shows, in table order. A row the
    // filter hides keeps its check, but is not taken.
    QList<CDiscoveryBean> CheckedShown() const;

public Q_SLOTS:
    void OnChangePos(int first, int second);

private:
    QList<OnLineDevInfo>* m_pRows;
};
