// The SDK wrapper against the SDK stand-in: error conversion, call pattern, logins.

#include "test_device_sdk_env.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

namespace {

// Drives the wrapper returned by Sdk() through the VodrelSimTest fixture: tests log in with
// Login(), arm SDK failures with AddFault, then check return codes, output arguments, the
// simulation's counters from VSIM_GetStats, its journal and the wrapper's log file. Error
// conversion is checked against a table of SDK error, mode and expected code; wrapped calls return
// 0 on success and the converted last error on failure, while the Raw forms keep the SDK's own
// return values. Log contents are polled with WaitUntil rather than read once. The last tests call
// ExitInstance and then start the wrapper again with InitInstance.
struct ConvertCase {
    // Raw SDK error, the first argument of ConvertErrCode.
    int sdkError;
    // Second argument of ConvertErrCode; most rows use 0, and rows with 1 show where the result
    // depends on it, e.g. error 1 gives 5000 in mode 0 but 5093 in mode 1, and 101 gives 5013
    // versus 5092.
    int mode;
    int expected;
};

// The whole conversion table, with the codes that differ by mode.
const ConvertCase kConvertCases[] = {
    {0, 0, 1},       {9999, 0, 1},   {41, 0, 1},     {1, 0, 5000},   {1, 1, 5093},   {2, 0, 5000},    {2, 1, 5000},
    {7, 0, 5},       {1003, 0, 5},   {8, 0, 4},      {38, 0, 4},     {13, 0, 5015},  {14, 0, 5016},   {19, 0, 5023},
    {22, 0, 5011},   {25, 0, 5018},  {26, 0, 5019},  {34, 0, 5013},  {34, 1, 5013},  {101, 0, 5013},  {101, 1, 5092},
    {102, 0, 5011},  {104, 0, 5012}, {104, 1, 5092}, {105, 0, 5070}, {106, 0, 5071}, {107, 0, 5072},  {108, 0, 5005},
    {300, 0, 5066},  {301, 0, 5067}, {307, 0, 5069}, {310, 0, 5037}, {311, 0, 5038}, {312, 0, 5040},  {313, 0, 5041},
    {500, 0, 5001},  {501, 0, 5003}, {502, 0, 5004}, {503, 0, 5008}, {504, 0, 5009}, {2000, 0, 5063}, {2001, 0, 5064},
    {2002, 0, 5065}, {9999, 1, 1},
};

// Written by RecordAlarm and read by the alarm test; atomic so the test can read them whichever
// thread runs the handler.
std::atomic<int> g_nAlarms{0};
std::atomic<void*> g_pAlarmLogin{nullptr};
std::atomic<int> g_nAlarmType{0};

// Has the signature stored in gfnVodrelAlarmMessCallBack; keeps only the login handle and alarm
// type, and bumps the count last so a reader that sees the new count also sees both stores under
// the default sequentially consistent ordering.
void RecordAlarm(void* loginHandle, int /*channel*/, tagVODRELAlarmInfo info, void* /*buffer*/, int /*length*/,
                 void* /*userData*/)
{
    g_pAlarmLogin = loginHandle;
    g_nAlarmType = info.nType;
    ++g_nAlarms;
}

}  // namespace

using DeviceSdkTest = VodrelSimTest;

// The error code and mode streamed into the message identify which table row failed.
TEST_F(DeviceSdkTest, ConvertsEveryErrorCodeByTable)
{
    for (const ConvertCase& c : kConvertCases) {
        EXPECT_EQ(Sdk()->ConvertErrCode(c.sdkError, c.mode), c.expected) << c.sdkError << " mode " << c.mode;
    }
}

// The call with 0 comes before the one with 9999, so once the 9999 line is in the log, a line for
// 0 would already be there if it had been written in call order; the negative check therefore runs
// only after the wait succeeds.
TEST_F(DeviceSdkTest, ConversionLogsEveryFailureButNotZero)
{
    Sdk()->ConvertErrCode(0, 0);
    Sdk()->ConvertErrCode(9999, 0);
    ASSERT_TRUE(WaitUntil([this] { return ReadFileBytes(LogPath()).contains("call vodrel sdk fail(err:9999)"); }));
    EXPECT_FALSE(ReadFileBytes(LogPath()).contains("call vodrel sdk fail(err:0)"));
}

