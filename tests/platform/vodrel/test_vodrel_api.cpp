// The library's surface: every function, start-up rules, simulation loading and the built-in set.
#include "vodrel_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <dlfcn.h>

#include <map>
#include <set>

namespace {

// Pairs an exported function's name with the address the test binary was linked against.
struct Exported {
    const char* name;
    void* address;
};

// Stringizes the function name and takes its address, so an entry's name and address cannot drift
// apart.
#define VODREL_ENTRY(f)                   \
    Exported                              \
    {                                     \
#f, reinterpret_cast < void*>(&f) \
    }

// Order carries no meaning; the test below checks both the count of 84 and that no name repeats.
const Exported kFunctions[] = {
    VODREL_ENTRY(VODREL_SetLogPath),
    VODREL_ENTRY(VODREL_Init),
    VODREL_ENTRY(VODREL_Cleanup),
    VODREL_ENTRY(VODREL_GetLastError),
    VODREL_ENTRY(VODREL_SetExceptionCallBack),
    VODREL_ENTRY(VODREL_SetRevTimeOut),
    VODREL_ENTRY(VODREL_Login_All),
    VODREL_ENTRY(VODREL_LoginByDynamic),
    VODREL_ENTRY(VODREL_SetAlarmCallBack),
    VODREL_ENTRY(VODREL_SetConnectTime),
    VODREL_ENTRY(VODREL_Logout),
    VODREL_ENTRY(VODREL_QueryVideoChlDetailList),
    VODREL_ENTRY(VODREL_Reboot),
    VODREL_ENTRY(VODREL_GetStreamUrl),
    VODREL_ENTRY(VODREL_RealPlayByUrl),
    VODREL_ENTRY(VODREL_RealPlay),
    VODREL_ENTRY(VODREL_SetPictureFluency),
    VODREL_ENTRY(VODREL_StopRealPlay),
    VODREL_ENTRY(VODREL_MakeKeyFrame),
    VODREL_ENTRY(VODREL_GetLostPacketRate),
    VODREL_ENTRY(VODREL_GetBitRate),
    VODREL_ENTRY(VODREL_GetFrameRate),
    VODREL_ENTRY(VODREL_ResetLostPacketRate),
    VODREL_ENTRY(VODREL_GetVideoEncodeFmt),
    VODREL_ENTRY(VODREL_GetResolution),
    VODREL_ENTRY(VODREL_SaveRealData),
    VODREL_ENTRY(VODREL_StopSaveRealData),
    VODREL_ENTRY(VODREL_CapturePicture),
    VODREL_ENTRY(VODREL_SetDigitalZoom),
    VODREL_ENTRY(VODREL_SetRenderScale),
    VODREL_ENTRY(VODREL_SetPlayDisplayCB),
    VODREL_ENTRY(VODREL_SetPlayDecodeVideoCB),
    VODREL_ENTRY(VODREL_SetIVAEnable),
    VODREL_ENTRY(VODREL_OpenSound),
    VODREL_ENTRY(VODREL_CloseSound),
    VODREL_ENTRY(VODREL_SoundVolumeControl),
    VODREL_ENTRY(VODREL_StartVoiceCom),
    VODREL_ENTRY(VODREL_StopVoiceCom),
    VODREL_ENTRY(VODREL_OpenMic),
    VODREL_ENTRY(VODREL_CloseMic),
    VODREL_ENTRY(VODREL_MicVolumeControl),
    VODREL_ENTRY(VODREL_PTZPreset_Other),
    VODREL_ENTRY(VODREL_PTZControl_Other),
    VODREL_ENTRY(VODREL_PTZGetCruise),
    VODREL_ENTRY(VODREL_PTZCruise_Other),
    VODREL_ENTRY(VODREL_PTZGetTrackCruise),
    VODREL_ENTRY(VODREL_PTZTrackCruise),
    VODREL_ENTRY(VODREL_PTZSelZoomIn_Other),
    VODREL_ENTRY(VODREL_FindFileByEvent),
    VODREL_ENTRY(VODREL_FindFileBySmart),
    VODREL_ENTRY(VODREL_FindNextFileByEventOrSmart),
    VODREL_ENTRY(VODREL_FindClose),
    VODREL_ENTRY(VODREL_FindFile),
    VODREL_ENTRY(VODREL_FindNextFile),
    VODREL_ENTRY(VODREL_PlayBackByName),
    VODREL_ENTRY(VODREL_PlayBackByTime),
    VODREL_ENTRY(VODREL_StopPlayBack),
    VODREL_ENTRY(VODREL_PlayBackControl),
    VODREL_ENTRY(VODREL_GetFileByTime),
    VODREL_ENTRY(VODREL_GetFileByName),
    VODREL_ENTRY(VODREL_StopGetFile),
    VODREL_ENTRY(VODREL_OpenMediaFile),
    VODREL_ENTRY(VODREL_StartPlayMediaFile),
    VODREL_ENTRY(VODREL_StopPlayMediaFile),
    VODREL_ENTRY(VODREL_GetMediaFileTime),
    VODREL_ENTRY(VODREL_EnabledGPUDecode),
    VODREL_ENTRY(VODREL_GetDevConfig),
    VODREL_ENTRY(VODREL_SetDevConfig),
    VODREL_ENTRY(VODREL_GetDeviceCapability),
    VODREL_ENTRY(VODREL_GetSystemTimeCfg),
    VODREL_ENTRY(VODREL_SetSystemTimeCfg),
    VODREL_ENTRY(VODREL_GetTrafficStatistic),
    VODREL_ENTRY(VODREL_GetChnWeekPlan),
    VODREL_ENTRY(VODREL_SetChnWeekPlan),
    VODREL_ENTRY(VODREL_GetChnWeekPlanStatus),
    VODREL_ENTRY(VODREL_SetChnWeekPlanStatus),
    VODREL_ENTRY(VODREL_SetDiscoveryCallBack),
    VODREL_ENTRY(VODREL_Discovery),
    VODREL_ENTRY(VODREL_LoginCloud),
    VODREL_ENTRY(VODREL_FindCloudDevList),
    VODREL_ENTRY(VODREL_FindNextCloudDevInfo),
    VODREL_ENTRY(VODREL_FindCloseCloudDevList),
    VODREL_ENTRY(VODREL_GetCloudDevInfoByRegCode),
    VODREL_ENTRY(VODREL_GetCloudDevInfoByName),
};

using ApiTest = VodrelTest;

// Wraps one device object in the {"devices": [...]} shape the simulation loader reads, as JSON
// text.
QByteArray WithDevice(const QJsonObject& device)
{
    return QJsonDocument(QJsonObject{{"devices", QJsonArray{device}}}).toJson();
}

}  // namespace

