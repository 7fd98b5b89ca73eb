// PTZ, configuration records and their sizes, time, capability, traffic and week plans.
#include "vodrel_fixture.h"

#include <algorithm>
#include <cstring>

namespace {

using PtzTest = VodrelTest;
using ConfigTest = VodrelTest;

// Builds a cruise record for the tests below. The name is cut so a NUL always remains, and
// `nPointCount` keeps the requested count even when fewer points fit in the array. That lets a
// call ask for more points than `stPoints` holds without the helper itself writing out of bounds.
tagVODRELCruiseInfo MakeCruise(int id, const char* name, int points)
{
    tagVODRELCruiseInfo c{};
    c.nId = id;
    // Copies at most `sizeof(szName) - 1` bytes. `c` is value-initialised, so the last byte stays
    // zero and the name is terminated even when a long name such as the forty-character one below
    // is cut.
    std::memcpy(c.szName, name, std::min(std::strlen(name), sizeof(c.szName) - 1));
    c.nPointCount = points;
    // Both bounds are needed: `points` fills only what was asked, and `VODREL_MAX_CRUISE_POINTS`
    // stops an oversized request such as 33 from running past `stPoints`.
    for (int i = 0; i < points && i < VODREL_MAX_CRUISE_POINTS; ++i) {
        c.stPoints[i] = tagVODRELCruisePoint{1, 5, 2, 0};
    }
    return c;
}

}  // namespace

// Valid calls return 1, and failing calls return 0 with a specific last error. From the table,
// speeds 1 and 9 pass while 0 and 10 fail with `VODREL_ERR_PTZ`. Channel 1 has no PTZ head, and
// channel 9 is out of range.
TEST_F(PtzTest, CommandsAndSpeedsAreCheckedAndMoveTheHead)
{
    void* login = Login();
    struct Case {
        int channel;
        int command;
        int speed;
        int error;
    };
    // Rows run in order against one head. The accepted rows decide the final state, and the
    // rejected rows must leave it untouched.
    const Case cases[] = {
        {3, VODREL_PTZ_TILT_UP, 6, 0},
        {3, VODREL_PTZ_PAN_RIGHT, 9, 0},
        {3, VODREL_PTZ_ZOOM_IN, 1, 0},
        {3, VODREL_PTZ_STOP, 6, 0},
        {3, VODREL_PTZ_WIPER_ON, 6, 0},
        {3, 0x0999, 6, VODREL_ERR_PTZ},
        {3, VODREL_PTZ_TILT_UP, 0, VODREL_ERR_PTZ},
        {3, VODREL_PTZ_TILT_UP, 10, VODREL_ERR_PTZ},
        {1, VODREL_PTZ_TILT_UP, 6, VODREL_ERR_NOT_SUPPORTED},
        {9, VODREL_PTZ_TILT_UP, 6, VODREL_ERR_PARAMETER},
    };
    for (const Case& c : cases) {
        const int result = VODREL_PTZControl_Other(login, c.channel, c.command, c.speed);
        // Prints the command in hex, then switches back to decimal so the speed in the failure
        // message reads normally.
        EXPECT_EQ(c.error == 0 ? 1 : 0, result) << std::hex << c.command << std::dec << " speed " << c.speed;
        if (c.error != 0) {
            EXPECT_EQ(c.error, VODREL_GetLastError()) << std::hex << c.command;
        }
    }
    // Only the five accepted commands count toward `nCommands`. `STOP` does not clear the pan,
    // tilt and zoom values, so they keep the speeds of the last accepted movement on each axis:
    // tilt 6, pan 9, zoom 1.
    VSIM_PtzState state;
    ASSERT_EQ(1, VSIM_GetPtzState("nvr", 3, &state));
    EXPECT_EQ(6, state.nTilt);
    EXPECT_EQ(9, state.nPan);
    EXPECT_EQ(1, state.nZoom);
    EXPECT_EQ(VODREL_PTZ_WIPER_ON, state.nLastCommand);
    EXPECT_EQ(5, state.nCommands);
    EXPECT_NE(std::string::npos, Journal().find("PTZControl_Other login="));
    // Expects one accepted call on channel 3 at speed 6 to be logged with its command in hex and
    // its result.
    EXPECT_NE(std::string::npos, Journal().find("dev=nvr ch=3 cmd=0x0402 speed=6 -> 1"));
}