// An SDK failure of a wrapped call comes back as the conversion of the SDK's last error.
TEST_F(DeviceSdkTest, FailedCallAnswersTheConvertedLastError)
{
    void* block = Login();
    ASSERT_NE(block, nullptr);
    // A subset of the table, including 9999, which converts to 1 like 0 and 41 do.
    const ConvertCase cases[] = {{1, 0, 5000}, {8, 0, 4}, {7, 0, 5}, {9999, 0, 1}, {19, 0, 5023}, {502, 0, 5004}};
    for (const ConvertCase& c : cases) {
        // Each fault is followed by exactly one call, and the plain call after the loop returns 0,
        // so one armed fault is used up by one call.
        AddFault("GetSystemTimeCfg", c.sdkError);
        tagVODRELSystemTimeInfo time{};
        EXPECT_EQ(Sdk()->VODREL_GetSystemTimeCfg(block, &time), c.expected) << c.sdkError;
    }
    tagVODRELSystemTimeInfo time{};
    EXPECT_EQ(Sdk()->VODREL_GetSystemTimeCfg(block, &time), 0);
    EXPECT_EQ(Sdk()->VODREL_Logout(block), 0);
}

// Every wrapped entry given a null login block must answer 2 without reaching the SDK; an
// unchanged llCalls proves no call was forwarded. OpenMic takes the value 0 instead of a block
// pointer.
TEST_F(DeviceSdkTest, NullHandleBlockGivesTwoWithoutSdkCall)
{
    std::string url;
    long long handle = 0;
    int count = 0;
    tagVODRELPriviewInfo request{};
    tagVODRELEventFindCond condition{};
    char buffer[768] = {};
    // std::function lets one loop run entries with different signatures; the index in the failure
    // message names the entry.
    const std::function<int()> calls[] = {
        [] { return Sdk()->VODREL_Logout(nullptr); },
        [&] { return Sdk()->VODREL_QueryChannelNum(nullptr, &count); },
        [&] { return Sdk()->VODREL_QueryVideoChlDetailList(nullptr, &count, nullptr); },
        [] { return Sdk()->VODREL_Reboot(nullptr); },
        [&] { return Sdk()->VODREL_GetStreamUrl(nullptr, 1, 0, 0, url); },
        [&] { return Sdk()->VODREL_RealPlay(nullptr, &request, nullptr, nullptr, &handle); },
        [&] { return Sdk()->VODREL_StartVoiceCom(nullptr, 1, &handle); },
        [] { return Sdk()->VODREL_PTZControl_Other(nullptr, 1, VODREL_PTZ_TILT_UP, 5); },
        [&] { return Sdk()->VODREL_FindVodFileByEvent(nullptr, &condition, &handle); },
        [&] { return Sdk()->VODREL_GetDevConfig(nullptr, 1, VODREL_CFG_DEVICE_INFO, buffer, 768, &count); },
        [&] { return Sdk()->VODREL_SetDevConfig(nullptr, 1, VODREL_CFG_SET_NTP, buffer, 140); },
        [&] { return Sdk()->VODREL_LoginCloudDev(nullptr, nullptr, nullptr); },
        [] { return Sdk()->VODREL_OpenMic(0); },
    };
    VSIM_Stats before{};
    VSIM_GetStats(&before);
    for (size_t i = 0; i < sizeof(calls) / sizeof(calls[0]); ++i) {
        EXPECT_EQ(calls[i](), 2) << "call " << i;
    }
    VSIM_Stats after{};
    VSIM_GetStats(&after);
    // Equality proves that none of the entries above forwarded a call.
    EXPECT_EQ(after.llCalls, before.llCalls);
}