TEST(VodrelSurface, EveryFunctionIsDeclaredAndExported)
{
    std::set<std::string> names;
    for (const Exported& f : kFunctions) {
        names.insert(f.name);
        // RTLD_DEFAULT searches the global symbol scope, so the address matches only when the
        // symbol is exported and resolves to the same definition the entry was linked to.
        void* symbol = dlsym(RTLD_DEFAULT, f.name);
        EXPECT_EQ(f.address, symbol) << f.name << " is not in the library's dynamic symbol table";
    }
    // Both counts must be 84: the array length catches an added or dropped entry, and the set size
    // catches a name listed twice.
    EXPECT_EQ(84u, sizeof(kFunctions) / sizeof(kFunctions[0]));
    EXPECT_EQ(84u, names.size());
}

TEST_F(ApiTest, BeforeInitOnlyStartUpCallsWork)
{
    // Ends the fixture's session; Cleanup answers 1 here, and again below when nothing is
    // initialised.
    ASSERT_EQ(1, VODREL_Cleanup());
    tagVODRELDeviceInfo info{};
    // Before Init, login, discovery and media-file calls all fail and leave
    // VODREL_ERR_NOT_INITIALIZED in GetLastError.
    EXPECT_EQ(nullptr, VODREL_Login_All("127.0.20.1", 8000, "admin", "pw1", &info));
    EXPECT_EQ(VODREL_ERR_NOT_INITIALIZED, VODREL_GetLastError());
    EXPECT_EQ(0, VODREL_Discovery("0.0.0.0", "0.0.0.0"));
    EXPECT_EQ(VODREL_ERR_NOT_INITIALIZED, VODREL_GetLastError());
    EXPECT_EQ(0, VODREL_OpenMediaFile("x.mp4"));
    EXPECT_EQ(VODREL_ERR_NOT_INITIALIZED, VODREL_GetLastError());
    // Setting the log path is one of the start-up calls accepted before Init.
    EXPECT_EQ(1, VODREL_SetLogPath(m_oDir.path().toUtf8().constData()));
    EXPECT_EQ(1, VODREL_Cleanup());

    // A new session: the test's simulation is loaded again before it starts.
    char error[128] = {};
    // Cleanup dropped the fixture's simulation, so the test's text must be loaded again before
    // Init.
    ASSERT_EQ(1, VSIM_LoadConfigText(kSimulation, error, sizeof(error)));
    EXPECT_EQ(1, VODREL_Init());
    // A second Init also answers 1, and login then works.
    EXPECT_EQ(1, VODREL_Init());
    EXPECT_NE(nullptr, Login());
}