// Preset 7 is added and preset 5 is deleted. A second delete of 5 fails with `VODREL_ERR_PRESET`,
// which shows preset 5 existed before the test and is now gone. Id 256, an unknown goto target and
// the unknown command 3 are each refused.
TEST_F(PtzTest, PresetsRoundTripThroughTheirList)
{
    void* login = Login();
    ASSERT_EQ(1, VODREL_PTZPreset_Other(login, 3, VODREL_PRESET_SET, "Porch", 7));
    ASSERT_EQ(1, VODREL_PTZPreset_Other(login, 3, VODREL_PRESET_DELETE, "nvr", 5));
    EXPECT_EQ(0, VODREL_PTZPreset_Other(login, 3, VODREL_PRESET_DELETE, "nvr", 5));
    EXPECT_EQ(VODREL_ERR_PRESET, VODREL_GetLastError());
    EXPECT_EQ(0, VODREL_PTZPreset_Other(login, 3, VODREL_PRESET_SET, "x", 256));
    EXPECT_EQ(0, VODREL_PTZPreset_Other(login, 3, VODREL_PRESET_GOTO, "nvr", 99));
    EXPECT_EQ(0, VODREL_PTZPreset_Other(login, 3, 3, "nvr", 1));
    EXPECT_EQ(VODREL_ERR_PARAMETER, VODREL_GetLastError());
    ASSERT_EQ(1, VODREL_PTZPreset_Other(login, 3, VODREL_PRESET_GOTO, "nvr", 7));

    VODREL_PTZ_ALLPRESETS_S presets;
    int returned = 0;
    // After the changes, the list holds the device's own preset 1 and the new preset 7, in
    // ascending id order.
    ASSERT_EQ(1, VODREL_GetDevConfig(login, 3, VODREL_CFG_PTZ_PRESETS, &presets, sizeof(presets), &returned));
    ASSERT_EQ(2, presets.nCount);
    EXPECT_EQ(1, presets.stPresets[0].nId);
    EXPECT_STREQ("Gate", presets.stPresets[0].szName);
    EXPECT_EQ(7, presets.stPresets[1].nId);
    EXPECT_STREQ("Porch", presets.stPresets[1].szName);
    VSIM_PtzState state;
    ASSERT_EQ(1, VSIM_GetPtzState("nvr", 3, &state));
    EXPECT_EQ(7, state.nLastPreset);

    // A PTZ channel without presets answers error 41 with an empty list.
    std::memset(&presets, 0x7F, sizeof(presets));
    EXPECT_EQ(0, VODREL_GetDevConfig(login, 4, VODREL_CFG_PTZ_PRESETS, &presets, sizeof(presets), &returned));
    EXPECT_EQ(VODREL_ERR_NO_PRESET, VODREL_GetLastError());
    EXPECT_EQ(0, presets.nCount);
    // Channel 1 has no PTZ head at all, so it reports not-supported rather than no-preset.
    EXPECT_EQ(0, VODREL_GetDevConfig(login, 1, VODREL_CFG_PTZ_PRESETS, &presets, sizeof(presets), &returned));
    EXPECT_EQ(VODREL_ERR_NOT_SUPPORTED, VODREL_GetLastError());
}

