#pragma once

#include "records/api_data_device.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <list>

class DiskModel;
class QModelIndex;

namespace Ui {
class DevStoreConfigDiskWidget;
}

// The "Disk" page of the storage device configuration: each disk with the bar of its unavailable,
// allocated, pre-allocated and available space. The operator pre-allocates by dragging in a bar or
// typing into the editor that floats over the chosen row, applies every disk's pre-allocation with
// one button and deletes a disk's allocation with the editor's button.
class DevStoreConfigDiskWidget : public QWidget
{
    Q_OBJECT

public:
    // The editor sits this far below the row's top, in the page.
    static constexpr int kEditorOffset = 42;

    // How the disks are read: the service's DevGetDiskConfig unless a test answers for the device.
    using DiskReader = std::function<int(int deviceId, std::list<CDiskBean>& disks)>;

    explicit DevStoreConfigDiskWidget(QWidget* parent = nullptr);
    ~DevStoreConfigDiskWidget() override;

    // An empty reader brings the service's back.
    void SetDiskReader(DiskReader reader) { m_fnRead = std::move(reader); }

    void SetDevice(int deviceId, int admin);
    void LoadDisks();
    void PlaceEditor();

    int GetDeviceId() const { return m_nDevId; }
    const QList<CDiskBean>& GetDisks() const { return m_oDisks; }
    const QList<int>& GetPending() const { return m_oPending; }
    int GetSelectedRow() const { return m_nSelectedRow; }

public Q_SLOTS:
    void OnClickDiskView(const QModelIndex& index);
    void OnDataChanged(const QModelIndex& index);
    void OnScrollChanged(int value);
    void on_lineEditRoom_editingFinished();
    void on_oDevStoDiskBtn_clicked();
    void on_pushButtonClear_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool SelectedInList() const;
    void ShowSelectedAmount();

    Ui::DevStoreConfigDiskWidget* m_ui;
    int m_nDevId = -1;
    QList<CDiskBean> m_oDisks;
    QList<int> m_oPending;
    int m_nSelectedRow = -1;
    DiskModel* m_pModel = nullptr;
    DiskReader m_fnRead;
};