TEST_F(DeviceSdkTest, LoginFillsTheBlockAndLogoutClosesIt)
{
    // One login target with the device kind and channel count the wrapper must report.
    struct Case {
        const char* address;
        int port;
        int kind;
        int channels;
    };
    // Port 0 is port 80; only the low 16 bits of the port count.
    const Case cases[] = {{kSimCameraAddress, 0, VODREL_DEVKIND_IPC, 1},
                          {kSimRecorderAddress, kSimRecorderPort + 0x10000, VODREL_DEVKIND_NVR, 3}};
    // For the recorder, kSimRecorderPort + 0x10000 keeps only its low 16 bits, so the login
    // reaches kSimRecorderPort.
    for (const Case& c : cases) {
        void* block = nullptr;
        int kind = -1;
        ASSERT_EQ(Sdk()->VODREL_Login(kSimUser, kSimPassword, c.address, c.port, &block, &kind), 0) << c.address;
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(kind, c.kind);
        int channels = 0;
        EXPECT_EQ(Sdk()->VODREL_QueryChannelNum(block, &channels), 0);
        EXPECT_EQ(channels, c.channels);
        // The block holds the SDK's own login handle in pUserHandle; the Raw forms and the alarm
        // handler work with that handle rather than with the block.
        EXPECT_NE(static_cast<tagVodrelLoginBlock*>(block)->pUserHandle, nullptr);
        EXPECT_EQ(Sdk()->VODREL_Logout(block), 0);
    }
    // The journal records the port the SDK actually received: the camera case passed 0 and must
    // show up as 80.
    EXPECT_NE(Journal().find("Login_All address=127.0.0.21 port=80 "), std::string::npos);
    // Logging in also sets the SDK's connect wait and retry count.
    EXPECT_NE(Journal().find("SetConnectTime wait=10 tries=3"), std::string::npos);
    VSIM_Stats stats{};
    VSIM_GetStats(&stats);
    // Both logins happened and both were closed by Logout.
    EXPECT_EQ(stats.nLoginsOpen, 0);
    EXPECT_EQ(stats.nLoginsEver, 2);
}

TEST_F(DeviceSdkTest, RefusedLoginLeavesTheOutputsAlone)
{
    // Sentinel values that a refused login must leave unchanged.
    void* block = reinterpret_cast<void*>(0x1);
    int kind = -7;
    // A wrong password, an unknown user and an unreachable address each give a different converted
    // code.
    EXPECT_EQ(Sdk()->VODREL_Login(kSimUser, "wrong", kSimCameraAddress, 80, &block, &kind), 5013);
    EXPECT_EQ(Sdk()->VODREL_Login("nobody", kSimPassword, kSimCameraAddress, 80, &block, &kind), 5012);
    EXPECT_EQ(Sdk()->VODREL_Login(kSimUser, kSimPassword, "127.0.0.99", 80, &block, &kind), 5000);
    EXPECT_EQ(block, reinterpret_cast<void*>(0x1));
    EXPECT_EQ(kind, -7);
}

// When alarm callback registration fails, the SDK login has already been made (nLoginsEver is 1),
// so the wrapper must close it again: no open login remains and the device counts none.
TEST_F(DeviceSdkTest, FailedAlarmRegistrationLeavesNoLoginBehind)
{
    AddFault("SetAlarmCallBack", VODREL_ERR_THREAD);
    void* block = nullptr;
    int kind = -1;
    EXPECT_EQ(Sdk()->VODREL_Login(kSimUser, kSimPassword, kSimCameraAddress, 80, &block, &kind), 5000);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(kind, -1);
    VSIM_Stats stats{};
    VSIM_GetStats(&stats);
    EXPECT_EQ(stats.nLoginsOpen, 0);
    EXPECT_EQ(stats.nLoginsEver, 1);
    EXPECT_EQ(VSIM_GetDeviceLogins("cam"), 0);
    ASSERT_TRUE(WaitUntil([this] { return ReadFileBytes(LogPath()).contains("SetAlarmCallBack failed(err:25)"); }));
}

