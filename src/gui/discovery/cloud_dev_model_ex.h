#pragma once

#include "gui/common/id_check_rows.h"
#include "gui/common/model_ex.h"

#include <QHash>
#include <QList>

class CDeviceBean;
class TableViewEx;

// The own-devices table of the cloud account: cloud name, local name, model, configuration, address
// and status of the tab's device records (read in place; the tab owns them and their local names).
// Checks are kept by device id: each id once, and a reload drops the ids it no longer lists.
class CloudDevModelEx : public ModelEx
{
    Q_OBJECT

public:
    enum Column {
        kCheckColumn = 0,
        kCloudNameColumn,
        kLocalNameColumn,
        kModelColumn,
        kConfigColumn,
        kAddressColumn,
        kStatusColumn,
        kColumnCount
    };

    // aliases: the local name of each listed device id, read by the tab once per reload.
    CloudDevModelEx(TableViewEx* view, QList<CDeviceBean>* devices, const QHash<int, QString>* aliases,
                    QObject* parent = nullptr);
    ~CloudDevModelEx() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The check column's header: unchecks all when every row the view shows is checked, otherwise
    // checks exactly the shown rows; then refreshes.
    void ToggleCheckAll();
    // After the tab replaced its records: ids no longer listed lose their checks, then the model
    // is reset with its filter and sort applied again.
    int RefreshList();

    IdCheckList<int>& Checked() { return m_oRows.Checked(); }
    const IdCheckList<int>& Checked() const { return m_oRows.Checked(); }

public Q_SLOTS:
    void OnChangePos(int first, int second);

private:
    IdCheckRows<CDeviceBean> m_oRows;
    const QHash<int, QString>* m_pAliases;
};
