// The status table's texts and rows, worked out without widgets.
#include "gui/devices/dev_status_bean.h"
#include "gui/devices/dev_status_text.h"

#include <gtest/gtest.h>

namespace {

// Builds one disk entry. Its own status picks the word on that disk's tip line.
CDiskInfoBean Disk(int number, int state)
{
    CDiskInfoBean disk;
    disk.m_nDiskNo = number;
    disk.m_nStatus = state;
    return disk;
}

// Sizes are in MB. The list status picks the word shown: 2 Normal, 1 Abnormal, 0 No disk, -1 "--",
// and any other value an empty cell.
CDiskListInfo Disks(int status, int totalMb, int freeMb, std::list<CDiskInfoBean> list = {})
{
    CDiskListInfo disks;
    disks.m_nStatus = status;
    disks.m_nTotalSize = totalMb;
    disks.m_nFreeSize = freeMb;
    disks.m_oDiskList = std::move(list);
    return disks;
}

// Builds a device row with a fixed id 3 and code "dev3"; only the type, the state and the
// recording flag vary.
CDevStatusBean DeviceRow(int type, int state, int recording = 0)
{
    CDevStatusBean row;
    row.m_oDevice.m_nDevId = 3;
    row.m_oDevice.m_nDevType = type;
    row.m_oDevice.m_nState = state;
    row.m_oDevice.m_strDevCode = "dev3";
    row.m_nRecording = recording;
    return row;
}

// Builds a channel of device 3 with code "3#1"; the online flag and the recording flag are the
// only inputs the texts read.
CDevStatusBean ChannelRow(int online, int recording = 0)
{
    CDevStatusBean row;
    row.m_nDevRow = 0;
    row.m_nParentDevId = 3;
    row.m_oCamera.m_strCode = "3#1";
    row.m_oCamera.m_nOnline = online;
    row.m_nRecording = recording;
    return row;
}

}  // namespace

TEST(StatusTexts, DiskColumnShowsFreeOverTotalInWholeGigabytes)
{
    struct Case {
        CDiskListInfo disks;
        const char* text;
    } const cases[] = {
        // 1500000 MB free of 2000000 MB: 1464.8 and 1953.1 GB, rounded.
        {Disks(2, 2000000, 1500000), "Normal(1465GB/1953GB)"},
        {Disks(1, 2000000, 1500000), "Abnormal(1465GB/1953GB)"},
        // A nearly full disk shows little free space, not the used part.
        {Disks(2, 953869, 10240), "Normal(10GB/932GB)"},
        {Disks(2, 0, 0), "Normal(0GB/0GB)"},
        {Disks(0, 0, 0), "No disk"},
        {Disks(-1, 5000, 4000), "--"},
        {Disks(7, 5000, 4000), ""},
    };
    // MB become GB by dividing by 1024 and rounding: 10240 MB gives 10 GB, and 953869 MB gives
    // about 931.5 GB, which rounds to 932.
    for (const Case& c : cases) {
        EXPECT_EQ(DevStatusText::DiskText(c.disks).toStdString(), c.text) << "status " << c.disks.m_nStatus;
    }
}

TEST(StatusTexts, KindAndRecordingTextsFollowTypeStateAndRow)
{
    struct Case {
        CDevStatusBean row;
        const char* kind;
        const char* recording;
    } const cases[] = {
        {DeviceRow(0, 0, 1), "IPC", "true"},
        {DeviceRow(97, 2014, 0), "IPC", "false"},
        {DeviceRow(0, 2004, 1), "IPC", "NA"},
        // Recorders: the row's own code records nothing, the cell stays empty.
        {DeviceRow(48, 0, 1), "NVR", ""},
        {DeviceRow(32, 2004), "NVR", ""},
        {DeviceRow(98, 0), "NVR", ""},
        {DeviceRow(96, 0), "Unknown", "false"},
        {DeviceRow(-1, 8), "Unknown", "NA"},
        {ChannelRow(1, 1), "Camera", "true"},
        {ChannelRow(1, 0), "Camera", "false"},
        {ChannelRow(0, 1), "Camera", "NA"},
        // Only flag 1 is online for the text.
        {ChannelRow(2, 1), "Camera", "NA"},
    };
    for (const Case& c : cases) {
        // The trace names the type, the row kind and the online flag, so a failing line can be
        // traced back to its case.
        const std::string where = "type " + std::to_string(c.row.m_oDevice.m_nDevType) + " row " +
                                  std::to_string(c.row.m_nDevRow) + " online " +
                                  std::to_string(c.row.m_oCamera.m_nOnline);
        EXPECT_EQ(DevStatusText::KindText(c.row).toStdString(), c.kind) << where;
        EXPECT_EQ(DevStatusText::RecordingText(c.row).toStdString(), c.recording) << where;
    }
}

