#pragma once

#include "gui/common/dialog_ex.h"

class CDeviceBean;
class GroupPanel;

namespace Ui {
class DevMediaConfig;
}

// Chooses the cameras a stream media server serves: every camera of every group in a checkable tree,
// those the service assigns to the server checked; OK hands the checked cameras to the service as the
// server's new list and closes only when it takes them.
class DevMediaConfig : public DialogEx
{
    Q_OBJECT

public:
    DevMediaConfig(int mediaServerId, QWidget* parent = nullptr);
    ~DevMediaConfig() override;

    GroupPanel* GetPanel() const;
    int GetServerId() const { return m_nServerId; }

private Q_SLOTS:
    void on_btnOk_clicked();
    void on_btnCancel_clicked();

private:
    void LoadCameras();

    Ui::DevMediaConfig* m_ui;
    int m_nServerId;
};

// The tree's camera filter: every camera.
bool DevMediaConfigCamFilter(int groupId, const CDeviceBean* device);
