// Logins and their errors, handle life cycles, channels, reboot, devices going away and faults.
#include "vodrel_fixture.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

using LoginTest = VodrelTest;

// Exercises logins and handle life cycles against the simulated devices. The tests cover login
// errors by address, port, user and password; the per-device login limit; what Logout closes; how
// late, double or wrong-kind stops are refused and counted in VSIM_Stats; and the channel list.
// They also cover devices going offline or rebooting, and faults injected with VSIM_AddFault. As
// used here, a fault names a function (with or without the VODREL_ prefix), a device key or "*", a
// handle or 0, an error, a count (1 once, -1 always), a delay in milliseconds and a number of
// matching calls to let pass first. Error codes are read with VODREL_GetLastError right after the
// failing call.
TEST_F(LoginTest, LoginErrorsAndDeviceInformation)
{
    struct Case {
        const char* address;
        unsigned short port;
        const char* user;
        const char* password;
        int error;  // 0: success
        int kind;
        int channels;
    };
    // The cases run in order on one fixture. Every successful login is logged out at once, so the
    // three-login limit of the nvr device is never reached. A null password counts as a wrong one.
    const Case cases[] = {
        {"127.0.20.1", 8000, "admin", "pw1", 0, VODREL_DEVKIND_NVR, 4},
        {"127.0.20.1", 0, "viewer", "pw2", 0, VODREL_DEVKIND_NVR, 4},  // port 0: the device's own
        {"localhost", 80, "admin", "pw1", 0, VODREL_DEVKIND_IPC, 1},
        {"127.0.20.3", 80, "admin", "pw1", 0, 7, 1},  // a kind the service refuses still logs in
        {"127.0.20.99", 80, "admin", "pw1", VODREL_ERR_NETWORK, 0, 0},
        {"127.0.20.1", 8001, "admin", "pw1", VODREL_ERR_NETWORK, 0, 0},
        {"127.0.20.4", 80, "admin", "pw1", VODREL_ERR_NETWORK, 0, 0},  // offline
        {"127.0.20.5", 80, "admin", "pw1", VODREL_ERR_TIMEOUT, 0, 0},  // slow
        {"127.0.20.1", 8000, "nobody", "pw1", VODREL_ERR_NO_SUCH_USER, 0, 0},
        {"127.0.20.1", 8000, "admin", "wrong", VODREL_ERR_WRONG_PASSWORD, 0, 0},
        {"127.0.20.1", 8000, "admin", nullptr, VODREL_ERR_WRONG_PASSWORD, 0, 0},
    };
    for (const Case& c : cases) {
        tagVODRELDeviceInfo info{};
        // Filling info with 0x55 makes any field the login fails to write show up as a wrong value
        // rather than a lucky zero.
        std::memset(&info, 0x55, sizeof(info));
        void* login = VODREL_Login_All(c.address, c.port, c.user, c.password, &info);
        if (c.error == 0) {
            ASSERT_NE(nullptr, login) << c.address << " error " << VODREL_GetLastError();
            EXPECT_EQ(c.kind, info.nDevKind) << c.address;
            EXPECT_EQ(c.channels, info.nChannelCount) << c.address;
            EXPECT_EQ(1, VODREL_Logout(login));
        } else {
            EXPECT_EQ(nullptr, login) << c.address;
            EXPECT_EQ(c.error, VODREL_GetLastError()) << c.address << " " << c.user;
        }
    }
    // Refused logins leave nothing open, and each successful one was logged out.
    EXPECT_EQ(0, Stats().nLoginsOpen);
}