TEST(StatusTexts, DiskTipHasOneLinePerDiskOnlyForNormalOrAbnormal)
{
    // Disk statuses map to words: 3 Running, 5 Abnormal, 0 No disk, 1 Not formatted, 2 Formatting,
    // 4 Sleeping, and any other value "--". The lines keep the list's order.
    const std::list<CDiskInfoBean> list = {Disk(1, 3), Disk(2, 5),  Disk(7, 0),  Disk(8, 1),
                                           Disk(9, 2), Disk(10, 4), Disk(11, 6), Disk(12, -1)};
    const QStringList expected = {"Disk1 : Running",    "Disk2 : Abnormal",  "Disk7 : No disk", "Disk8 : Not formatted",
                                  "Disk9 : Formatting", "Disk10 : Sleeping", "Disk11 : --",     "Disk12 : --"};
    EXPECT_EQ(DevStatusText::DiskTipLines(Disks(1, 1, 1, list)), expected);
    EXPECT_EQ(DevStatusText::DiskTipLines(Disks(2, 1, 1, {Disk(1, 3)})), QStringList{"Disk1 : Running"});
    // Any list status other than 1 or 2 gives no tip at all, even when disks are listed.
    for (int status : {-1, 0, 3}) {
        EXPECT_TRUE(DevStatusText::DiskTipLines(Disks(status, 1, 1, list)).isEmpty()) << status;
    }
}

TEST(StatusRows, EqualityIgnoresTheRowsStateButNotWhoItIs)
{
    // Equality compares who the row is and what it shows (name, device state, row kind, channel
    // code). It ignores the recording flag, disk status, fold state, children, and a channel's
    // online flag.
    const CDevStatusBean base = DeviceRow(48, 0);

    CDevStatusBean stateOnly = base;
    stateOnly.m_nRecording = 1;
    stateOnly.m_oDiskStatus.m_nStatus = 2;
    stateOnly.m_bExpanded = true;
    stateOnly.m_bHasChildren = true;
    EXPECT_EQ(stateOnly, base);

    CDevStatusBean renamed = base;
    renamed.m_oDevice.m_strName = "other";
    CDevStatusBean wentOffline = base;
    wentOffline.m_oDevice.m_nState = 2004;
    CDevStatusBean channel = base;
    channel.m_nDevRow = 0;
    for (const CDevStatusBean& other : {renamed, wentOffline, channel}) {
        EXPECT_NE(other, base);
    }

    CDevStatusBean otherChannel = ChannelRow(1);
    otherChannel.m_oCamera.m_strCode = "3#2";
    EXPECT_EQ(ChannelRow(0), ChannelRow(1)) << "a channel's online flag is state";
    EXPECT_NE(otherChannel, ChannelRow(1));
}

// The shown address is the resolved m_strRealIp once it is set, and otherwise m_strIp, which may
// hold a host name.
TEST(StatusRows, ShownAddressPrefersTheResolvedOne)
{
    CDevStatusBean row = DeviceRow(0, 0);
    row.m_oDevice.m_strIp = "cam.example.test";
    EXPECT_EQ(row.GetShownAddress(), "cam.example.test");
    row.m_oDevice.m_strRealIp = "127.0.30.2";
    EXPECT_EQ(row.GetShownAddress(), "127.0.30.2");
}
