#pragma once

#include "gui/common/dialog_ex.h"
#include "records/api_data_device.h"

namespace Ui {
class DevDecoderInfo;
}

// "Device Info": adds a decoder by hand or edits one (name, address, port, username, password).
// The login that last led to success is offered again (the decoder login of the store of login
// defaults, shared with the discovery form's decoder mode); it is saved after each successful add
// or edit. Add and edit need right 602 when they run.
class DevDecoderInfo : public DialogEx
{
    Q_OBJECT

public:
    static constexpr int kRightDecoders = 602;

    explicit DevDecoderInfo(QWidget* parent = nullptr);
    ~DevDecoderInfo() override;

    // Null: add mode (port 80, "Add"); a record: edit mode of that decoder ("OK").
    void SetDevice(const CDeviceBean* device);
    bool IsAddMode() const { return m_bAddMode; }

    void LoadUserInfo();
    void SaveUserInfo();

public Q_SLOTS:
    void on_addBtn_clicked();
    void on_CancleBtn_clicked();

private:
    Ui::DevDecoderInfo* m_ui;
    CDeviceBean m_oDevice;
    bool m_bAddMode = true;
};
