/*
 * Helpers for the group tab tests. Setup clears UrlRecorder and registers m_frame to collect
 * pop-ups, and teardown clears the simulator's injected faults. The group and device helpers wrap
 * service calls and return -1 on failure. The dialog helpers return callbacks that act on a window
 * once it opens.
 */
#include "group_test_env.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/vy_edit.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"

#include "vodrel_sim.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <list>

void GroupTabTest::SetUp()
{
    GuiTest::SetUp();
    if (HasFatalFailure()) {
        return;
    }
    UrlRecorder::Clear();
    RegisterPopInfo(&m_frame);
}

void GroupTabTest::TearDown()
{
    // Injected simulator faults are cleared so they do not carry into the next test.
    VSIM_ClearFaults();
    GuiTest::TearDown();
}

int GroupTabTest::AddGroup(const std::string& name)
{
    CGroupBean group;
    // Both ids are -1 for a new group. The id left in the record is returned on success, and -1
    // otherwise.
    group.m_nGroupId = -1;
    group.m_nDevId = -1;
    group.m_strName = name;
    return Service()->GroupAddElement(group) == 0 ? group.m_nGroupId : -1;
}

int GroupTabTest::AddDevice(const std::string& name, const std::string& address, int type, bool waitOnline)
{
    CDeviceBean device = SimDevice(name, address, type);
    if (Service()->DevAddElement(device, -1) != 0) {
        return -1;
    }
    if (waitOnline) {
        // Online comes before the login has read the device's code and listed its channels.
        if (!DeviceOnline(device.m_nDevId)) {
            return -1;
        }
        // Waits for the device's login to settle. A fatal failure in that wait turns into a return
        // of -1.
        SettleLogins({device.m_nDevId});
        if (HasFatalFailure()) {
            return -1;
        }
    }
    return device.m_nDevId;
}

int GroupTabTest::ImportDevice(int groupId, int deviceId)
{
    CDeviceBean device;
    if (Service()->DevGetElement(deviceId, device) != 0) {
        // Returns 8 when the device cannot be read. Otherwise it returns the service's code for
        // the import.
        return 8;
    }
    CCameraInfo camera;
    // The camera to import is described by the device's code and name.
    camera.m_strCode = device.m_strDevCode;
    camera.m_strName = device.m_strName;
    std::list<CCameraInfo> cameras{camera};
    return Service()->GroupImportCamera(groupId, cameras);
}

QStringList GroupTabTest::MemberNames(int groupId) const
{
    QStringList names;
    CGroupBean group;
    if (Service()->GroupGetElement(groupId, group) == 0) {
        for (const CCameraBean& camera : group.m_oCameraList) {
            names << QString::fromStdString(camera.m_strName);
        }
    }
    return names;
}

bool GroupTabTest::HasGroup(int groupId) const
{
    CGroupBean group;
    return Service()->GroupGetElement(groupId, group) == 0;
}

QString GroupTabTest::ErrText(int code)
{
    return TxtErrCode::GetInstance()->GetText(code);
}

void GroupTabTest::ClickCaption(QWidget* window, const QString& caption)
{
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        // Only a visible button with the caption counts, so a hidden one with the same text is
        // passed over. The first match is clicked.
        if (button->text() == caption && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button " << caption.toStdString();
}

std::function<void(QWidget*)> GroupTabTest::TypeName(const QString& name)
{
    // The returned callback clears the oGroupInfoAddEdit field and types the name. It then
    // confirms with oOkBtn or, when there is none, with the last btnPublic button captioned Add or
    // OK. A failed ASSERT returns only from the callback.
    return [name](QWidget* dialog) {
        auto* field = dialog->findChild<VyEdit*>(QStringLiteral("oGroupInfoAddEdit"));
        ASSERT_NE(field, nullptr);
        field->clear();
        QTest::keyClicks(field, name);
        QPushButton* confirm = dialog->findChild<QPushButton*>(QStringLiteral("oOkBtn"));
        if (confirm == nullptr) {
            for (QPushButton* button : dialog->findChildren<QPushButton*>(QStringLiteral("btnPublic"))) {
                if (button->text() == QStringLiteral("Add") || button->text() == QStringLiteral("OK")) {
                    confirm = button;
                }
            }
        }
        ASSERT_NE(confirm, nullptr);
        QTest::mouseClick(confirm, Qt::LeftButton);
    };
}

bool GroupTabTest::OpensNoDialog(const std::function<void()>& call)
{
    // True when the call opens no modal window.
    return !OpensModal(call);
}

std::function<void(QWidget*)> GroupTabTest::Answer(bool yes)
{
    // Answers a message box by clicking its visible Yes or No button.
    return [yes](QWidget* box) { ClickCaption(box, yes ? QStringLiteral("Yes") : QStringLiteral("No")); };
}