TEST_F(ApiTest, CleanupClosesAndCountsWhatWasLeftOpen)
{
    void* login = Login();
    // Leaves a login, a live view and an event search open, so Cleanup has three things to close.
    OpenLive(login);
    tagVODRELEventFindCond cond{};
    cond.nChannel = 1;
    cond.llBegin = kHour8 - 3600;
    cond.llEnd = kHour8;
    ASSERT_NE(0, VODREL_FindFileByEvent(login, &cond));
    // Cleanup closes them itself: the simulation counts three leaks and shows no login or live
    // view still open.
    ASSERT_EQ(1, VODREL_Cleanup());
    const VSIM_Stats stats = Stats();
    EXPECT_EQ(3, stats.nLeakedAtCleanup);
    EXPECT_EQ(0, stats.nLoginsOpen);
    EXPECT_EQ(0, stats.nLiveOpen);
}

TEST_F(ApiTest, SimulationTextsAreCheckedBeforeUse)
{
    // A valid device, reused by the duplicate-key and cloud cases.
    const QJsonObject good{{"key", "k"}, {"address", "127.0.0.9"}};
    struct Case {
        const char* what;
        QByteArray text;
        const char* reason;
    };
    const Case cases[] = {
        {"not JSON", "{devices:", "not valid JSON"},
        {"outside loopback", WithDevice(QJsonObject{{"key", "k"}, {"address", "192.168.1.10"}}), "127.0.0.0/8"},
        {"host name", WithDevice(QJsonObject{{"key", "k"}, {"address", "camera.example"}}), "127.0.0.0/8"},
        {"foreign alias",
         WithDevice(QJsonObject{{"key", "k"}, {"address", "127.0.0.9"}, {"aliases", QJsonArray{"cam.lan"}}}),
         "localhost"},
        {"key with a slash", WithDevice(QJsonObject{{"key", "a/b"}, {"address", "127.0.0.9"}}), "key"},
        {"four streams",
         WithDevice(QJsonObject{
             {"key", "k"},
             {"address", "127.0.0.9"},
             {"channels", QJsonArray{QJsonObject{
                              {"streams", QJsonArray{QJsonObject{}, QJsonObject{}, QJsonObject{}, QJsonObject{}}}}}}}),
         "1 to 3 streams"},
        {"twice the same key",
         QJsonDocument(QJsonObject{{"devices", QJsonArray{good, QJsonObject{{"key", "k"}, {"address", "127.0.0.8"}}}}})
             .toJson(),
         "twice"},
        {"cloud device of nothing",
         QJsonDocument(QJsonObject{{"devices", QJsonArray{good}},
                                   {"cloud", QJsonObject{{"devices", QJsonArray{QJsonObject{{"name", "n"},
                                                                                            {"device", "none"}}}}}}})
             .toJson(),
         "simulated device"},
    };
    for (const Case& c : cases) {
        char error[256] = {};
        // A refused text answers 0 and writes its reason into the caller's buffer.
        EXPECT_EQ(0, VSIM_LoadConfigText(c.text.constData(), error, sizeof(error))) << c.what;
        EXPECT_NE(std::string::npos, std::string(error).find(c.reason)) << c.what << ": " << error;
    }
    // A refused text leaves the set in force.
    EXPECT_NE(nullptr, Login());
}

