#pragma once

#include "gui/common/dialog_ex.h"
#include "records/api_data_device.h"

namespace Ui {
class DevMediaInfo;
}

// Adds a stream media server (type 64) or edits the name, address and port of one; a media server
// has no login. exec() gives 1 after a successful save.
class DevMediaInfo : public DialogEx
{
    Q_OBJECT

public:
    explicit DevMediaInfo(QWidget* parent = nullptr);
    ~DevMediaInfo() override;

    // With a record: edit mode, its values shown. Without: add mode, port 29000.
    void SetDevice(CDeviceBean* device);

    bool IsAdding() const { return m_bAdd; }
    const CDeviceBean& GetDevice() const { return m_oDevice; }

private Q_SLOTS:
    void on_oMediaAddOk_clicked();
    void on_oMediaAddCancel_clicked();

private:
    Ui::DevMediaInfo* m_ui;
    CDeviceBean m_oDevice;
    bool m_bAdd = true;
};