// The limit is three logins per device. The fourth nvr login fails with MAX_LOGINS while the cam
// still accepts one, and a logout frees a slot.
TEST_F(LoginTest, LoginLimitIsPerDevice)
{
    void* logins[3];
    for (void*& l : logins) {
        l = Login();
    }
    tagVODRELDeviceInfo info{};
    EXPECT_EQ(nullptr, VODREL_Login_All("127.0.20.1", 8000, "admin", "pw1", &info));
    EXPECT_EQ(VODREL_ERR_MAX_LOGINS, VODREL_GetLastError());
    EXPECT_NE(nullptr, Login("127.0.20.2", 80));
    EXPECT_EQ(3, VSIM_GetDeviceLogins("nvr"));
    ASSERT_EQ(1, VODREL_Logout(logins[0]));
    EXPECT_NE(nullptr, Login());
    // Open: three nvr logins plus the cam gives 4. Ever: those four plus the new nvr login gives
    // 5. The refused login counts in neither.
    EXPECT_EQ(4, Stats().nLoginsOpen);
    EXPECT_EQ(5, Stats().nLoginsEver);
}

TEST_F(LoginTest, LogoutClosesItsHandlesAndLateStopsAreHarmless)
{
    void* login = Login();
    const long long live = OpenLive(login);
    tagVODRELEventFindCond cond{};
    cond.nChannel = 1;
    cond.llBegin = kHour8 - 3600;
    cond.llEnd = kHour8;
    const long long search = VODREL_FindFileByEvent(login, &cond);
    tagVODRELPlayBackCondition span{};
    span.nChannel = 1;
    span.llBegin = kHour8 - 600;
    span.llEnd = kHour8 - 540;
    const long long download = VODREL_GetFileByTime(login, &span, Path("dl.mp4").c_str(), VODREL_MEDIA_MP4);
    // Voice talk opens with null callback and user.
    const long long talk = VODREL_StartVoiceCom(login, 1, nullptr, nullptr);
    ASSERT_NE(0, search);
    ASSERT_NE(0, download);
    ASSERT_NE(0, talk);
    ASSERT_EQ(1, VODREL_SaveRealData(live, Path("rec").c_str(), VODREL_MEDIA_MP4));

    ASSERT_EQ(1, VODREL_Logout(login));
    VSIM_Stats stats = Stats();
    // Logout also closed the recording started by SaveRealData, counted in nSaveOpen.
    EXPECT_EQ(0, stats.nLiveOpen + stats.nSearchOpen + stats.nDownloadOpen + stats.nTalkOpen + stats.nSaveOpen);
    EXPECT_EQ(0, stats.nLoginsOpen);

    // Stops of what the logout closed answer 1 and are counted; the login itself cannot close twice.
    EXPECT_EQ(1, VODREL_StopRealPlay(live));
    EXPECT_EQ(1, VODREL_FindClose(search));
    EXPECT_EQ(1, VODREL_StopGetFile(download));
    EXPECT_EQ(1, VODREL_StopVoiceCom(talk));
    EXPECT_EQ(0, VODREL_Logout(login));
    // The second logout fails like a double stop and is counted as one.
    EXPECT_EQ(VODREL_ERR_STREAM_NOT_EXIST, VODREL_GetLastError());
    stats = Stats();
    EXPECT_EQ(4, stats.nStopsAfterLogout);
    EXPECT_EQ(1, stats.nDoubleStops);
    // Other calls on a closed login are refused.
    char url[VODREL_URL_LEN];
    // A closed login is reported as PARAMETER, not as STREAM_NOT_EXIST.
    EXPECT_EQ(0, VODREL_GetStreamUrl(login, 1, 0, url));
    EXPECT_EQ(VODREL_ERR_PARAMETER, VODREL_GetLastError());
}

