#pragma once

#include "gui/common/model_ex.h"
#include "records/api_data_device.h"

#include <QList>

// The channel table's model: address, stream, allocated space and full-disk policy of each channel
// in the page's list (read in place). The address column sorts as IPv4 addresses.
class ChnModel : public ModelEx
{
    Q_OBJECT

public:
    enum Column { kAddressColumn = 0, kStreamColumn, kAllocatedColumn, kFullColumn, kColumnCount };

    ChnModel(TableViewEx* view, QList<CVyRChnBean>* channels, QObject* parent = nullptr);
    ~ChnModel() override;

    // "Stop" for policy 0, else "Overwrite".
    static QString FullPolicyText(int policy);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private Q_SLOTS:
    void OnChangePos(int first, int second);

private:
    QList<CVyRChnBean>* m_pChannels;
};
