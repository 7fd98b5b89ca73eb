/*
 * Prepares the keyboard tests: SetUp loads a simulated recorder and decoder and registers the
 * pop-up with m_frame, AddCameras and AddDecoder add those devices through the service and wait
 * until they are online, and Texts, ClearMessages and ClickButton read, drain and drive the UI.
 * AddCameras logs in itself, but AddDecoder does not, so each test logs in first, either directly
 * or through AddCameras. Texts turns pop-up messages into "kind:text" strings so a test can
 * compare a whole sequence at once.
 */
#include "keyboard_test_env.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "mc/device/mc_device.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "util/api_util.h"

#include "vodrel_sim.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <list>

namespace {

// Two simulated devices: kbnvr at kRecorderAddress, whose channel entries list one, two and no
// streams, and kbdec at kDecoderAddress; each has one admin user.
const char kKeyboardSimulation[] = R"({
  "devices": [
    {"key": "kbnvr", "address": "127.0.50.1", "port": 8000, "kind": 101, "class": "NVR",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "name": "One", "streams": [{"w": 176, "h": 144, "fps": 10}]},
                  {"number": 2, "name": "Two", "streams": [{"w": 176, "h": 144, "fps": 10},
                                                           {"w": 176, "h": 144, "fps": 5}]},
                  {"number": 3, "name": "Three"}]},
    {"key": "kbdec", "address": "127.0.50.2", "port": 8000, "kind": 101, "class": "DC",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]}
  ]
})";

}  // namespace

void KeyboardTest::SetUp()
{
    // The base setup runs first. ASSERT_EQ returns from SetUp when loading fails, with the text
    // the loader wrote into error.
    GuiTest::SetUp();
    // Zero-initialised so it is a terminated C string even if the loader writes nothing.
    char error[256] = {};
    ASSERT_EQ(VSIM_LoadConfigText(kKeyboardSimulation, error, sizeof(error)), 1) << error;
    // m_frame is a fixture member, so this registration lasts for the whole test.
    RegisterPopInfo(&m_frame);
}

void KeyboardTest::AddCameras(const std::string& groupName, const std::vector<std::string>& names,
                              std::vector<unsigned long long>* cameraIds, int* groupId)
{
    ASSERT_EQ(LoginAdmin(), 0);
    CDeviceBean recorder = SimDevice("kbnvr", kRecorderAddress);
    ASSERT_EQ(Service()->DevAddElement(recorder, -1), 0);
    ASSERT_TRUE(DeviceOnline(recorder.m_nDevId));
    CGroupBean group;
    group.m_nDevId = -1;
    group.m_strName = groupName;
    ASSERT_EQ(Service()->GroupAddElement(group), 0);
    *groupId = group.m_nGroupId;
    std::list<CCameraInfo> cameras;
    for (std::size_t i = 0; i < names.size(); ++i) {
        CCameraInfo channel;
        // Channel numbers are 1-based: names[0] becomes recorder channel 1, names[1] channel 2.
        channel.m_strCode = CDevice::MakeCamCode(recorder.m_nDevId, std::to_string(i + 1));
        channel.m_strName = names[i];
        channel.m_nOnline = 1;
        cameras.push_back(channel);
    }
    ASSERT_EQ(Service()->GroupImportCamera(group.m_nGroupId, cameras), 0);
    std::list<int> ids;
    // Every camera device record is fetched and then matched by code, which gives each imported
    // camera its device id.
    ASSERT_EQ(Service()->DevGetCamDeviceList(ids), 0);
    std::list<CDeviceBean> records;
    ASSERT_EQ(Service()->DevGetElements(ids, records), 0);
    for (const CCameraInfo& channel : cameras) {
        const auto found = std::find_if(records.begin(), records.end(), [&channel](const CDeviceBean& record) {
            return record.m_strDevCode == channel.m_strCode;
        });
        ASSERT_NE(found, records.end()) << channel.m_strCode;
        ASSERT_TRUE(DeviceOnline(found->m_nDevId)) << channel.m_strCode;
        // Pushed in names order, so cameraIds[i] is the camera named names[i].
        cameraIds->push_back(CCommonUtil::MakeCameraId(group.m_nGroupId, found->m_nDevId));
    }
}

int KeyboardTest::AddDecoder(const std::string& name)
{
    // This returns -1 rather than asserting, so callers check the result with ASSERT_GE.
    CDeviceBean device = SimDevice(name, kDecoderAddress, 80);
    if (Service()->DevAddElement(device, -1) != 0) {
        return -1;
    }
    const int id = device.m_nDevId;
    // State 0 is taken as online. If WaitUntil gives up before that state appears, the decoder
    // counts as failed and -1 is returned.
    const bool online = WaitUntil([this, id] {
        CDeviceBean record;
        return Service()->DevGetElement(id, record) == 0 && record.m_nState == 0;
    });
    return online ? id : -1;
}

QStringList KeyboardTest::Texts()
{
    QStringList texts;
    for (const PopMsg& msg : PopMessages()) {
        // For example, a kind 1 hint becomes "1:Please select an item.".
        texts << QStringLiteral("%1:%2").arg(msg.kind).arg(msg.text);
    }
    return texts;
}

void KeyboardTest::ClearMessages()
{
    // The loop ends only when PopMessages is empty, so it relies on each OnTimeout call removing a
    // message.
    while (!PopMessages().isEmpty()) {
        PopInfo::GetInstance()->OnTimeout();
    }
}

void KeyboardTest::ClickButton(QWidget* dialog, const QString& caption)
{
    // The first button whose text equals caption exactly is clicked. If none matches, a non-fatal
    // failure naming the caption is added.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == caption) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button " << caption.toStdString();
}