TEST_F(LoginTest, StopsOfUnknownStoppedOrForeignHandlesAreRefusedAndCounted)
{
    void* login = Login();
    const long long live = OpenLive(login);
    // A second live stream on the same login, stopped at once to serve as an already-stopped
    // handle.
    const long long stopped = OpenLive(login, 1, 1);
    ASSERT_EQ(1, VODREL_StopRealPlay(stopped));

    struct Case {
        const char* what;
        int (*stop)(long long);
        long long handle;
        // Pointer to the VSIM_Stats counter that this refusal must raise by exactly one.
        int VSIM_Stats::*counter;
    };
    // 0x7FFFFFFF is a handle the test never opened. A stop of the wrong kind is refused even when
    // the handle is no longer open.
    const Case cases[] = {
        {"unknown handle", VODREL_StopRealPlay, 0x7FFFFFFF, &VSIM_Stats::nBadHandleCalls},
        {"stopped twice", VODREL_StopRealPlay, stopped, &VSIM_Stats::nDoubleStops},
        {"playback stop of a live stream", VODREL_StopPlayBack, live, &VSIM_Stats::nWrongKindStops},
        {"search close of a live stream", VODREL_FindClose, live, &VSIM_Stats::nWrongKindStops},
        {"download stop of a stopped live stream", VODREL_StopGetFile, stopped, &VSIM_Stats::nWrongKindStops},
    };
    for (const Case& c : cases) {
        const VSIM_Stats before = Stats();
        EXPECT_EQ(0, c.stop(c.handle)) << c.what;
        EXPECT_EQ(VODREL_ERR_STREAM_NOT_EXIST, VODREL_GetLastError()) << c.what;
        EXPECT_EQ(before.*c.counter + 1, Stats().*c.counter) << c.what;
    }
    // The live stream survived the refused stops.
    EXPECT_EQ(1, VODREL_StopRealPlay(live));
}