// Checks the cruise lifecycle. Modify needs an existing id, so it only succeeds after add. The
// listed cruise then shows the channel's existing cruise 1 plus the new cruise 2.
TEST_F(PtzTest, CruisesKeepTheirLimits)
{
    void* login = Login();
    tagVODRELCruiseInfo cruise = MakeCruise(2, "A name of forty characters for a cruise", 3);
    EXPECT_EQ(0, VODREL_PTZCruise_Other(login, 3, VODREL_CRUISE_MODIFY, &cruise));
    EXPECT_EQ(VODREL_ERR_CRUISE_NOT_EXIST, VODREL_GetLastError());
    ASSERT_EQ(1, VODREL_PTZCruise_Other(login, 3, VODREL_CRUISE_ADD, &cruise));
    ASSERT_EQ(1, VODREL_PTZCruise_Other(login, 3, VODREL_CRUISE_MODIFY, &cruise));

    tagVODRELCruiseList list;
    ASSERT_EQ(1, VODREL_PTZGetCruise(login, 3, &list));
    ASSERT_EQ(2, list.nCount);
    EXPECT_EQ(1, list.stCruises[0].nId);
    EXPECT_EQ(2, list.stCruises[1].nId);
    // The forty-character name comes back 31 characters long.
    EXPECT_EQ(31u, std::strlen(list.stCruises[1].szName));
    EXPECT_EQ(3, list.stCruises[1].nPointCount);

    struct Case {
        const char* what;
        int command;
        tagVODRELCruiseInfo cruise;
        int error;
    };
    // Each row is an invalid request that must fail without changing the list.
    // `VODREL_ERR_CRUISE_FULL` covers both too many points and too many cruises.
    const Case cases[] = {
        {"33 points", VODREL_CRUISE_ADD, MakeCruise(3, "long", 33), VODREL_ERR_CRUISE_FULL},
        {"id 0", VODREL_CRUISE_ADD, MakeCruise(0, "zero", 1), VODREL_ERR_PARAMETER},
        {"delete unknown", VODREL_CRUISE_DELETE, MakeCruise(9, "", 0), VODREL_ERR_CRUISE_NOT_EXIST},
        {"run unknown", VODREL_CRUISE_RUN, MakeCruise(9, "", 0), VODREL_ERR_CRUISE_NOT_EXIST},
        {"unknown command", 5, MakeCruise(1, "", 0), VODREL_ERR_PARAMETER},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(0, VODREL_PTZCruise_Other(login, 3, c.command, &c.cruise)) << c.what;
        EXPECT_EQ(c.error, VODREL_GetLastError()) << c.what;
    }
    // Adds ids 3 through 16, which is 14 more. Together with cruises 1 and 2, the channel now
    // holds 16, so the seventeenth add must fail.
    for (int id = 3; id <= 16; ++id) {
        tagVODRELCruiseInfo more = MakeCruise(id, "more", 1);
        ASSERT_EQ(1, VODREL_PTZCruise_Other(login, 3, VODREL_CRUISE_ADD, &more));
    }
    tagVODRELCruiseInfo seventeenth = MakeCruise(17, "one too many", 1);
    EXPECT_EQ(0, VODREL_PTZCruise_Other(login, 3, VODREL_CRUISE_ADD, &seventeenth));
    EXPECT_EQ(VODREL_ERR_CRUISE_FULL, VODREL_GetLastError());

    // A running cruise cannot be deleted; a manual movement ends it.
    ASSERT_EQ(1, VODREL_PTZCruise_Other(login, 3, VODREL_CRUISE_RUN, &cruise));
    EXPECT_EQ(0, VODREL_PTZCruise_Other(login, 3, VODREL_CRUISE_DELETE, &cruise));
    EXPECT_EQ(VODREL_ERR_CRUISE_IN_USE, VODREL_GetLastError());
    VSIM_PtzState state;
    ASSERT_EQ(1, VSIM_GetPtzState("nvr", 3, &state));
    EXPECT_EQ(2, state.nRunningCruise);
    // A manual pan resets `nRunningCruise` to 0, after which deleting cruise 2 succeeds.
    ASSERT_EQ(1, VODREL_PTZControl_Other(login, 3, VODREL_PTZ_PAN_LEFT, 6));
    ASSERT_EQ(1, VSIM_GetPtzState("nvr", 3, &state));
    EXPECT_EQ(0, state.nRunningCruise);
    EXPECT_EQ(1, VODREL_PTZCruise_Other(login, 3, VODREL_CRUISE_DELETE, &cruise));
}

TEST_F(PtzTest, TheTrackIsCreatedRecordedAndRun)
{
    void* login = Login();
    void* cam = Login("127.0.20.2", 80);
    tagVODRELPtzTrackinfo track;
    EXPECT_EQ(0, VODREL_PTZGetTrackCruise(cam, 1, &track));
    EXPECT_EQ(VODREL_ERR_NOT_SUPPORTED, VODREL_GetLastError());
    ASSERT_EQ(1, VODREL_PTZGetTrackCruise(login, 4, &track));
    EXPECT_EQ(1, track.nCount);
    EXPECT_STREQ("T1", track.szName);

    ASSERT_EQ(1, VODREL_PTZGetTrackCruise(login, 3, &track));
    EXPECT_EQ(0, track.nCount);
    EXPECT_EQ(0, VODREL_PTZTrackCruise(login, 3, VODREL_TRACK_RUN, "1"));
    EXPECT_EQ(VODREL_ERR_CRUISE_NOT_EXIST, VODREL_GetLastError());
    EXPECT_EQ(0, VODREL_PTZTrackCruise(login, 3, VODREL_TRACK_CREATE, ""));
    struct Step {
        int command;
        int recording;
        int running;
    };
    // The steps depend on each other's order: create, record start, record stop, run, stop. After
    // each call, the recording and running flags must match the row, so recording and running are
    // never both set.
    for (const Step& s :
         {Step{VODREL_TRACK_CREATE, 0, 0}, Step{VODREL_TRACK_RECORD_START, 1, 0}, Step{VODREL_TRACK_RECORD_STOP, 0, 0},
          Step{VODREL_TRACK_RUN, 0, 1}, Step{VODREL_TRACK_STOP, 0, 0}}) {
        ASSERT_EQ(1, VODREL_PTZTrackCruise(login, 3, s.command, "1")) << s.command;
        VSIM_PtzState state;
        ASSERT_EQ(1, VSIM_GetPtzState("nvr", 3, &state));
        EXPECT_EQ(s.recording, state.nTrackRecording) << s.command;
        EXPECT_EQ(s.running, state.nTrackRunning) << s.command;
    }
    ASSERT_EQ(1, VODREL_PTZGetTrackCruise(login, 3, &track));
    EXPECT_EQ(1, track.nCount);
    EXPECT_STREQ("1", track.szName);
}