TEST_F(ApiTest, BuiltInDevicesGiveADemoOnLoopback)
{
    // The built-in accounts take their password from the environment when it names one.
    qputenv("VYM_VODREL_SIM_PASSWORD", "demo-pw");
    // The password is read when VSIM_Reset rebuilds the built-in set, so the variable can be
    // removed straight after.
    VSIM_Reset();
    qunsetenv("VYM_VODREL_SIM_PASSWORD");
    // A null buffer asks only for the length; one more byte leaves room for the terminating zero.
    const int size = VSIM_GetConfigText(nullptr, 0);
    std::string text(static_cast<size_t>(size) + 1, '\0');
    VSIM_GetConfigText(&text[0], size + 1);
    const QJsonObject root = QJsonDocument::fromJson(QByteArray(text.c_str())).object();
    std::map<std::string, QJsonObject> devices;
    for (const QJsonValue& v : root.value("devices").toArray()) {
        const QJsonObject d = v.toObject();
        devices[d.value("key").toString().toStdString()] = d;
        // Every built-in device must sit on a loopback address.
        EXPECT_TRUE(d.value("address").toString().startsWith("127.")) << d.value("key").toString().toStdString();
    }
    ASSERT_EQ(1u, devices.count("nvr1"));
    EXPECT_EQ(101, devices["nvr1"].value("kind").toInt());
    EXPECT_EQ(8, devices["nvr1"].value("channels").toArray().size());
    EXPECT_EQ(1u, devices.count("ipc1"));
    EXPECT_EQ(1u, devices.count("ptz1"));
    EXPECT_EQ(7, devices["dec1"].value("kind").toInt());
    // toBool(true) defaults to true, so a missing "online" field fails this check just as true
    // would.
    EXPECT_FALSE(devices["off1"].value("online").toBool(true));
    EXPECT_EQ(2, root.value("cloud").toObject().value("devices").toArray().size());

    // The recorder logs in with the built-in account and reports its channels.
    tagVODRELDeviceInfo info{};
    // Logs in with the password taken from the environment at reset.
    void* login = VODREL_Login_All("127.0.10.10", 0, "admin", "demo-pw", &info);
    ASSERT_NE(nullptr, login) << VODREL_GetLastError();
    EXPECT_EQ(VODREL_DEVKIND_NVR, info.nDevKind);
    EXPECT_EQ(8, info.nChannelCount);
    tagVODRELVideoChlDetailInfo channels[8] = {};
    int count = 8;
    // count goes in as the room in channels; index 6 must report offline and index 7 PTZ support.
    ASSERT_EQ(1, VODREL_QueryVideoChlDetailList(login, &count, channels));
    EXPECT_EQ(VODREL_CHANNEL_OFFLINE, channels[6].nStatus);
    EXPECT_EQ(1, channels[7].nPtz);
    EXPECT_EQ(nullptr, VODREL_Login_All("127.0.10.40", 0, "admin", "demo-pw", &info));
    EXPECT_EQ(VODREL_ERR_NETWORK, VODREL_GetLastError());
}

TEST_F(ApiTest, StartUpSimulationComesFromTheEnvironmentOrTheProgramFolder)
{
    const QString file = m_oDir.filePath("sim.json");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(WithDevice(QJsonObject{{"key", "fromenv"},
                                     {"address", "127.0.30.1"},
                                     {"kind", 1},
                                     {"users", QJsonArray{QJsonObject{{"name", "admin"}, {"password", "pw"}}}}}));
    out.close();
    const QByteArray appDir = qgetenv("VYM_APP_DIR");
    const QString beside = QDir(QString::fromUtf8(appDir)).filePath("vodrelsim.json");
    // Also copies the file beside the program; the first case removes that copy again, so only the
    // environment can supply the devices.
    QFile::copy(file, beside);

    struct Case {
        bool useEnv;
        const char* address;
    };
    // Both cases expect the same address, showing the file is found through VYM_VODREL_SIM in one
    // case and in the program folder in the other.
    for (const Case& c : {Case{true, "127.0.30.1"}, Case{false, "127.0.30.1"}}) {
        // Init reads the start-up simulation, so each case starts from Cleanup.
        ASSERT_EQ(1, VODREL_Cleanup());
        if (c.useEnv) {
            QFile::remove(beside);
            qputenv("VYM_VODREL_SIM", file.toUtf8());
        } else {
            qunsetenv("VYM_VODREL_SIM");
            QFile::copy(file, beside);
        }
        ASSERT_EQ(1, VODREL_Init());
        tagVODRELDeviceInfo info{};
        EXPECT_NE(nullptr, VODREL_Login_All(c.address, 0, "admin", "pw", &info)) << c.useEnv;
    }
    // Removes both sources so neither outlives this test.
    QFile::remove(beside);
    qunsetenv("VYM_VODREL_SIM");
}

