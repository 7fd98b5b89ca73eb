#pragma once

#include "gui/common/model_ex.h"

#include <QList>

class CDevStatusBean;

// The device status table's model: six columns over the status window's shown rows, which it
// reads and never changes. Its own roles carry what the delegate paints besides the texts.
class EncodeDevStatusModelEx : public ModelEx
{
    Q_OBJECT

public:
    static constexpr int kColumns = 6;
    static constexpr int kNameColumn = 0;
    static constexpr int kKindColumn = 1;
    static constexpr int kAddressColumn = 2;
    static constexpr int kOnlineColumn = 3;
    static constexpr int kRecordingColumn = 4;
    static constexpr int kDiskColumn = 5;
    // Column 0: 0 no channels, 1 folded, 2 unfolded.
    static constexpr int kFoldRole = Qt::UserRole;
    // Whether the row shows a device (else a channel).
    static constexpr int kDeviceRowRole = 255;

    EncodeDevStatusModelEx(TableViewEx* view, const QList<CDevStatusBean>* rows, QObject* parent = nullptr);
    ~EncodeDevStatusModelEx() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Rows are the window's: nothing is changed here.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    QVariant DisplayText(const QModelIndex& cell, const CDevStatusBean& row) const;
    int CurrentRow() const;

    const QList<CDevStatusBean>* m_pRows;
};