// Coordinates up to 10000 are accepted, and 10001 is refused. A rectangle whose begin lies past
// its end is also accepted.
TEST_F(PtzTest, AreaZoomTakesRectanglesInsideThePicture)
{
    void* login = Login();
    const tagVODRELPtzOperateAreaInfo in{2000, 2000, 3000, 3000};
    const tagVODRELPtzOperateAreaInfo out{3000, 3000, 2000, 2000};
    const tagVODRELPtzOperateAreaInfo outside{0, 0, 10001, 100};
    ASSERT_EQ(1, VODREL_PTZSelZoomIn_Other(login, 3, &in));
    ASSERT_EQ(1, VODREL_PTZSelZoomIn_Other(login, 3, &out));
    EXPECT_EQ(0, VODREL_PTZSelZoomIn_Other(login, 3, &outside));
    EXPECT_EQ(0, VODREL_PTZSelZoomIn_Other(login, 1, &in));
    VSIM_PtzState state;
    // `stLastArea` holds the reversed rectangle, whose begin X is 3000. The two rejected calls did
    // not replace it, and the in/out pair leaves zoom at 0.
    ASSERT_EQ(1, VSIM_GetPtzState("nvr", 3, &state));
    EXPECT_EQ(3000, state.stLastArea.nBeginX);
    EXPECT_EQ(0, state.nZoom);
}

// For each read command, a buffer one byte short fails with `VODREL_ERR_BUFFER_TOO_SMALL` but
// still reports the exact record size in `returned`. A buffer 100 bytes larger succeeds and
// reports the same size.
TEST_F(ConfigTest, EveryReadCommandHasItsRecordSize)
{
    void* login = Login();
    struct Case {
        int command;
        int channel;
        int size;
    };
    const Case cases[] = {
        {VODREL_CFG_DEVICE_INFO, 0, 768},  {VODREL_CFG_GET_NTP, 0, 140},          {VODREL_CFG_STREAM, 1, 68},
        {VODREL_CFG_PTZ_PRESETS, 3, 9220}, {VODREL_CFG_SWITCH_OUT_LIST, 0, 4868}, {VODREL_CFG_SWITCH_IN_LIST, 0, 4100},
        {VODREL_CFG_GET_NETWORK, 1, 584},  {VODREL_CFG_GET_MOTION, 1, 868},       {VODREL_CFG_DISK_LIST, 0, 3332},
    };
    // 10000 bytes covers the largest case. The presets record needs 9220 + 100 = 9320 bytes.
    std::vector<unsigned char> buffer(10000);
    for (const Case& c : cases) {
        int returned = -1;
        // Zeroing before each case keeps the past-the-record check from seeing bytes left by a
        // previous, larger record.
        std::fill(buffer.begin(), buffer.end(), 0);
        EXPECT_EQ(0, VODREL_GetDevConfig(login, c.channel, c.command, buffer.data(), c.size - 1, &returned))
            << c.command;
        EXPECT_EQ(VODREL_ERR_BUFFER_TOO_SMALL, VODREL_GetLastError()) << c.command;
        EXPECT_EQ(c.size, returned) << c.command;
        returned = -1;
        EXPECT_EQ(1, VODREL_GetDevConfig(login, c.channel, c.command, buffer.data(), c.size + 100, &returned))
            << c.command;
        EXPECT_EQ(c.size, returned) << c.command;
        // `buffer[size]` is the first byte after the record. It must still be zero, which proves
        // the call wrote exactly `size` bytes even when offered more.
        EXPECT_EQ(0, buffer[static_cast<size_t>(c.size)]) << c.command << " wrote past its record";
    }
    int returned = 0;
    EXPECT_EQ(0, VODREL_GetDevConfig(login, 0, 999, buffer.data(), 10000, &returned));
    EXPECT_EQ(VODREL_ERR_NOT_SUPPORTED, VODREL_GetLastError());
    // A write command sent through the read call fails.
    EXPECT_EQ(0, VODREL_GetDevConfig(login, 0, VODREL_CFG_SET_NTP, buffer.data(), 10000, &returned));
    EXPECT_EQ(0, VODREL_GetDevConfig(login, 0, VODREL_CFG_DEVICE_INFO, nullptr, 768, &returned));
    EXPECT_EQ(VODREL_ERR_PARAMETER, VODREL_GetLastError());
}