TEST_F(DeviceSdkTest, FailedExceptionRegistrationAtLoginIsOnlyLogged)
{
    // Unlike the alarm registration, a failing exception registration only produces a log line,
    // and Login still succeeds.
    AddFault("SetExceptionCallBack", VODREL_ERR_THREAD);
    void* block = Login();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Sdk()->VODREL_Logout(block), 0);
}

TEST_F(DeviceSdkTest, LogoutFreesTheBlockAlsoWhenTheSdkRefuses)
{
    void* block = Login();
    ASSERT_NE(block, nullptr);
    // Read before Logout, because the block is released even when the SDK refuses.
    void* userHandle = static_cast<tagVodrelLoginBlock*>(block)->pUserHandle;
    AddFault("Logout", VODREL_ERR_NETWORK);
    EXPECT_EQ(Sdk()->VODREL_Logout(block), 5000);
    // The SDK kept the login; close it through the raw form.
    EXPECT_EQ(VSIM_GetDeviceLogins("cam"), 1);
    // The Raw form follows the SDK convention and returns 1 on success.
    EXPECT_EQ(Sdk()->RawLogout(userHandle), 1);
    EXPECT_EQ(VSIM_GetDeviceLogins("cam"), 0);
}

TEST_F(DeviceSdkTest, BlockWithoutUserHandleIsRefused)
{
    // A zeroed block has a null pUserHandle; nChannelCount is set to 4 so that a wrapper answering
    // from the cached count would return 4 instead of refusing with 2.
    tagVodrelLoginBlock block{};
    block.nChannelCount = 4;
    int count = -1;
    EXPECT_EQ(Sdk()->VODREL_QueryChannelNum(&block, &count), 2);
    // Refusal leaves the output untouched.
    EXPECT_EQ(count, -1);
    EXPECT_EQ(Sdk()->VODREL_Logout(&block), 2);
}

TEST_F(DeviceSdkTest, EmptyPresetListIsAnAnswer)
{
    void* camera = Login();
    // The recorder's channel 1 has no PTZ, while the camera's channel 1 does.
    void* recorder = Login(kSimRecorderAddress, kSimRecorderPort);
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(recorder, nullptr);
    VODREL_PTZ_ALLPRESETS_S presets{};
    int returned = 0;
    // A PTZ channel without presets answers error 41 and an empty list.
    EXPECT_EQ(Sdk()->VODREL_GetDevConfig(camera, 1, VODREL_CFG_PTZ_PRESETS, &presets, sizeof(presets), &returned), 0);
    // The 41 answer is turned into success with an empty list.
    EXPECT_EQ(presets.nCount, 0);
    // A channel without PTZ does not support the list.
    EXPECT_EQ(Sdk()->VODREL_GetDevConfig(recorder, 1, VODREL_CFG_PTZ_PRESETS, &presets, sizeof(presets), &returned), 4);
    // Error 41 of any other command is a failure.
    AddFault("GetDevConfig", VODREL_ERR_NO_PRESET);
    tagVODRELDevBaseInfo info{};
    // The first call uses up the fault and gives 1, the same as the 41 row of the table; the
    // second call runs normally and fills the device info.
    EXPECT_EQ(Sdk()->VODREL_GetDevConfig(camera, 0, VODREL_CFG_DEVICE_INFO, &info, sizeof(info), &returned), 1);
    EXPECT_EQ(Sdk()->VODREL_GetDevConfig(camera, 0, VODREL_CFG_DEVICE_INFO, &info, sizeof(info), &returned), 0);
    EXPECT_STREQ(info.szSerial, "SN-CAM");
    EXPECT_EQ(Sdk()->VODREL_Logout(camera), 0);
    EXPECT_EQ(Sdk()->VODREL_Logout(recorder), 0);
}