TEST_F(LoginTest, ChannelListFillsAtMostTheCapacity)
{
    void* login = Login();
    tagVODRELVideoChlDetailInfo channels[4];
    // count is in/out: the capacity on entry, and the number filled on return. A capacity of 2
    // yields 2 even though the device has four channels.
    int count = 2;
    ASSERT_EQ(1, VODREL_QueryVideoChlDetailList(login, &count, channels));
    EXPECT_EQ(2, count);
    count = 4;
    ASSERT_EQ(1, VODREL_QueryVideoChlDetailList(login, &count, channels));
    ASSERT_EQ(4, count);
    struct Expect {
        int channel;
        int ptz;
        int status;
        int streams;
    };
    // Channel 2 is offline (status 0), channels 3 and 4 have PTZ, and only channel 1 has two
    // streams.
    const Expect expected[] = {{1, 0, 1, 2}, {2, 0, 0, 1}, {3, 1, 1, 1}, {4, 1, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(expected[i].channel, channels[i].nChannel);
        EXPECT_EQ(expected[i].ptz, channels[i].nPtz);
        EXPECT_EQ(expected[i].status, channels[i].nStatus);
        EXPECT_EQ(expected[i].streams, channels[i].nStreamCount);
    }
    // A negative capacity is refused with PARAMETER.
    count = -1;
    EXPECT_EQ(0, VODREL_QueryVideoChlDetailList(login, &count, channels));
    EXPECT_EQ(VODREL_ERR_PARAMETER, VODREL_GetLastError());
}

TEST_F(LoginTest, DeviceGoingAwayBreaksItsLoginsUntilItReturns)
{
    ExceptionLog exceptions;
    ASSERT_EQ(1, VODREL_SetExceptionCallBack(ExceptionLog::Callback, &exceptions));
    void* login = Login();
    // Going offline sends CONNECTION_LOST to each of the device's logins, carrying the registered
    // user pointer.
    ASSERT_EQ(1, VSIM_SetDeviceOnline("nvr", 0));
    ASSERT_TRUE(exceptions.WaitCount(1));
    EXPECT_EQ(login, exceptions.items[0].login);
    EXPECT_EQ(VODREL_EXCEPTION_CONNECTION_LOST, exceptions.items[0].type);
    EXPECT_EQ(&exceptions, exceptions.items[0].user);

    char url[VODREL_URL_LEN];
    EXPECT_EQ(0, VODREL_GetStreamUrl(login, 1, 0, url));
    EXPECT_EQ(VODREL_ERR_NETWORK, VODREL_GetLastError());
    tagVODRELDeviceInfo info{};
    EXPECT_EQ(nullptr, VODREL_Login_All("127.0.20.1", 8000, "admin", "pw1", &info));
    EXPECT_EQ(VODREL_ERR_NETWORK, VODREL_GetLastError());

    // Back online, the very same login handle works again without a new login.
    ASSERT_EQ(1, VSIM_SetDeviceOnline("nvr", 1));
    EXPECT_EQ(1, VODREL_GetStreamUrl(login, 1, 0, url));
    EXPECT_STREQ("vsim://nvr/ch1/s0", url);
}

TEST_F(LoginTest, RebootNeedsAnAdministratorAndKeepsTheDeviceAwayForItsRebootTime)
{
    ExceptionLog exceptions;
    ASSERT_EQ(1, VODREL_SetExceptionCallBack(ExceptionLog::Callback, &exceptions));
    void* viewer = Login("127.0.20.1", 8000, "viewer", "pw2");
    void* admin = Login();
    // The viewer account lacks the right to reboot.
    EXPECT_EQ(0, VODREL_Reboot(viewer));
    EXPECT_EQ(VODREL_ERR_NO_PERMISSION, VODREL_GetLastError());
    ASSERT_EQ(1, VODREL_Reboot(admin));
    // The reboot drops both logins, so two CONNECTION_LOST exceptions arrive.
    ASSERT_TRUE(exceptions.WaitCount(2));
    for (const ExceptionRecord& r : exceptions.items) {
        EXPECT_EQ(VODREL_EXCEPTION_CONNECTION_LOST, r.type);
    }
    tagVODRELDeviceInfo info{};
    EXPECT_EQ(nullptr, VODREL_Login_All("127.0.20.1", 8000, "admin", "pw1", &info));
    // The device stays away for 5000 ms of simulated time: it is still refused at 4999 ms and
    // accepts a login one millisecond later.
    ASSERT_EQ(1, VSIM_Advance(4999));
    EXPECT_EQ(nullptr, VODREL_Login_All("127.0.20.1", 8000, "admin", "pw1", &info));
    ASSERT_EQ(1, VSIM_Advance(1));
    EXPECT_NE(nullptr, VODREL_Login_All("127.0.20.1", 8000, "admin", "pw1", &info));
}

TEST_F(LoginTest, InjectedFaultsFireByFunctionDeviceHandleAndCount)
{
    void* nvr = Login();
    void* cam = Login("127.0.20.2", 80);
    tagVODRELPlayBackCondition span{};
    span.nChannel = 1;
    span.llBegin = kHour8 - 600;
    span.llEnd = kHour8 - 540;
    const long long dl1 = VODREL_GetFileByTime(nvr, &span, Path("a.mp4").c_str(), VODREL_MEDIA_MP4);
    const long long dl2 = VODREL_GetFileByTime(nvr, &span, Path("b.mp4").c_str(), VODREL_MEDIA_MP4);
    ASSERT_NE(0, dl1);
    ASSERT_NE(0, dl2);

    // Fires once on any device, so the first login fails and the second succeeds.
    VSIM_Fault once{"Login_All", "*", 0, VODREL_ERR_WRONG_PASSWORD, 1, 0, 0};
    // Count -1 fires on every call, but only on device "cam"; a reboot of nvr still goes through.
    VSIM_Fault camOnly{"VODREL_Reboot", "cam", 0, VODREL_ERR_NO_PERMISSION, -1, 0, 0};
    // Lets two matching calls pass and fires on the third, once, so the results run 1, 1, 0, 1.
    VSIM_Fault thirdFetch{"FindNextFileByEventOrSmart", "*", 0, VODREL_ERR_NETWORK, 1, 0, 2};
    // Bound to handle dl1 only, and on every call, so dl2 is untouched.
    VSIM_Fault oneDownload{"PlayBackControl", "*", dl1, VODREL_ERR_NETWORK, -1, 0, 0};
    for (const VSIM_Fault* f : {&once, &camOnly, &thirdFetch, &oneDownload}) {
        ASSERT_EQ(1, VSIM_AddFault(f));
    }

    tagVODRELDeviceInfo info{};
    EXPECT_EQ(nullptr, VODREL_Login_All("127.0.20.1", 8000, "admin", "pw1", &info));
    EXPECT_EQ(VODREL_ERR_WRONG_PASSWORD, VODREL_GetLastError());
    EXPECT_NE(nullptr, VODREL_Login_All("127.0.20.1", 8000, "admin", "pw1", &info));

    EXPECT_EQ(0, VODREL_Reboot(cam));
    EXPECT_EQ(VODREL_ERR_NO_PERMISSION, VODREL_GetLastError());
    EXPECT_EQ(1, VODREL_Reboot(nvr));
    // Waits out the nvr reboot so the search below can reach the device again.
    ASSERT_EQ(1, VSIM_Advance(5000));

    tagVODRELEventFindCond cond{};
    cond.nChannel = 1;
    cond.llBegin = kHour8 - 7200;
    cond.llEnd = kHour8;
    const long long search = VODREL_FindFileByEvent(nvr, &cond);
    tagVODRELEventFindData data;
    EXPECT_EQ(1, VODREL_FindNextFileByEventOrSmart(search, &data));
    EXPECT_EQ(1, VODREL_FindNextFileByEventOrSmart(search, &data));
    EXPECT_EQ(0, VODREL_FindNextFileByEventOrSmart(search, &data));
    EXPECT_EQ(1, VODREL_FindNextFileByEventOrSmart(search, &data));

    long long position = 0;
    EXPECT_EQ(0, VODREL_PlayBackControl(dl1, VODREL_PLAYCTRL_GET_TIME, &position));
    EXPECT_EQ(1, VODREL_PlayBackControl(dl2, VODREL_PLAYCTRL_GET_TIME, &position));

    VSIM_ClearFaults();
    EXPECT_EQ(1, VODREL_PlayBackControl(dl1, VODREL_PLAYCTRL_GET_TIME, &position));
    // The journal records the faulted call with its arguments, the word fault, the result and the
    // error code.
    EXPECT_NE(std::string::npos,
              Journal().find("Login_All address=127.0.20.1 port=8000 user=admin fault -> 0 err=101"));
}

TEST_F(LoginTest, AlarmRegistrationFailureLeavesTheLoginToItsCaller)
{
    // The fault fires once, on the alarm registration of device "nvr".
    VSIM_Fault fault{"SetAlarmCallBack", "nvr", 0, VODREL_ERR_NETWORK, 1, 0, 0};
    ASSERT_EQ(1, VSIM_AddFault(&fault));
    AlarmLog alarms;
    void* login = Login();
    EXPECT_EQ(0, VODREL_SetAlarmCallBack(login, AlarmLog::Callback, &alarms, 0));
    EXPECT_EQ(VODREL_ERR_NETWORK, VODREL_GetLastError());
    // A failed alarm registration does not log the login out; the caller still owns it and can log
    // out normally.
    EXPECT_EQ(1, VODREL_Logout(login));
    EXPECT_EQ(0, Stats().nLoginsOpen);
    // One login and one logout: the failed registration added no retry login and no logout of its
    // own.
    EXPECT_EQ(2, VSIM_GetCallCount("VODREL_Login_All") + VSIM_GetCallCount("Logout"));
}

TEST_F(LoginTest, ClearingTheFaultsLetsADelayedCallGo)
{
    void* nvr = Login();
    // Error 0 with a 60000 ms delay, so the matching Reboot is held but not failed.
    VSIM_Fault hold{"Reboot", "nvr", 0, 0, 1, 60000, 0};
    ASSERT_EQ(1, VSIM_AddFault(&hold));
    const long long before = VSIM_GetCallCount("Reboot");
    std::atomic<int> result{-1};
    std::thread caller([&result, nvr] { result = VODREL_Reboot(nvr); });
    // The count moves under the stand-in's lock, which the call lets go only inside its delay.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledBound(10000));
    while (VSIM_GetCallCount("Reboot") == before && std::chrono::steady_clock::now() < bound) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // not a bare spin: it would hold a core
    }
    EXPECT_EQ(before + 1, VSIM_GetCallCount("Reboot"));
    // Still -1: the call is counted but has not returned while the fault holds it.
    EXPECT_EQ(-1, result.load());
    const auto released = std::chrono::steady_clock::now();
    VSIM_ClearFaults();
    caller.join();
    EXPECT_EQ(1, result.load());
    // Returning well before the 60 s delay shows that clearing the faults released the held call.
    EXPECT_LT(std::chrono::steady_clock::now() - released, std::chrono::seconds(30));
}
