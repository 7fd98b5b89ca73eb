#pragma once

#include "gui/common/dialog_ex.h"

class CDeviceBean;
class CShareDevInfo;

namespace Ui {
class DevCloudShareInfo;
}

// The modal dialog that shares one device of the cloud account with another cloud user: the user,
// one of the rights entries the device offers, the end of the share (never beyond the last instant
// the request's 32-bit end holds) and a description. It accepts only after the service shared the
// device; a failure's text is shown and the entries stay.
class DevCloudShareInfo : public DialogEx
{
    Q_OBJECT

public:
    explicit DevCloudShareInfo(QWidget* parent = nullptr);
    ~DevCloudShareInfo() override;

    // Once before exec(); null changes nothing.
    void SetDevice(const CDeviceBean* device);
    int GetDeviceId() const { return m_nDevId; }
    // The request as the entries stand.
    CShareDevInfo Record() const;

private Q_SLOTS:
    void on_btnOk_clicked();
    void on_btnCancel_clicked();

private:
    Ui::DevCloudShareInfo* m_ui;
    int m_nDevId = -1;
};
