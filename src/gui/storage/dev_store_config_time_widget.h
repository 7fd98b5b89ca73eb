#pragma once

#include <QWidget>

namespace Ui {
class DevStoreConfigTimeWidget;
}

// The "Time" page of the storage device configuration: time synchronisation by NTP on or off and
// the time server. A device that does not give its setting leaves the page disabled.
class DevStoreConfigTimeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DevStoreConfigTimeWidget(QWidget* parent = nullptr);
    ~DevStoreConfigTimeWidget() override;

    void SetDevice(int deviceId, int admin);
    int GetDeviceId() const { return m_nDevId; }

private Q_SLOTS:
    void on_oDevStoConNtpCheck_clicked();
    void on_oDevStoConNtpBtn_clicked();

private:
    void ApplyCheckRule();

    Ui::DevStoreConfigTimeWidget* m_ui;
    int m_nDevId = -1;
};
