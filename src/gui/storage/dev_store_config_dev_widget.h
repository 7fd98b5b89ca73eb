#pragma once

#include <QWidget>

namespace Ui {
class DevStoreConfigDevWidget;
}

// The "Device Info" page of the storage device configuration: the product's recorder type, the
// device's number of recording channels and the restart of its storage service (administrators only).
class DevStoreConfigDevWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DevStoreConfigDevWidget(QWidget* parent = nullptr);
    ~DevStoreConfigDevWidget() override;

    // Loads the page for the device; only admin 1 enables it.
    void SetDevice(int deviceId, int admin);
    int GetDeviceId() const { return m_nDevId; }

private Q_SLOTS:
    void on_btnRestart_clicked();

private:
    Ui::DevStoreConfigDevWidget* m_ui;
    int m_nDevId = -1;
};
