#pragma once

#include "records/api_data_device.h"

#include <QList>
#include <QWidget>

#include <cstdint>

class ChnModel;
class QModelIndex;
class QPushButton;

namespace Ui {
class DevStoreConfigChaWidget;
}

// The "Channel" page of the storage device configuration: the channels recording onto the device with
// their stream, space and full-disk policy, the device's total and free space as a line and a bar of
// the used share. A channel is taken off with the Delete button beside its row (its space returns to
// the free space at once); Apply sends the resulting list.
class DevStoreConfigChaWidget : public QWidget
{
    Q_OBJECT

public:
    // The Delete button sits this far right of the last column's start and below the row's top.
    static constexpr int kDeleteOffsetX = 100;
    static constexpr int kDeleteOffsetY = 28;

    explicit DevStoreConfigChaWidget(QWidget* parent = nullptr);
    ~DevStoreConfigChaWidget() override;

    void SetDevice(int deviceId, int admin);
    void LoadChannels();
    void UpdateStoreInfo();
    void PlaceDeleteButton();

    int GetDeviceId() const { return m_nDevId; }
    const QList<CVyRChnBean>& GetChannels() const { return m_oChannels; }
    std::uint32_t GetTotal() const { return m_nTotal; }
    std::uint32_t GetFree() const { return m_nFree; }
    int GetSelectedRow() const { return m_nSelectedRow; }
    QPushButton* GetDeleteButton() const { return m_pDeleteBtn; }
    ChnModel* GetModel() const { return m_pModel; }

public Q_SLOTS:
    void mouseEnterView(const QModelIndex& index);
    void OnClickChnView(const QModelIndex& index);
    void OnScrollChanged(int value);
    void OnDeleteClicked();
    void on_oDevStoDiskUseBtn_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Ui::DevStoreConfigChaWidget* m_ui;
    int m_nDevId = -1;
    std::uint32_t m_nTotal = 0;
    std::uint32_t m_nFree = 0;
    QList<CVyRChnBean> m_oChannels;
    int m_nSelectedRow = -1;
    ChnModel* m_pModel = nullptr;
    QPushButton* m_pDeleteBtn = nullptr;
};