// Checks that records carry the device's identity and settings. The stream record is both input
// and output: `nStreamIndex` selects the stream, and the rest is filled in.
TEST_F(ConfigTest, RecordsCarryTheDevice)
{
    void* login = Login();
    int returned = 0;
    tagVODRELDevBaseInfo info;
    ASSERT_EQ(1, VODREL_GetDevConfig(login, 0, VODREL_CFG_DEVICE_INFO, &info, sizeof(info), &returned));
    EXPECT_STREQ("VR-3104@4CH", info.szModel);
    EXPECT_STREQ("SN-NVR-1", info.szSerial);
    EXPECT_STREQ("02:00:00:00:00:01", info.szMac);

    // Stream configurations read until the channel has no further stream.
    std::vector<int> widths;
    // Reads stream indexes from 0 upward until a read fails with not-supported. Channel 1 yields
    // widths 64 and 32, so it has exactly two streams.
    for (int i = 0;; ++i) {
        tagVODRELStreamCfg stream{};
        stream.nStreamIndex = i;
        if (VODREL_GetDevConfig(login, 1, VODREL_CFG_STREAM, &stream, sizeof(stream), &returned) != 1) {
            EXPECT_EQ(VODREL_ERR_NOT_SUPPORTED, VODREL_GetLastError());
            break;
        }
        widths.push_back(stream.nWidth);
        if (i == 0) {
            EXPECT_EQ(48, stream.nHeight);
            EXPECT_EQ(25, stream.nFrameRate);
            EXPECT_EQ(1000, stream.nBitRate);
            EXPECT_EQ(VODREL_ENCODE_H265, stream.nEncodeFmt);
        }
    }
    EXPECT_EQ((std::vector<int>{64, 32}), widths);

    tagVODRELSwitchOutList outs;
    ASSERT_EQ(1, VODREL_GetDevConfig(login, 0, VODREL_CFG_SWITCH_OUT_LIST, &outs, sizeof(outs), &returned));
    ASSERT_EQ(2, outs.nCount);
    EXPECT_STREQ("AlarmOut_D1_1", outs.stEntries[1].szName);
    tagVODRELSwitchInList ins;
    ASSERT_EQ(1, VODREL_GetDevConfig(login, 3, VODREL_CFG_SWITCH_IN_LIST, &ins, sizeof(ins), &returned));
    ASSERT_EQ(3, ins.nCount);
    EXPECT_STREQ("AlarmIn_D3_1", ins.stEntries[2].szName);
    tagVODRELDiskList disks;
    ASSERT_EQ(1, VODREL_GetDevConfig(login, 0, VODREL_CFG_DISK_LIST, &disks, sizeof(disks), &returned));
    ASSERT_EQ(2, disks.nCount);
    EXPECT_EQ(2, disks.stDisks[1].nId);
    EXPECT_EQ(2000, disks.stDisks[1].nTotal);
    EXPECT_EQ(1, disks.stDisks[1].nStatus);

    // Motion settings come back as they were written.
    tagVODRELMotionCfg motion;
    // The record is read, one byte of `byArea` is changed, and the record is written back. It is
    // then read again into a zeroed record, and the whole record must compare equal, not only the
    // changed byte.
    ASSERT_EQ(1, VODREL_GetDevConfig(login, 1, VODREL_CFG_GET_MOTION, &motion, sizeof(motion), &returned));
    motion.byArea[100] = 0xAB;
    ASSERT_EQ(1, VODREL_SetDevConfig(login, 1, VODREL_CFG_SET_MOTION, &motion, sizeof(motion)));
    tagVODRELMotionCfg again{};
    ASSERT_EQ(1, VODREL_GetDevConfig(login, 1, VODREL_CFG_GET_MOTION, &again, sizeof(again), &returned));
    EXPECT_EQ(0, std::memcmp(&motion, &again, sizeof(motion)));
}