TEST_F(DeviceSdkTest, RawFormsKeepTheSdkConventions)
{
    tagVODRELDeviceInfo info{};
    // Raw login returns the SDK's user handle directly, or nullptr on failure, and fills the SDK's
    // device info.
    void* userHandle = Sdk()->RawLoginAll(kSimRecorderAddress, kSimRecorderPort, kSimUser, kSimPassword, &info);
    ASSERT_NE(userHandle, nullptr);
    EXPECT_EQ(info.nChannelCount, 3);
    tagVODRELNetworkCfg network{};
    int returned = 0;
    // Raw config calls answer the SDK's 1 for success, not the wrapper's 0.
    EXPECT_EQ(Sdk()->RawGetDevConfig(userHandle, 1, VODREL_CFG_GET_NETWORK, &network, sizeof(network), &returned), 1);
    EXPECT_STREQ(network.szIpv4, kSimRecorderAddress);
    EXPECT_EQ(Sdk()->RawSetDevConfig(userHandle, 1, VODREL_CFG_SET_NETWORK, &network, sizeof(network)), 1);
    // Closing an unknown find handle answers 0 and leaves VODREL_ERR_STREAM_NOT_EXIST as the last
    // error.
    EXPECT_EQ(Sdk()->RawFindClose(12345), 0);
    EXPECT_EQ(Sdk()->RawGetLastError(), VODREL_ERR_STREAM_NOT_EXIST);
    EXPECT_EQ(Sdk()->RawLogout(userHandle), 1);
    // A failed raw login leaves the SDK error unconverted in RawGetLastError.
    EXPECT_EQ(Sdk()->RawLoginAll("127.0.0.99", 80, kSimUser, kSimPassword, &info), nullptr);
    EXPECT_EQ(Sdk()->RawGetLastError(), VODREL_ERR_NETWORK);
}

TEST_F(DeviceSdkTest, StreamUrlIsEmptyAfterAFailure)
{
    void* block = Login();
    ASSERT_NE(block, nullptr);
    // Pre-filled so the test can tell that a failure clears the string instead of leaving it as it
    // was.
    std::string url = "stale";
    EXPECT_EQ(Sdk()->VODREL_GetStreamUrl(block, 1, 0, 0, url), 0);
    EXPECT_FALSE(url.empty());
    // The camera reports one channel, so channel 9 fails.
    EXPECT_NE(Sdk()->VODREL_GetStreamUrl(block, 9, 0, 0, url), 0);
    EXPECT_TRUE(url.empty());
    EXPECT_EQ(Sdk()->VODREL_Logout(block), 0);
}

TEST_F(DeviceSdkTest, OpensLeaveZeroAfterAFailure)
{
    void* block = Login();
    ASSERT_NE(block, nullptr);
    tagVODRELPriviewInfo request{};
    request.nChannel = 1;
    request.nStreamIndex = 2;  // the camera has two streams
    long long stream = -1;
    // Stream index 2 is past the camera's two streams; the failure still writes 0 into the handle
    // output.
    EXPECT_EQ(Sdk()->VODREL_RealPlay(block, &request, nullptr, nullptr, &stream), 5004);
    EXPECT_EQ(stream, 0);
    long long file = -1;
    // A missing media file gives 5009 and also writes 0 into the output.
    EXPECT_EQ(Sdk()->VODREL_OpenMediaFile(AppPath("missing.mp4").toUtf8().constData(), &file), 5009);
    EXPECT_EQ(file, 0);
    // A talk handle is written only on success.
    AddFault("StartVoiceCom", VODREL_ERR_NOT_SUPPORTED);
    long long talk = -1;
    EXPECT_EQ(Sdk()->VODREL_StartVoiceCom(block, 1, &talk), 4);
    EXPECT_EQ(talk, -1);
    EXPECT_EQ(Sdk()->VODREL_Logout(block), 0);
}