TEST_F(ApiTest, StartUpSettingsAreChecked)
{
    // Valid time-outs, plus a copy with a negative play time-out that must be refused.
    tagVODRELRevTimeOut timeOut{};
    timeOut.nRecvTimeOut = 5;
    timeOut.nPlayTimeOut = 30;
    tagVODRELRevTimeOut negative = timeOut;
    negative.nPlayTimeOut = -1;
    struct Case {
        const char* what;
        int result;
        int error;
    };
    // The calls run in order while the array is built, before the loop checks them; each must
    // answer 1 when no error is expected and 0 otherwise.
    const Case cases[] = {
        {"receive time-outs", VODREL_SetRevTimeOut(&timeOut), 0},
        {"no record", VODREL_SetRevTimeOut(nullptr), VODREL_ERR_PARAMETER},
        {"negative time-out", VODREL_SetRevTimeOut(&negative), VODREL_ERR_PARAMETER},
        {"connect time", VODREL_SetConnectTime(10, 3), 0},
        {"no tries", VODREL_SetConnectTime(10, 0), VODREL_ERR_PARAMETER},
        {"no log folder", VODREL_SetLogPath(nullptr), VODREL_ERR_PARAMETER},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.error == 0 ? 1 : 0, c.result) << c.what;
    }
    // The journal records each call with its arguments and result, including the refused
    // SetConnectTime with err=2.
    EXPECT_NE(std::string::npos, Journal().find("SetRevTimeOut recv=5 play=30 -> 1"));
    EXPECT_NE(std::string::npos, Journal().find("SetConnectTime wait=10 tries=0 -> 0 err=2"));
    VSIM_ClearJournal();
    // After clearing, a null buffer reads a length of 0.
    EXPECT_EQ(0, VSIM_GetJournal(nullptr, 0));
    // The simulated clock starts at kNow * 1000, and VSIM_Advance moves it forward by exactly the
    // amount given, here 1500.
    EXPECT_EQ(kNow * 1000, VSIM_Now());
    ASSERT_EQ(1, VSIM_Advance(1500));
    EXPECT_EQ(kNow * 1000 + 1500, VSIM_Now());
}

TEST_F(ApiTest, ASimulationFileReplacesTheDevices)
{
    const QString file = m_oDir.filePath("other.json");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(WithDevice(QJsonObject{{"key", "solo"},
                                     {"address", "127.0.31.1"},
                                     {"users", QJsonArray{QJsonObject{{"name", "u"}, {"password", "p"}}}}}));
    out.close();
    void* old = Login();
    char error[128] = {};
    // A missing file is refused, and its error text contains "cannot read".
    EXPECT_EQ(0, VSIM_LoadConfigFile(m_oDir.filePath("missing.json").toUtf8().constData(), error, sizeof(error)));
    EXPECT_NE(std::string::npos, std::string(error).find("cannot read"));
    // The same error buffer is reused; it is shown only if this load fails.
    ASSERT_EQ(1, VSIM_LoadConfigFile(file.toUtf8().constData(), error, sizeof(error))) << error;
    // The old login went with the old devices; its late logout is harmless.
    EXPECT_EQ(0, Stats().nLoginsOpen);
    EXPECT_EQ(1, VODREL_Logout(old));
    // The new device accepts its own account.
    EXPECT_NE(nullptr, Login("127.0.31.1", 80, "u", "p"));
    // Answers -1 for the key "nvr", which the loaded file no longer contains.
    EXPECT_EQ(-1, VSIM_GetDeviceLogins("nvr"));
}
