#pragma once

#include <QWidget>

namespace Ui {
class DevStoreConfigUserWidget;
}

// The "User" page of the storage device configuration: a new password for the device's "admin"
// (administrators only) or "operator" account. The password goes to the device as typed; the page
// neither keeps nor shows it anywhere else.
class DevStoreConfigUserWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DevStoreConfigUserWidget(QWidget* parent = nullptr);
    ~DevStoreConfigUserWidget() override;

    // Offers "admin" and "operator" with admin 1, otherwise "operator" only.
    void SetDevice(int deviceId, int admin);
    int GetDeviceId() const { return m_nDevId; }

private Q_SLOTS:
    void on_oDevStoConUserBtn_clicked();

private:
    Ui::DevStoreConfigUserWidget* m_ui;
    int m_nDevId = -1;
};