TEST_F(DeviceSdkTest, DownloadKindsAndProgramCodesAreConverted)
{
    void* block = Login();
    ASSERT_NE(block, nullptr);
    // The search window lies two hours back and is 200 units long, in the units of VSIM_Now()
    // divided by 1000.
    const long long now = VSIM_Now() / 1000;
    tagVODRELPlayBackCondition condition{};
    condition.nChannel = 1;
    condition.llBegin = now - 7200;
    condition.llEnd = now - 7000;
    condition.nStreamType = 1;
    condition.nConnectType = 3;
    long long download = 0;
    ASSERT_EQ(Sdk()->VODREL_GetFileByTime(block, &condition, AppPath("byTime.mp4").toUtf8().constData(), 7, &download),
              0);
    // File kind 7 reaches the SDK as kind 1, as ConvertMediaFile(7) returns 1.
    EXPECT_NE(Journal().find("kind=1 "), std::string::npos);
    EXPECT_EQ(Sdk()->VODREL_StopGetFile(download), 0);

    long long live = OpenLive(block);
    ASSERT_NE(live, 0);
    // Format 2 converts to SDK format 1; the SDK adds the .ts extension to the given base path,
    // and the unsupported value is logged.
    EXPECT_EQ(Sdk()->VODREL_SaveRealData(live, AppPath("rec/live").toUtf8().constData(), 2), 0);
    EXPECT_TRUE(QFileInfo::exists(AppPath("rec/live.ts")));
    EXPECT_EQ(Sdk()->VODREL_StopSaveRealData(live), 0);
    ASSERT_EQ(Sdk()->VODREL_SetRenderScale(live, 1), 0);
    VSIM_HandleInfo info{};
    ASSERT_EQ(VSIM_GetHandleInfo(live, &info), 1);
    EXPECT_EQ(info.nRenderScale, 1);
    // The unknown scale 5 still answers 0 but reaches the SDK as scale 0, and is logged.
    EXPECT_EQ(Sdk()->VODREL_SetRenderScale(live, 5), 0);
    ASSERT_EQ(VSIM_GetHandleInfo(live, &info), 1);
    EXPECT_EQ(info.nRenderScale, 0);
    EXPECT_EQ(Sdk()->VODREL_StopRealPlay(live), 0);

    // Any nonzero value is passed to the SDK as enable=1.
    EXPECT_EQ(Sdk()->VODREL_EnabledGPUDecode(7), 0);
    EXPECT_NE(Journal().find("EnabledGPUDecode enable=1 -> 1"), std::string::npos);
    EXPECT_EQ(Sdk()->VODREL_Logout(block), 0);
    ASSERT_TRUE(WaitUntil([this] {
        const QByteArray log = ReadFileBytes(LogPath());
        return log.contains("unsupported media format(2)") && log.contains("unknown render scale(5)");
    }));
}

TEST_F(DeviceSdkTest, ConversionFunctionsByTable)
{
    // Pairs of input and expected output: only 0 stays 0, and every other tested value, including
    // -1, converts to 1.
    const int media[][2] = {{0, 0}, {1, 1}, {2, 1}, {9, 1}, {-1, 1}};
    for (const auto& m : media) {
        EXPECT_EQ(Sdk()->ConvtMediaFormatMurvToVodrel(m[0]), m[1]) << m[0];
    }
    const unsigned int kinds[][2] = {{0, 0}, {1, 1}, {7, 1}};
    for (const auto& k : kinds) {
        EXPECT_EQ(Sdk()->ConvertMediaFile(k[0]), static_cast<int>(k[1])) << k[0];
    }
    // Scales 0 and 1 pass through; 5 falls back to 0.
    const unsigned int scales[][2] = {{0, 0}, {1, 1}, {5, 0}};
    for (const auto& s : scales) {
        EXPECT_EQ(Sdk()->ConvtRenderScaleMurvToVodrel(s[0]), static_cast<int>(s[1])) << s[0];
    }
    void* context = nullptr;
    // With a null context each of these three entries answers 4.
    EXPECT_EQ(Sdk()->VODREL_BindNotify(context), 4);
    EXPECT_EQ(Sdk()->VODREL_UnbindNotify(context), 4);
    EXPECT_EQ(Sdk()->VODREL_StopMediaStream(context, 1), 4);
}