// Each write needs exactly its record size: 140 bytes for NTP, 68 for switch output and 868 for
// motion. One byte less fails. A viewer login is refused with no-permission, and a read-only
// command is refused as not supported.
TEST_F(ConfigTest, WritesNeedTheirSizeAndAnAdministrator)
{
    void* admin = Login();
    void* viewer = Login("127.0.20.1", 8000, "viewer", "pw2");
    tagVODRELNtpCfg ntp{};
    int returned = 0;
    ASSERT_EQ(1, VODREL_GetDevConfig(admin, 0, VODREL_CFG_GET_NTP, &ntp, sizeof(ntp), &returned));
    EXPECT_EQ(1, ntp.nEnable);
    std::strcpy(ntp.szServer, "127.0.0.7");
    tagVODRELSwitchOutCmd out{};
    std::strcpy(out.szName, "Siren");
    tagVODRELSwitchOutCmd unknown{};
    std::strcpy(unknown.szName, "Nothing");
    tagVODRELMotionCfg motion{};
    struct Case {
        const char* what;
        void* login;
        int command;
        const void* record;
        int size;
        int error;
    };
    // The admin NTP write comes first, so the later checks read back its server. Every row passes
    // channel 0.
    const Case cases[] = {
        {"ntp", admin, VODREL_CFG_SET_NTP, &ntp, 140, 0},
        {"ntp short", admin, VODREL_CFG_SET_NTP, &ntp, 139, VODREL_ERR_BUFFER_TOO_SMALL},
        {"ntp as viewer", viewer, VODREL_CFG_SET_NTP, &ntp, 140, VODREL_ERR_NO_PERMISSION},
        {"switch out", admin, VODREL_CFG_SWITCH_OUT, &out, 68, 0},
        {"switch out short", admin, VODREL_CFG_SWITCH_OUT, &out, 67, VODREL_ERR_BUFFER_TOO_SMALL},
        {"unknown output", admin, VODREL_CFG_SWITCH_OUT, &unknown, 68, VODREL_ERR_PARAMETER},
        {"motion short", admin, VODREL_CFG_SET_MOTION, &motion, 867, VODREL_ERR_BUFFER_TOO_SMALL},
        {"read-only command", admin, VODREL_CFG_DEVICE_INFO, &ntp, 768, VODREL_ERR_NOT_SUPPORTED},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.error == 0 ? 1 : 0, VODREL_SetDevConfig(c.login, 0, c.command, c.record, c.size)) << c.what;
        if (c.error != 0) {
            EXPECT_EQ(c.error, VODREL_GetLastError()) << c.what;
        }
    }
    tagVODRELNtpCfg back{};
    ASSERT_EQ(1, VODREL_GetDevConfig(admin, 0, VODREL_CFG_GET_NTP, &back, sizeof(back), &returned));
    EXPECT_STREQ("127.0.0.7", back.szServer);
    // The output command is zero-initialised apart from its name. The first output reads state 0
    // afterward, and the journal records `state=0` with result 1.
    tagVODRELSwitchOutList outs;
    ASSERT_EQ(1, VODREL_GetDevConfig(admin, 0, VODREL_CFG_SWITCH_OUT_LIST, &outs, sizeof(outs), &returned));
    EXPECT_EQ(0, outs.stEntries[0].nState);
    EXPECT_NE(std::string::npos, Journal().find("name=Siren state=0 -> 1"));
}

TEST_F(ConfigTest, ANewAddressMovesTheDeviceAndBreaksItsOldConnections)
{
    ExceptionLog exceptions;
    ASSERT_EQ(1, VODREL_SetExceptionCallBack(ExceptionLog::Callback, &exceptions));
    tagVODRELDeviceInfo info{};
    void* login = VODREL_Login_All("127.0.20.1", 8000, "admin", "pw1", &info);
    ASSERT_NE(nullptr, login);
    tagVODRELNetworkCfg net{};
    int returned = 0;
    ASSERT_EQ(1, VODREL_GetDevConfig(login, 1, VODREL_CFG_GET_NETWORK, &net, sizeof(net), &returned));
    EXPECT_STREQ("127.0.20.1", net.szIpv4);
    std::strcpy(net.szIpv4, "192.168.1.20");
    EXPECT_EQ(0, VODREL_SetDevConfig(login, 1, VODREL_CFG_SET_NETWORK, &net, sizeof(net)));
    EXPECT_EQ(VODREL_ERR_PARAMETER, VODREL_GetLastError());
    std::strcpy(net.szIpv4, "127.0.20.77");
    std::strcpy(net.szGateway, "127.0.20.254");
    ASSERT_EQ(1, VODREL_SetDevConfig(login, 1, VODREL_CFG_SET_NETWORK, &net, sizeof(net)));
    char address[32];
    ASSERT_EQ(1, VSIM_GetDeviceAddress("nvr", address, sizeof(address)));
    EXPECT_STREQ("127.0.20.77", address);
    EXPECT_EQ(nullptr, VODREL_Login_All("127.0.20.1", 8000, "admin", "pw1", &info));
    EXPECT_NE(nullptr, VODREL_Login_All("127.0.20.77", 8000, "admin", "pw1", &info));

    // `VSIM_Advance` counts milliseconds. After 999 ms no exception has arrived, and the next
    // millisecond, making 1000 in total, drops the old connection.
    ASSERT_EQ(1, VSIM_Advance(999));
    EXPECT_EQ(0u, exceptions.items.size());
    ASSERT_EQ(1, VSIM_Advance(1));
    // The test waits for the callback instead of reading `items` at once, because the report may
    // arrive after `VSIM_Advance` returns.
    ASSERT_TRUE(exceptions.WaitCount(1));
    EXPECT_EQ(login, exceptions.items[0].login);
    EXPECT_EQ(1u, exceptions.items.size());  // the login at the new address keeps its connection
}

