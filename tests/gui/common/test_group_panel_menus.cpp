// The camera tree panel's menus: what each mode offers, stream captions, the names a group may not
// take and where a time sync goes.

#include "api/api_data_device.h"
#include "gui/common/group_panel_logic.h"

#include <gtest/gtest.h>

using Logic = GroupPanelLogic;

TEST(GroupPanelLogicTest, ButtonsByMode)
{
    const struct {
        int mode;
        QList<int> group;
        QList<int> camera;
    } cases[] = {
        {0, {}, {}}, {1, {100}, {101}}, {2, {100}, {101}}, {3, {}, {102}}, {4, {}, {}}, {-1, {}, {}},
    };
    for (const auto& c : cases) {
        QList<int> group;
        for (const Logic::Button& button : Logic::GroupButtons(c.mode)) {
            group.append(button.id);
        }
        QList<int> camera;
        for (const Logic::Button& button : Logic::CameraButtons(c.mode)) {
            camera.append(button.id);
        }
        EXPECT_EQ(group, c.group) << c.mode;
        EXPECT_EQ(camera, c.camera) << c.mode;
    }
    const Logic::Button menu = Logic::CameraButtons(1).first();
    EXPECT_EQ(menu.image, QStringLiteral(":/png/menu.png"));
    EXPECT_EQ(menu.hover, QStringLiteral(":/png/menu-2.png"));
    const Logic::Button download = Logic::CameraButtons(3).first();
    EXPECT_EQ(download.image, QStringLiteral(":/png/file_down.png"));
    EXPECT_EQ(download.hover, QStringLiteral(":/png/file_down-2.png"));
}

TEST(GroupPanelLogicTest, CameraIconsAndCloudTypes)
{
    const struct {
        int state;
        const char* icon;
    } icons[] = {{0, ":/png/camera_online.png"},
                 {2014, ":/png/camera_online.png"},
                 {5, ":/png/camera_offline.png"},
                 {-1, ":/png/camera_offline.png"}};
    for (const auto& c : icons) {
        EXPECT_EQ(Logic::CameraIcon(c.state), QLatin1String(c.icon)) << c.state;
    }
    for (int type : {96, 97, 98, 99, 113}) {
        EXPECT_TRUE(Logic::IsCloudType(type)) << type;
    }
    for (int type : {0, 48, 49, 95, 100, 112}) {
        EXPECT_FALSE(Logic::IsCloudType(type)) << type;
    }
}

TEST(GroupPanelLogicTest, MenusByModeGroupAndState)
{
    using E = Logic::Entry;
    const struct {
        int mode;
        int group;
        QList<E> entries;
    } groups[] = {
        {1, 3, {Logic::kEntryGroupTimeSync, Logic::kEntrySequence, Logic::kEntryRenameGroup}},
        {1, 0, {Logic::kEntryGroupTimeSync, Logic::kEntrySequence}},  // the default group keeps its name
        {2, 3, {Logic::kEntrySequenceSingleWindow, Logic::kEntrySequenceMultipleWindow}},
        {0, 3, {}},
        {3, 3, {}},
    };
    for (const auto& c : groups) {
        EXPECT_EQ(Logic::GroupMenu(c.mode, c.group), c.entries) << c.mode << "/" << c.group;
    }
    const struct {
        int mode;
        int state;
        QList<E> entries;
    } cameras[] = {
        {1,
         0,
         {Logic::kEntryStreams, Logic::kEntrySeparator, Logic::kEntryCameraTimeSync, Logic::kEntryConfiguration,
          Logic::kEntrySeparator, Logic::kEntryRenameCamera}},
        {1,
         2014,
         {Logic::kEntryStreams, Logic::kEntrySeparator, Logic::kEntryCameraTimeSync, Logic::kEntryConfiguration,
          Logic::kEntrySeparator, Logic::kEntryRenameCamera}},
        {1,
         5,
         {Logic::kEntryStreams, Logic::kEntrySeparator, Logic::kEntryConfiguration, Logic::kEntrySeparator,
          Logic::kEntryRenameCamera}},
        {2, 0, {Logic::kEntryStreams, Logic::kEntrySeparator, Logic::kEntryPlayback}},
        {0, 0, {Logic::kEntryStreams}},
    };
    for (const auto& c : cameras) {
        EXPECT_EQ(Logic::CameraMenu(c.mode, c.state), c.entries) << c.mode << "/" << c.state;
    }
}

TEST(GroupPanelLogicTest, StreamCaptions)
{
    const struct {
        int stream;
        int format;
        const char* text;
    } cases[] = {
        {0, 6, "Main Stream(H.264)"},
        {1, 7, "Sub Stream(Auto)"},
        {2, 13, "Third Stream(H.265)"},
        {0, 10, "Main Stream(MPEG4 Sub Stream)"},
        {1, 11, "Sub Stream(H.264 Sub Stream)"},
        {0, 5, "Main Stream(H.263+)"},
        {0, 14, "Main Stream()"},  // unknown code
        {1, -1, "Sub Stream()"},   // not read
        {3, 6, ""},                // no fourth entry
        {-1, 6, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Logic::StreamText(c.stream, c.format), QString::fromLatin1(c.text)) << c.stream << "/" << c.format;
    }
    const char* const names[] = {"MPEG1",  "MPEG2", "MPEG4", "MJPEG",    "H.263",
                                 "H.263+", "H.264", "Auto",  "MPEG4-DS", "MPEG2-DS"};
    for (int code = 0; code < 10; ++code) {
        EXPECT_EQ(Logic::CodecName(code), QLatin1String(names[code])) << code;
    }
    EXPECT_EQ(Logic::CodecName(12), QStringLiteral("JPEG"));
    EXPECT_TRUE(Logic::CodecName(-2).isEmpty());
}

TEST(GroupPanelLogicTest, DefaultGroupNameInAnyCaseAndTheDeviceATimeSyncGoesTo)
{
    for (const char* name : {"Default Group", "default group", "DEFAULT GROUP", "dEfAuLt GrOuP"}) {
        EXPECT_TRUE(Logic::IsDefaultGroupName(QString::fromLatin1(name))) << name;
    }
    for (const char* name : {"Default Group ", "Default", "Front"}) {
        EXPECT_FALSE(Logic::IsDefaultGroupName(QString::fromLatin1(name))) << name;
    }
    CDeviceBean channel;
    channel.m_nDevId = 12;
    channel.m_nParentId = 10;
    EXPECT_EQ(Logic::SyncDeviceId(channel), 10);
    CDeviceBean camera;
    camera.m_nDevId = 20;
    camera.m_nParentId = -1;
    EXPECT_EQ(Logic::SyncDeviceId(camera), 20);
}
