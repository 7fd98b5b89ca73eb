/*
 * Helpers for the PTZ dialog fixture, running over the real service and the device simulation.
 * SetUp logs in as administrator and collects pop-ups against m_oMain. A test then calls
 * AddPtzChannel to get a device id: it adds a group and a recorder, then polls while advancing the
 * simulation until the recorder's channel 2 is listed with state 0. The remaining helpers drive
 * dialog widgets by caption or by per-character key events. Others read back what the service and
 * the simulation recorded, so a test can compare states before and after an action.
 */
#include "ptz_dialog_env.h"

#include "api/api_service.h"
#include "common/common_pooljob.h"
#include "gui/common/pop_msg.h"
#include "records/api_data_device.h"
#include "records/api_data_record.h"
#include "records/api_data_user.h"
#include "vodrel_sim.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

void PtzDialogTest::SetUp()
{
    GuiTest::SetUp();
    // An ASSERT failing inside GuiTest::SetUp only returns from that function, so this check keeps
    // setup from going on over a broken base.
    if (HasFatalFailure())
        return;
    ASSERT_EQ(LoginAdmin(), 0);
    RegisterPopInfo(&m_oMain);
}

int PtzDialogTest::AddPtzChannel(int recorderType)
{
    CGroupBean group;
    group.m_nDevId = -1;
    group.m_strName = "Hall";
    EXPECT_EQ(Service()->GroupAddElement(group), 0);
    CDeviceBean recorder = SimDevice("nvr", "127.0.30.1", recorderType);
    EXPECT_EQ(Service()->DevAddElement(recorder, group.m_nGroupId), 0);
    // The channel's device code is the recorder's id, '#', and the channel number: recorder 12
    // gives "12#2".
    const std::string code = std::to_string(recorder.m_nDevId) + "#2";
    int channel = -1;
    WaitUntil(
        [&] {
            // Each poll moves the simulation forward by 100 so the added recorder can report its
            // channels. The device lists are then fetched again.
            VSIM_Advance(100);
            std::list<int> ids;
            std::list<CDeviceBean> records;
            Service()->DevGetCamDeviceList(ids);
            Service()->DevGetElements(ids, records);
            for (const CDeviceBean& record : records) {
                // Only a record whose state is 0 counts. If several match, the last one in the
                // list wins.
                if (record.m_strDevCode == code && record.m_nState == 0)
                    channel = record.m_nDevId;
            }
            return channel >= 0;
        },
        10000);
    EXPECT_GE(channel, 0) << "the PTZ channel did not arrive";
    // Lets the pool jobs that the add queued finish before the test opens any dialog.
    WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000));
    return channel;
}

QPushButton* PtzDialogTest::Button(QWidget* parent, const char* text)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        // The text must match exactly, and the first match in findChildren order wins.
        if (button->text() == QString::fromUtf8(text))
            return button;
    }
    // A missing button is a non-fatal failure: the caller gets null, and Click then does nothing.
    ADD_FAILURE() << "no button " << text;
    return nullptr;
}

void PtzDialogTest::Type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // Key code 0 with the character as the event text, so characters outside ASCII reach the
        // widget as typed text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

void PtzDialogTest::Click(QWidget* parent, const char* text)
{
    if (QPushButton* button = Button(parent, text))
        QTest::mouseClick(button, Qt::LeftButton);
}

QStringList PtzDialogTest::PopTexts()
{
    QStringList texts;
    for (const PopMsg& msg : PopMessages())
        texts << msg.text;
    return texts;
}

int PtzDialogTest::StoreRoute(int devId, int id, const std::string& name, const std::list<std::pair<int, int>>& steps)
{
    CCruiseBean route;
    route.m_nCruiseId = id;
    route.m_strName = name;
    for (const auto& step : steps)
        route.m_oTrackList.emplace_back(step.first, step.second, 0, 0);
    return Service()->PtzSetCruise(devId, route);
}

std::list<CResourceBean> PtzDialogTest::Routes(int devId)
{
    std::list<CResourceBean> routes;
    EXPECT_EQ(Service()->PtzGetPresetCruiseList(devId, routes), 0);
    return routes;
}

long long PtzDialogTest::PtzWrites()
{
    long long calls = 0;
    // Sums the simulation's call counters for the four PTZ entry points. A test compares the total
    // before and after an action to see whether anything was written.
    for (const char* function : {"PTZControl_Other", "PTZPreset_Other", "PTZCruise_Other", "PTZTrackCruise"})
        calls += VSIM_GetCallCount(function);
    return calls;
}