// The clock starts in zone 27 at 16:15 in 2024. After setting 2024-01-31 23:59:50 in zone 23, the
// test advances 15000 ms. 23:59:50 plus 15 s crosses midnight and the month end, giving 02-01
// 00:00:05 with the zone kept.
TEST_F(ConfigTest, DeviceTimeKeepsItsZoneAndTheTimeItWasSetTo)
{
    void* admin = Login();
    void* viewer = Login("127.0.20.1", 8000, "viewer", "pw2");
    tagVODRELSystemTimeInfo now{};
    ASSERT_EQ(1, VODREL_GetSystemTimeCfg(admin, &now));
    EXPECT_EQ(27, now.nTimeZone);  // UTC+8
    EXPECT_EQ(2024, now.nYear);
    EXPECT_EQ(16, now.nHour);
    EXPECT_EQ(15, now.nMinute);

    tagVODRELSystemTimeInfo set{};
    set.nTimeZone = 23;  // UTC+5:45
    set.nYear = 2024;
    set.nMonth = 1;
    set.nDay = 31;
    set.nHour = 23;
    set.nMinute = 59;
    set.nSecond = 50;
    // A viewer may read the time but not set it.
    EXPECT_EQ(0, VODREL_SetSystemTimeCfg(viewer, &set));
    EXPECT_EQ(VODREL_ERR_NO_PERMISSION, VODREL_GetLastError());
    ASSERT_EQ(1, VODREL_SetSystemTimeCfg(admin, &set));
    ASSERT_EQ(1, VSIM_Advance(15000));
    tagVODRELSystemTimeInfo later{};
    ASSERT_EQ(1, VODREL_GetSystemTimeCfg(admin, &later));
    EXPECT_EQ(23, later.nTimeZone);
    EXPECT_EQ(2, later.nMonth);
    EXPECT_EQ(1, later.nDay);
    EXPECT_EQ(0, later.nHour);
    EXPECT_EQ(0, later.nMinute);
    EXPECT_EQ(5, later.nSecond);

    struct Bad {
        int zone;
        int month;
        int day;
        int hour;
    };
    // The rejected values are zone 34 and zone -1, February 30 (even in leap year 2024), month 13
    // and hour 24. Each case starts from the valid `set`, so only the listed fields can cause the
    // rejection.
    for (const Bad& b : {Bad{34, 1, 1, 0}, Bad{-1, 1, 1, 0}, Bad{14, 2, 30, 0}, Bad{14, 13, 1, 0}, Bad{14, 1, 1, 24}}) {
        tagVODRELSystemTimeInfo t = set;
        t.nTimeZone = b.zone;
        t.nMonth = b.month;
        t.nDay = b.day;
        t.nHour = b.hour;
        EXPECT_EQ(0, VODREL_SetSystemTimeCfg(admin, &t)) << b.zone << " " << b.month << "/" << b.day;
        EXPECT_EQ(VODREL_ERR_PARAMETER, VODREL_GetLastError());
    }
}

