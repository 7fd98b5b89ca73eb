#pragma once

#include "gui/common/dialog_ex.h"
#include "records/api_data_device.h"

namespace Ui {
class DevStoreEdit;
}

// Adds a storage device (type 16) or edits the name, address, port and login of one. The login of
// the last successful save is offered for the next device ("DevStoreInfo" of the login store, the
// password scrambled). exec() gives 1 after a successful save.
class DevStoreEdit : public DialogEx
{
    Q_OBJECT

public:
    explicit DevStoreEdit(QWidget* parent = nullptr);
    ~DevStoreEdit() override;

    // With a device: edit mode, its values shown. Without: add mode, port 28000, the remembered login.
    void SetDevice(const CDeviceBean* device);
    void LoadDefaultLogin();
    void SaveDefaultLogin();

    bool IsAdding() const { return m_bAdd; }
    const CDeviceBean& GetDevice() const { return m_oDevice; }

private Q_SLOTS:
    void on_oOkBtn_clicked();
    void on_oCancelBtn_clicked();

private:
    Ui::DevStoreEdit* m_ui;
    CDeviceBean m_oDevice;
    bool m_bAdd = true;
};