TEST_F(DeviceSdkTest, AlarmsOfALoginReachTheInstalledHandler)
{
    // The counter persists across tests, so it is reset before the handler is installed, and the
    // handler is installed before Login.
    g_nAlarms = 0;
    gfnVodrelAlarmMessCallBack = RecordAlarm;
    void* block = Login();
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(VSIM_RaiseAlarm("cam", 1, VODREL_ALARM_MOTION, nullptr), 1);
    // Advancing simulated time delivers the raised alarm to the handler.
    ASSERT_EQ(VSIM_Advance(10), 1);
    EXPECT_EQ(g_nAlarms.load(), 1);
    // The handler receives the SDK's user handle, not the wrapper's block.
    EXPECT_EQ(g_pAlarmLogin.load(), static_cast<tagVodrelLoginBlock*>(block)->pUserHandle);
    EXPECT_EQ(g_nAlarmType.load(), VODREL_ALARM_MOTION);
    // Without a handler the entry drops the report.
    gfnVodrelAlarmMessCallBack = nullptr;
    ASSERT_EQ(VSIM_RaiseAlarm("cam", 1, VODREL_ALARM_MOTION, nullptr), 1);
    ASSERT_EQ(VSIM_Advance(10), 1);
    EXPECT_EQ(g_nAlarms.load(), 1);
    EXPECT_EQ(Sdk()->VODREL_Logout(block), 0);
}

TEST_F(DeviceSdkTest, StartUpFailsOnlyOnLogPathAndInit)
{
    // Stops the running wrapper so the next InitInstance goes through the full start sequence.
    Sdk()->ExitInstance();
    AddFault("Init", VODREL_ERR_THREAD);
    // A failing Init aborts the start with 5018.
    EXPECT_EQ(Sdk()->InitInstance(), 5018);
    // The exception entry and the receive time-outs are not needed to start. A start after a
    // clean-up reads the simulation file again, so these faults are written into it.
    QByteArray simulation(SimulationJson());
    // Inserts the faults array just before the final closing brace of the JSON object, so it
    // becomes its last member.
    simulation.insert(simulation.lastIndexOf('}'), R"(, "faults": [
        {"function": "SetExceptionCallBack", "error": 25, "count": 1},
        {"function": "SetRevTimeOut", "error": 2, "count": 1}])");
    QFile file(AppPath("vodrelsim.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(simulation);
    file.close();
    // The start succeeds despite both faults; the journal shows the log folder passed with a
    // trailing slash.
    EXPECT_EQ(Sdk()->InitInstance(), 0);
    EXPECT_NE(Journal().find("SetLogPath folder=" + QDir(AppPath("log")).path().toStdString() + "/ -> 1"),
              std::string::npos);
    ASSERT_TRUE(WaitUntil([this] {
        const QByteArray log = ReadFileBytes(LogPath());
        // SetRevTimeOut's SDK error 2 is logged in converted form, 5000, per the {2, 0, 5000}
        // table row.
        return log.contains("SetExceptionCallBack failed(err:25)") &&
               log.contains("VODREL_SetRevTimeOut fail(err:5000)");
    }));
}

TEST_F(DeviceSdkTest, FirstUseFromSeveralThreadsMakesOneWrapper)
{
    // Stops the running wrapper so that the threads below race on the first GetInstance call.
    Sdk()->ExitInstance();
    constexpr int kThreads = 8;
    std::atomic<bool> go{false};
    CVodrelSdkUtil* seen[kThreads] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // Each thread spins until go is set so all of them call GetInstance at about the same
        // time.
        threads.emplace_back([&, i] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            seen[i] = CVodrelSdkUtil::GetInstance();
        });
    }
    go = true;
    for (std::thread& t : threads) {
        t.join();
    }
    // Every thread must have received the same instance.
    for (CVodrelSdkUtil* s : seen) {
        EXPECT_EQ(s, seen[0]);
    }
    // Starts the wrapper again and expects 0.
    EXPECT_EQ(Sdk()->InitInstance(), 0);
}