// The camera's defend plan starts with day 0, section 0 beginning at "24:00:00". Every day is
// rewritten to run from 00:00:00 to 23:59:59. Reading channel 1 returns what was written on
// channel 0, and the status is kept per plan kind: defend reads 1 and motion reads 0.
TEST_F(ConfigTest, WeekPlansAreKeptPerChannelAndKind)
{
    void* admin = Login();
    void* cam = Login("127.0.20.2", 80);
    tagVODRELPlanWeek plan;
    ASSERT_EQ(1, VODREL_GetChnWeekPlan(cam, 0, VODREL_WEEKPLAN_DEFEND, &plan));
    EXPECT_STREQ("24:00:00", plan.stDays[0].stSections[0].szBegin);
    for (tagVODRELPlanDay& day : plan.stDays) {
        std::strcpy(day.stSections[0].szBegin, "00:00:00");
        std::strcpy(day.stSections[0].szEnd, "23:59:59");
    }
    ASSERT_EQ(1, VODREL_SetChnWeekPlanStatus(cam, 0, VODREL_WEEKPLAN_DEFEND, 1));
    ASSERT_EQ(1, VODREL_SetChnWeekPlan(cam, 0, VODREL_WEEKPLAN_DEFEND, &plan));
    tagVODRELPlanWeek back;
    ASSERT_EQ(1, VODREL_GetChnWeekPlan(cam, 1, VODREL_WEEKPLAN_DEFEND, &back));
    EXPECT_STREQ("23:59:59", back.stDays[6].stSections[0].szEnd);
    int status = 0;
    ASSERT_EQ(1, VODREL_GetChnWeekPlanStatus(cam, 1, VODREL_WEEKPLAN_DEFEND, &status));
    EXPECT_EQ(1, status);
    ASSERT_EQ(1, VODREL_GetChnWeekPlanStatus(cam, 1, VODREL_WEEKPLAN_MOTION, &status));
    EXPECT_EQ(0, status);

    // An end time of "25:00:00" in any section makes the whole plan invalid.
    std::strcpy(plan.stDays[2].stSections[1].szEnd, "25:00:00");
    EXPECT_EQ(0, VODREL_SetChnWeekPlan(cam, 0, VODREL_WEEKPLAN_DEFEND, &plan));
    EXPECT_EQ(VODREL_ERR_PARAMETER, VODREL_GetLastError());
    // A recorder has no channel 0.
    EXPECT_EQ(0, VODREL_GetChnWeekPlan(admin, 0, VODREL_WEEKPLAN_DEFEND, &plan));
    // A status of 2 and plan kind 16 are both rejected.
    EXPECT_EQ(0, VODREL_SetChnWeekPlanStatus(cam, 0, VODREL_WEEKPLAN_DEFEND, 2));
    EXPECT_EQ(0, VODREL_GetChnWeekPlan(cam, 0, static_cast<tagVODRELWeekPlanEvent>(16), &plan));
}

// A 10-byte buffer fails and reports the needed size, which counts the terminator. The successful
// call then returns one less than that size, because the returned length excludes the NUL.
TEST_F(ConfigTest, CapabilityAndTrafficStatistics)
{
    void* login = Login();
    char xml[VODREL_CAPABILITY_LEN];
    int returned = 0;
    EXPECT_EQ(0, VODREL_GetDeviceCapability(login, 1, xml, 10, &returned));
    EXPECT_EQ(VODREL_ERR_BUFFER_TOO_SMALL, VODREL_GetLastError());
    const int needed = returned;
    ASSERT_EQ(1, VODREL_GetDeviceCapability(login, 1, xml, sizeof(xml), &returned));
    EXPECT_EQ(needed - 1, returned);
    EXPECT_EQ(0, std::strncmp("<?xml", xml, 5));
    EXPECT_NE(nullptr, std::strstr(xml, "<Channels>4</Channels>"));

    // The five-hour window before `kHour8` yields five entries: main traffic is 450000 KB in the
    // first entry and sub traffic is 45000 KB in the fifth.
    tagVODRELTrafficStatisticsCond cond{};
    cond.nChannel = 1;
    cond.llBegin = kHour8 - 5 * 3600;
    cond.llEnd = kHour8;
    tagVODRELTrafficStatisticsData data;
    ASSERT_EQ(1, VODREL_GetTrafficStatistic(login, &cond, &data));
    EXPECT_EQ(5, data.nCount);
    EXPECT_EQ(450000, data.nMainKBytes[0]);
    EXPECT_EQ(45000, data.nSubKBytes[4]);
    // A 100-day window returns no more than `VODREL_TRAFFIC_ENTRIES` entries. Channel 9 is out of
    // range and fails.
    cond.llBegin = kHour8 - 100 * 86400;
    ASSERT_EQ(1, VODREL_GetTrafficStatistic(login, &cond, &data));
    EXPECT_EQ(VODREL_TRAFFIC_ENTRIES, data.nCount);
    cond.nChannel = 9;
    EXPECT_EQ(0, VODREL_GetTrafficStatistic(login, &cond, &data));
}
