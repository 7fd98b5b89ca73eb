#pragma once

#include <QWidget>

namespace Ui {
class DevStoreConfigPortWidget;
}

// The "Port" page of the storage device configuration: the device's service, download and VOD
// ports, each 1025 to 65535.
class DevStoreConfigPortWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DevStoreConfigPortWidget(QWidget* parent = nullptr);
    ~DevStoreConfigPortWidget() override;

    void SetDevice(int deviceId, int admin);
    int GetDeviceId() const { return m_nDevId; }
    int GetServicePort() const { return m_nServicePort; }
    int GetDownloadPort() const { return m_nDownloadPort; }
    int GetVodPort() const { return m_nVodPort; }

private Q_SLOTS:
    void on_oDevStoConPortBtn_clicked();

private:
    Ui::DevStoreConfigPortWidget* m_ui;
    int m_nDevId = -1;
    int m_nServicePort = 0;
    int m_nVodPort = 0;
    int m_nDownloadPort = 0;
};
