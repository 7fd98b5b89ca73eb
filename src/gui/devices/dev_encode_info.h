#pragma once

#include "gui/common/wait_task_dialog.h"

#include <memory>

class CDeviceBean;
class QKeyEvent;
class TaskThread;

namespace Ui {
class DevEncodeInfo;
}

// The modal dialog that adds encoding devices by address: one device by name and address or domain
// ("IP/Domain"), or one device per address of a segment ("IP Segment", named after its address),
// into no chosen group ("Add") or a group chosen first ("Add to Group..."). The limit of encoding
// devices is read afresh for every add. A single add runs at once and closes the dialog; a segment
// runs in a DevAddThread under the dialog's waiting overlay. The login used is kept as the next
// dialog's default (DevLoginStore). The keypad Enter key adds; Return and Escape do nothing.
class DevEncodeInfo : public WaitTaskDialog
{
    Q_OBJECT

public:
    static constexpr int kDefaultPort = 80;

    explicit DevEncodeInfo(QWidget* parent = nullptr);
    ~DevEncodeInfo() override;

    bool IsSingleMode() const { return m_bSingle; }

public Q_SLOTS:
    void on_oCancelBtn_clicked();
    void OnAddToDefault();
    void OnAddToGroup();
    void on_oSingle_clicked();
    void on_oMultiple_clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void OnTaskComplete(int result, TaskThread* task) override;

private:
    void LoadUserInfo();
    // Posts the first broken rule (kind 1).
    bool CheckInput();
    void AddDevices(int groupId);
    void AddDevice(CDeviceBean& device, int groupId);
    void SaveUserInfo();
    // Add with the group, keep the login, and close after a single add.
    void AddAndSave(int groupId);

    std::unique_ptr<Ui::DevEncodeInfo> m_ui;
    bool m_bSingle = true;
};
