// The cloud account family of the facade against the cloud stand-in: login, logout and the
// reconciliation of the account's devices, registration, renames and aliases, sharing and the
// service's web pages.

#include "common/common_pooljob.h"
#include "mc/cloud/mc_ddnsclient.h"
#include "mc/cloud/mc_ddnsdevbean.h"
#include "mc/groups/mc_groupmanager.h"
#include "mc/users/mc_customized.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "support/vym_notify_log.h"
#include "test_facade_env.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr const char* kAccount = "demo";
constexpr const char* kAccountPassword = "pw-cloud";
constexpr const char* kOnlineSerial = "RC61";  // "VS-NVR-0061": the simulated recorder, online

// Records every address handed to the desktop.
class UrlLog : public QObject
{
    Q_OBJECT
public:
    // Every URL opened, as text, in the order opened.
    QStringList urls;
public Q_SLOTS:
    // setUrlHandler below names this slot as "Open", so QDesktopServices hands every http URL here
    // instead of to a browser; the slot's name must match that string.
    void Open(const QUrl& url) { urls << url.toString(); }
};

// A device of the account, listed offline so that its login never leaves the device layer.
QJsonObject Listed(const QString& name, const QString& serial, const QString& display, const QString& type = "")
{
    // The values come back in the record a login makes: the password as m_strPswd, 'admin', the
    // first of the ';'-separated users, as m_strUser, and valid_secs as an end time about 3600
    // seconds from now. The type text is split into model and configuration at '@'.
    return QJsonObject{{"name", name},
                       {"password", "pw-" + serial},
                       {"reg_code", serial},
                       {"account", kAccount},
                       {"display_name", display},
                       {"ip", "127.0.0.90"},
                       {"type", type},
                       {"online", false},
                       {"users", "admin;guest"},
                       {"valid_secs", "3600"}};
}

// For every device announced as added, asks on a thread of its own for its pending channel import,
// as the import of a first channel report would, and gives that thread a moment to ask while the
// add is still under way. The answers: the group, or -100 for no entry.
class PendingAtAdd : public IObserver<CEventBean>
{
public:
    // Acts only on events of type 17 whose first parameter is 0, the add announcements this class
    // is for, and starts the reader while the notifier is still inside Update.
    void Update(const CEventBean& bean) override
    {
        if (bean.m_nType != 17 || bean.m_llParam1 != 0) {
            return;
        }
        const int id = static_cast<int>(bean.m_llObjectId);
        std::unique_lock<std::mutex> lock(m_oMutex);
        // The reader takes the lock only to store its answer, after GetPendingImport has returned,
        // so the lookup runs while the add is still in progress. The wait below gives up the lock
        // so the reader can answer; its one-second bound lets Update return even while the reader
        // is held, so the add can go on and release it.
        m_oReaders.emplace_back([this, id] {
            int group = -100;
            const int found = CServiceManager::GetInstance()->GetPendingImport(id, group);
            {
                std::lock_guard<std::mutex> answered(m_oMutex);
                // A failed lookup is stored as -100.
                m_oAnswers[id] = found == 0 ? group : -100;
            }
            m_oAnswered.notify_all();
        });
        // An entry already under way holds the reader until the add's caller has written it.
        m_oAnswered.wait_for(lock, std::chrono::seconds(1), [this, id] { return m_oAnswers.count(id) != 0; });
    }

    // Every reader's answer, once all have answered.
    std::map<int, int> Answers()
    {
        // The threads are moved out under the lock and joined after it is released, since each
        // reader needs m_oMutex to store its answer; joining while holding it could wait forever.
        std::vector<std::thread> readers;
        {
            std::lock_guard<std::mutex> lock(m_oMutex);
            readers.swap(m_oReaders);
        }
        for (std::thread& reader : readers) {
            reader.join();
        }
        // After all joins every reader has answered, so the copy holds every answer.
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_oAnswers;
    }

private:
    std::mutex m_oMutex;
    std::condition_variable m_oAnswered;
    std::vector<std::thread> m_oReaders;
    std::map<int, int> m_oAnswers;
};

class CloudFacadeTest : public FacadeTest
{
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        StartCloud();
    }

    // Logs out and waits for the global pool and the pending events, so nothing the logout started
    // is still running when the base teardown runs.
    void TearDown() override
    {
        Service()->NimbraLogout();
        EXPECT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
        DrainEvents();
        FacadeTest::TearDown();
    }

    void SetListed(const QJsonArray& devices, const QJsonArray& shares = QJsonArray())
    {
        ASSERT_TRUE(m_oCloud.Command({{"op", "set"}, {"devices", devices}, {"shares", shares}}).value("ok").toBool());
    }
    QJsonObject StandInDevice(const QString& name)
    {
        for (const QJsonValue device : m_oCloud.Command({{"op", "state"}}).value("devices").toArray()) {
            if (device.toObject().value("name").toString() == name) {
                return device.toObject();
            }
        }
        return QJsonObject();
    }

    int LogIn() { return Service()->NimbraLogin(kAccount, kAccountPassword); }

    // Ids of the account's own cloud devices; shared devices are in SharedIds.
    std::list<int> CloudIds() const
    {
        std::list<int> ids;
        EXPECT_EQ(Service()->DevGetCloudDeviceList(ids), 0);
        return ids;
    }
    std::list<int> SharedIds() const
    {
        std::list<int> ids;
        EXPECT_EQ(Service()->DevGetCloudShareDeviceList(ids), 0);
        return ids;
    }
    // The live record of the cloud device with the serial number; id -1 when there is none.
    CDeviceBean BySerial(const std::string& serial) const
    {
        // Both lists are searched, so shared devices are found as well.
        std::list<int> ids = CloudIds();
        const std::list<int> shared = SharedIds();
        ids.insert(ids.end(), shared.begin(), shared.end());
        for (const int id : ids) {
            CDeviceBean record;
            if (Service()->DevGetElement(id, record) == 0 && record.m_strRegCode == serial) {
                return record;
            }
        }
        CDeviceBean none;
        none.m_nDevId = -1;
        return none;
    }
    // The client's own answer to a device-info read, for comparing results.
    static int ClientDeviceInfo(const std::string& code)
    {
        // Called on the client directly, so a test can compare the facade's code with the client's
        // own answer instead of fixing a number.
        CDdnsDevBean entry;
        return CDdnsClient::GetInstance()->GetDeviceInfo(code, entry);
    }
};

}  // namespace

// Checks refused logins first, then a login's three records field by field, then that a second
// login and a restart each start afresh.
TEST_F(CloudFacadeTest, LoginAddsTheAccountDevicesAndASecondLoginStartsAfresh)
{
    SetListed({Listed("VS-A", "SA", "Hall", "VR-3104@4CH@rev"), Listed("VS-B", "SB", "Gate", "@IPC"),
               Listed("VS-C", "SC", "Yard", "IPC-1")});
    // 'x' is a value no answer gives, so an empty user below shows the call cleared it.
    std::string user = "x";
    // A null account or password is answered 2, a wrong password some other nonzero code.
    EXPECT_EQ(Service()->NimbraLogin(nullptr, kAccountPassword), 2);
    EXPECT_EQ(Service()->NimbraLogin(kAccount, nullptr), 2);
    EXPECT_NE(Service()->NimbraLogin(kAccount, "wrong"), 0);
    // Refused, the account is logged out: no login user is left behind.
    EXPECT_EQ(Service()->NimbraGetLoginUser(user), 0);
    EXPECT_EQ(user, "");
    EXPECT_TRUE(CloudIds().empty());
    EXPECT_EQ(Service()->NimbraRefresh(), 0);  // logged out: nothing to do
    EXPECT_TRUE(CloudIds().empty());

    ASSERT_EQ(LogIn(), 0);
    EXPECT_EQ(Service()->NimbraGetLoginUser(user), 0);
    EXPECT_EQ(user, kAccount);
    const std::list<int> first = CloudIds();
    ASSERT_EQ(first.size(), 3U);
    // The type texts of the listing: 'VR-3104@4CH@rev' gives model VR-3104 and config 4CH, the
    // third part dropped; '@IPC' gives model IPC and no config; 'IPC-1', without '@', is all
    // model.
    const struct {
        const char* serial;
        const char* name;
        const char* code;
        const char* model;
        const char* config;
    } cases[] = {
        {"SA", "Hall", "VS-A", "VR-3104", "4CH"},
        {"SB", "Gate", "VS-B", "IPC", ""},
        {"SC", "Yard", "VS-C", "IPC-1", ""},
    };
    // Seconds since 1970; the end time must land within 60 seconds of now plus the 3600 of
    // valid_secs.
    const long long now = QDateTime::currentMSecsSinceEpoch() / 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        const CDeviceBean record = BySerial(c.serial);
        ASSERT_NE(record.m_nDevId, -1);
        EXPECT_EQ(record.m_nDevType, 96);
        EXPECT_EQ(record.m_strName, c.name);
        EXPECT_EQ(record.m_strDevCode, c.code);
        EXPECT_EQ(record.m_strModel, c.model);
        EXPECT_EQ(record.m_strDevConfig, c.config);
        EXPECT_EQ(record.m_strIp, "127.0.0.90");
        EXPECT_EQ(record.m_strUser, "admin");
        EXPECT_EQ(record.m_strPswd, std::string("pw-") + c.serial);
        EXPECT_EQ(record.m_nShareFlag, 0);
        EXPECT_EQ(record.m_strShareOwner, "");
        EXPECT_EQ(record.m_nConnMode, 1);
        EXPECT_NEAR(record.m_nShareEndTime, now + 3600, 60);
    }

    // The second login logs out first: the devices come back as new records.
    ASSERT_EQ(LogIn(), 0);
    const std::list<int> second = CloudIds();
    EXPECT_EQ(second.size(), 3U);
    // Every first-login id is gone: absent from the new list and unknown to DevGetElement, which
    // answers 8.
    for (const int id : first) {
        EXPECT_EQ(std::count(second.begin(), second.end(), id), 0) << id;
        CDeviceBean gone;
        EXPECT_EQ(Service()->DevGetElement(id, gone), 8) << id;
    }

    // A restart begins logged out: a refresh adds nothing until the next login.
    StopService();
    StartService();
    ASSERT_TRUE(Settled());
    ASSERT_EQ(CDdnsClient::GetInstance()->Initialize(m_oCloud.CloudHost()), 0);
    EXPECT_EQ(Service()->NimbraRefresh(), 0);
    EXPECT_TRUE(CloudIds().empty());

    // A logout with nobody logged in still leaves no devices and no user, and a refresh after it
    // adds nothing.
    Service()->NimbraLogout();
    EXPECT_TRUE(CloudIds().empty());
    EXPECT_EQ(Service()->NimbraGetLoginUser(user), 0);
    EXPECT_EQ(user, "");
    EXPECT_EQ(Service()->NimbraRefresh(), 0);
    EXPECT_TRUE(CloudIds().empty());
}

// SA leaves the listing, SB stays under a new name and type, SC joins: the refresh deletes SA's
// record, changes SB's under the same id with model NV and config 8CH, and adds SC.
TEST_F(CloudFacadeTest, RefreshRemovesAddsAndRenamesInMemory)
{
    SetListed({Listed("VS-A", "SA", "Hall"), Listed("VS-B", "SB", "Gate")});
    ASSERT_EQ(LogIn(), 0);
    const int removed = BySerial("SA").m_nDevId;
    const int renamed = BySerial("SB").m_nDevId;
    ASSERT_NE(removed, -1);
    ASSERT_NE(renamed, -1);

    SetListed({Listed("VS-B", "SB", "Gate 2", "NV@8CH"), Listed("VS-C", "SC", "Yard")});
    ASSERT_EQ(Service()->NimbraRefresh(), 0);
    CDeviceBean record;
    EXPECT_EQ(Service()->DevGetElement(removed, record), 8);
    const CDeviceBean kept = BySerial("SB");
    EXPECT_EQ(kept.m_nDevId, renamed);
    EXPECT_EQ(kept.m_strName, "Gate 2");
    EXPECT_EQ(kept.m_strModel, "NV");
    EXPECT_EQ(kept.m_strDevConfig, "8CH");
    const CDeviceBean added = BySerial("SC");
    ASSERT_NE(added.m_nDevId, -1);
    EXPECT_EQ(added.m_strName, "Yard");
    EXPECT_EQ(CloudIds().size(), 2U);
}

TEST_F(CloudFacadeTest, ARefreshWhoseListFailsChangesNothing)
{
    SetListed({Listed("VS-A", "SA", "Hall"), Listed("VS-B", "SB", "Gate")});
    ASSERT_EQ(LogIn(), 0);
    const std::list<int> before = CloudIds();
    ASSERT_EQ(before.size(), 2U);
    SetListed({Listed("VS-C", "SC", "Yard")});
    // Three ways a listing read fails: an HTTP error, a JSON answer with a nonzero result, and a
    // body that is no JSON.
    const struct {
        const char* what;
        int status;
        const char* body;
    } cases[] = {
        {"server error", 500, "oops"},
        {"refused", 200, R"({"result": 16})"},
        {"no json", 200, "[1,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_oCloud.Script("GET", "/v2/m", c.status, c.body, 2));
        std::list<CDdnsDevBean> entries;
        // The client's own listing read gives the code the facade's refresh must pass on for the
        // same scripted failure.
        const int expected = CDdnsClient::GetInstance()->GetDeviceList(entries);
        ASSERT_NE(expected, 0);
        EXPECT_EQ(Service()->NimbraRefresh(), expected);
        EXPECT_EQ(CloudIds(), before);
        EXPECT_EQ(BySerial("SA").m_strName, "Hall");
        EXPECT_EQ(BySerial("SC").m_nDevId, -1);
    }
}

TEST_F(CloudFacadeTest, AddingRegistersTheSerialOrRenamesTheDeviceThatHasIt)
{
    // VS-NEW belongs to no account ('-'), so the login adds only VS-A, and adding VS-NEW registers
    // it to the account.
    QJsonObject free = Listed("VS-NEW", "SN", "");
    free["account"] = "-";
    free["type"] = "IPC-7@2MP";
    SetListed({Listed("VS-A", "SA", "Hall"), free});
    ASSERT_EQ(LogIn(), 0);
    ASSERT_EQ(CloudIds().size(), 1U);

    CDeviceBean record;
    record.m_strName = "Porch";
    record.m_strRegCode = "SN";
    // The add fills in the record: type 96, the cloud name as device code, the default device
    // user, the listed password, and model and config split from 'IPC-7@2MP'.
    ASSERT_EQ(Service()->NimbraAddDevice(record), 0);
    EXPECT_EQ(record.m_nDevType, 96);
    EXPECT_EQ(record.m_strDevCode, "VS-NEW");
    EXPECT_EQ(record.m_strUser, CSysConfig::kDefaultDevUser);
    EXPECT_EQ(record.m_strPswd, "pw-SN");
    EXPECT_EQ(record.m_strModel, "IPC-7");
    EXPECT_EQ(record.m_strDevConfig, "2MP");
    EXPECT_EQ(BySerial("SN").m_nDevId, record.m_nDevId);
    EXPECT_EQ(BySerial("SN").m_strName, "Porch");
    EXPECT_EQ(StandInDevice("VS-NEW").value("account").toString(), kAccount);

    // A serial present already is renamed in the cloud, nothing is registered again.
    const int hall = BySerial("SA").m_nDevId;
    CDeviceBean again;
    again.m_strName = "Front";
    again.m_strRegCode = "SA";
    ASSERT_TRUE(m_oCloud.Clear());
    EXPECT_EQ(Service()->NimbraAddDevice(again), 0);
    EXPECT_EQ(StandInDevice("VS-A").value("display_name").toString(), "Front");
    EXPECT_EQ(BySerial("SA").m_nDevId, hall);
    EXPECT_EQ(BySerial("SA").m_strName, "Front");
    EXPECT_EQ(Service()->NimbraGetAlias(hall), "Front");
    EXPECT_EQ(CloudIds().size(), 2U);

    CDeviceBean empty;
    empty.m_strName = "Nothing";
    // A record without a serial is answered 2.
    EXPECT_EQ(Service()->NimbraAddDevice(empty), 2);
}

TEST_F(CloudFacadeTest, TheDeviceOperationsHandCloudDevicesToTheAccount)
{
    QJsonObject free = Listed("VS-NEW", "SN", "");
    free["account"] = "-";
    SetListed({Listed("VS-A", "SA", "Hall"), free});
    ASSERT_EQ(LogIn(), 0);

    // An add of kind 96 registers the serial and waits for the device's channels.
    CDeviceBean record;
    record.m_nDevType = 96;
    record.m_strName = "Porch";
    record.m_strRegCode = "SN";
    // The group 5 passed here is what GetPendingImport gives back for the new device.
    ASSERT_EQ(Service()->DevAddElement(record, 5), 0);
    EXPECT_EQ(StandInDevice("VS-NEW").value("account").toString(), kAccount);
    EXPECT_EQ(BySerial("SN").m_nDevId, record.m_nDevId);
    int group = -1;
    ASSERT_EQ(Service()->GetPendingImport(record.m_nDevId, group), 0);
    EXPECT_EQ(group, 5);

    // A refused registration is the add's answer; nothing is stored.
    CDeviceBean unknown;
    unknown.m_nDevType = 96;
    unknown.m_strName = "Nowhere";
    unknown.m_strRegCode = "NOT-LISTED";
    // The add passes on the nonzero answer and nothing is stored for the refused serial.
    EXPECT_NE(Service()->DevAddElement(unknown, -1), 0);
    EXPECT_EQ(BySerial("NOT-LISTED").m_nDevId, -1);

    // A modify renames the device in the account, and so does a rename through any of its groups;
    // either way the device's members take the name and the program hears of both changes.
    const CDeviceBean hall = BySerial("SA");
    // Importing Hall into the group gives the device a group member whose name the renames must
    // change as well.
    std::list<CCameraInfo> cameras{ImportEntry(hall.m_strDevCode, "Hall")};
    ASSERT_EQ(Service()->GroupImportCamera(kFacadeGroup, cameras), 0);
    CCameraBean member;
    ASSERT_EQ(Service()->GroupGetCamera(CamKey(hall.m_nDevId), member), 0);
    NotifyLog<CEventBean> deviceEvents;
    NotifyLog<CEventBean> groupEvents;
    ASSERT_EQ(Service()->DevAttachEvent(&deviceEvents), 0);
    ASSERT_EQ(Service()->GroupAttachEvent(&groupEvents), 0);
    // Counts events about Hall with first parameter 1 and, unless p2 is -1, the given second
    // parameter; each rename must bring exactly one of type 17 to the device log and one of type
    // 20 for the group to the group log.
    const auto heard = [&hall](const std::vector<CEventBean>& events, int type, long long p2) {
        return std::count_if(events.begin(), events.end(), [&](const CEventBean& event) {
            return event.m_nType == type && event.m_llObjectId == hall.m_nDevId && event.m_llParam1 == 1 &&
                   (p2 == -1 || event.m_llParam2 == p2);
        });
    };
    const struct {
        const char* how;
        const char* name;
        std::function<int(const CDeviceBean&)> rename;
    } renames[] = {
        {"device", "Lobby",
         [this](const CDeviceBean& device) {
             CDeviceBean renamed = device;
             return Service()->DevModifyElement(renamed);
         }},
        {"group", "Foyer",
         [this](const CDeviceBean& device) {
             CCameraBean camera;
             camera.m_strName = device.m_strName;
             // The member is addressed by a key with 3 in the high 32 bits and the device id in
             // the low ones.
             return Service()->GroupSetCamera((3ULL << 32) | static_cast<unsigned>(device.m_nDevId), camera);
         }},
    };
    for (const auto& r : renames) {
        SCOPED_TRACE(r.how);
        CDeviceBean renamed = BySerial("SA");
        renamed.m_strName = r.name;
        // Emptying both logs before the rename makes the counts below cover this rename only.
        deviceEvents.TakeItems();
        groupEvents.TakeItems();
        ASSERT_EQ(r.rename(renamed), 0);
        EXPECT_EQ(StandInDevice("VS-A").value("display_name").toString(), r.name);
        EXPECT_EQ(BySerial("SA").m_strName, r.name);
        ASSERT_EQ(Service()->GroupGetCamera(CamKey(hall.m_nDevId), member), 0);
        EXPECT_EQ(member.m_strName, r.name);
        EXPECT_EQ(heard(deviceEvents.TakeItems(), 17, -1), 1);
        EXPECT_EQ(heard(groupEvents.TakeItems(), 20, kFacadeGroup), 1);
    }
    // The logs are detached before they go out of scope.
    EXPECT_EQ(Service()->DevDetachEvent(&deviceEvents), 0);
    EXPECT_EQ(Service()->GroupDetachEvent(&groupEvents), 0);
    deviceEvents.Settle();
    groupEvents.Settle();
}

TEST_F(CloudFacadeTest, ARefusedDeviceReadGivesTheCloudsCode)
{
    QJsonObject free = Listed("VS-NEW", "SN", "");
    free["account"] = "-";
    SetListed({Listed("VS-A", "SA", "Hall"), free});
    ASSERT_EQ(LogIn(), 0);
    for (const char* name : {"VS-NEW", "VS-A"}) {
        // Both device-info reads are scripted to answer result 16; the client's code for that must
        // be neither success nor 8, the unknown-id code, so the checks below can tell them apart.
        ASSERT_TRUE(m_oCloud.Script("GET", QString("/v2/m/") + name, 200, R"({"result": 16})"));
    }
    const int refused = ClientDeviceInfo("VS-NEW");
    ASSERT_NE(refused, 0);
    ASSERT_NE(refused, 8);

    CDeviceBean record;
    record.m_strName = "Porch";
    record.m_strRegCode = "SN";
    // Registration goes through but the device-info read after it is refused, and that refusal is
    // the add's answer.
    EXPECT_EQ(Service()->NimbraAddDevice(record), refused);
    // Registered to the account, but not added here.
    EXPECT_EQ(StandInDevice("VS-NEW").value("account").toString(), kAccount);
    EXPECT_EQ(BySerial("SN").m_nDevId, -1);

    CShareDevInfo info;
    info.m_strDevName = "untouched";
    // The share read passes on the same refusal and leaves info as it was; an unknown id is 8.
    EXPECT_EQ(Service()->NimbraGetShareDevice(BySerial("SA").m_nDevId, info), refused);
    EXPECT_EQ(info.m_strDevName, "untouched");
    EXPECT_EQ(Service()->NimbraGetShareDevice(-5, info), 8);
}

TEST_F(CloudFacadeTest, RenamesSyncTheCloudOrOnlyTheAlias)
{
    SetListed({Listed("VS-A", "SA", "Hall"), Listed("VS-B", "SB", "Gate")});
    ASSERT_EQ(LogIn(), 0);
    const int hall = BySerial("SA").m_nDevId;
    const int gate = BySerial("SB").m_nDevId;
    EXPECT_EQ(Service()->NimbraGetAlias(hall), "Hall");  // no alias: the device name

    // Sync 0: the alias alone.
    EXPECT_EQ(Service()->NimbraRenameDevice(hall, "Lobby", 0), 0);
    EXPECT_EQ(Service()->NimbraGetAlias(hall), "Lobby");
    EXPECT_EQ(BySerial("SA").m_strName, "Hall");
    EXPECT_EQ(StandInDevice("VS-A").value("display_name").toString(), "Hall");

    // Refused by the cloud: nothing changes here.
    ASSERT_TRUE(m_oCloud.Script("POST", "/v2/s", 200, R"({"result": 0, "data": {"fr": 23}})", 1));
    EXPECT_NE(Service()->NimbraRenameDevice(gate, "Door", 1), 0);
    EXPECT_EQ(BySerial("SB").m_strName, "Gate");
    EXPECT_EQ(Service()->NimbraGetAlias(gate), "Gate");

    EXPECT_EQ(Service()->NimbraRenameDevice(gate, "Door", 1), 0);
    EXPECT_EQ(BySerial("SB").m_strName, "Door");
    EXPECT_EQ(Service()->NimbraGetAlias(gate), "Door");
    EXPECT_EQ(StandInDevice("VS-B").value("display_name").toString(), "Door");

    // A null name is 2; an unknown id is 8 and has an empty alias.
    EXPECT_EQ(Service()->NimbraRenameDevice(gate, nullptr, 1), 2);
    EXPECT_EQ(Service()->NimbraRenameDevice(-5, "x", 0), 8);
    EXPECT_EQ(Service()->NimbraGetAlias(-5), "");
    // A device that is no cloud device has no alias key.
    EXPECT_EQ(Service()->NimbraRenameDevice(kFacadeRec, "x", 0), 4);
}

TEST_F(CloudFacadeTest, SharesGoToTheSecondListAndAreGivenUp)
{
    // Two accounts: the second owns VS-F and shares it with the first, so after the login VS-F is
    // in the share list with flag 1 and owner 'other'.
    ASSERT_TRUE(m_oCloud
                    .Command({{"op", "set"},
                              {"accounts", QJsonArray{QJsonObject{{"user", kAccount}, {"password", kAccountPassword}},
                                                      QJsonObject{{"user", "other"}, {"password", "pw-o"}}}}})
                    .value("ok")
                    .toBool());
    QJsonObject foreign = Listed("VS-F", "SF", "Theirs");
    foreign["account"] = "other";
    SetListed(
        {Listed("VS-A", "SA", "Hall"), foreign},
        {QJsonObject{{"n", "VS-F"}, {"st", kAccount}, {"du", "admin"}, {"sd", ""}, {"sdt", "60"}, {"owner", "other"}}});
    ASSERT_EQ(LogIn(), 0);
    const int own = BySerial("SA").m_nDevId;
    const CDeviceBean theirs = BySerial("SF");
    ASSERT_NE(theirs.m_nDevId, -1);
    EXPECT_EQ(CloudIds(), std::list<int>{own});
    EXPECT_EQ(SharedIds(), std::list<int>{theirs.m_nDevId});
    EXPECT_EQ(theirs.m_nShareFlag, 1);
    EXPECT_EQ(theirs.m_strShareOwner, "other");

    // For an own device the share read gives code and name with no other user; for the shared
    // device it gives its owner.
    CShareDevInfo data;
    ASSERT_EQ(Service()->NimbraGetShareDevice(own, data), 0);
    EXPECT_EQ(data.m_strDevCode, "VS-A");
    EXPECT_EQ(data.m_strDevName, "Hall");
    EXPECT_EQ(data.m_strOtherUser, "");
    ASSERT_EQ(Service()->NimbraGetShareDevice(theirs.m_nDevId, data), 0);
    EXPECT_EQ(data.m_strOtherUser, "other");

    CShareDevInfo share;
    share.m_strOtherUser = "other";
    share.m_strDevUser = "admin";
    // Valid until ten minutes from now, in seconds since 1970.
    share.m_nValidTime = static_cast<int>(QDateTime::currentMSecsSinceEpoch() / 1000 + 600);
    // Unknown ids are 8 for sharing too.
    EXPECT_EQ(Service()->NimbraShareDevice(-5, share), 8);
    ASSERT_EQ(Service()->NimbraShareDevice(own, share), 0);
    std::list<CShareDevInfo> shares;
    ASSERT_EQ(Service()->NimbraGetShareList(shares), 0);
    ASSERT_EQ(shares.size(), 1U);
    EXPECT_EQ(shares.front().m_strDevCode, "VS-A");
    // Unsharing by the entry empties the list, and an empty share list is answered 8.
    ASSERT_EQ(Service()->NimbraUnShareDevice(shares.front()), 0);
    EXPECT_EQ(Service()->NimbraGetShareList(shares), 8);

    // Giving up a share deletes the device here.
    EXPECT_EQ(Service()->NimbraUnShareDevice(-5), 8);
    ASSERT_EQ(Service()->NimbraUnShareDevice(theirs.m_nDevId), 0);
    EXPECT_TRUE(SharedIds().empty());
    EXPECT_TRUE(m_oCloud.Command({{"op", "state"}}).value("shares").toArray().isEmpty());
}

TEST_F(CloudFacadeTest, ARecorderTheLoginOrRefreshAddsImportsItsChannelsAsPendingAndLogoutSettlesItsGroup)
{
    // A stale group bound to the id the first cloud device of a start gets: only a pending entry
    // lets it go, a device without one would import into it.
    constexpr int kStaleGroup = 5;
    // The id the first cloud device gets after a start: one past the first memory id.
    const int id = CDevManager::kFirstMemoryId + 1;
    // Runs twice, the recorder arriving by login and then by refresh; each run restarts the
    // service with the stale group bound to that id.
    for (const bool byRefresh : {false, true}) {
        SCOPED_TRACE(byRefresh ? "refresh" : "login");
        StopService();
        Exec("DELETE FROM tbl_group WHERE fl_group_id = " + std::to_string(kStaleGroup));
        InsertGroup(kStaleGroup, "Stale", id);
        // The group manager's cache is cleared after the direct insert so the restarted service
        // sees the stale group.
        TestGroupManager::ClearCache();
        StartService();
        ASSERT_TRUE(Settled());
        ASSERT_EQ(CDdnsClient::GetInstance()->Initialize(m_oCloud.CloudHost()), 0);
        if (byRefresh) {
            // With an empty listing the login adds nothing, so only the refresh after the
            // simulation is loaded can add the recorder.
            SetListed({});
            ASSERT_EQ(LogIn(), 0);
            ASSERT_TRUE(CloudIds().empty());
            ASSERT_TRUE(m_oCloud.LoadSimulation(SimulationPath()));
            ASSERT_EQ(Service()->NimbraRefresh(), 0);
        } else {
            ASSERT_TRUE(m_oCloud.LoadSimulation(SimulationPath()));
            ASSERT_EQ(LogIn(), 0);
        }
        ASSERT_EQ(BySerial(kOnlineSerial).m_nDevId, id);
        // The cloud login finds a recorder; its channels go to a new group of its own.
        int group = -1;
        std::list<CCameraBean> cameras;
        // Waits up to 15 seconds for a group of the recorder's own, not the stale one, holding its
        // four channels.
        ASSERT_TRUE(WaitUntil(
            [&] {
                cameras.clear();
                return CGroupManager::FindGroup(id, group) == 0 && group != kStaleGroup &&
                       Service()->GroupGetCameraList(group, cameras, 0) == 0 && cameras.size() == 4;
            },
            15000));
        // Once its channels are in, the recorder's record shows type 98, not the 96 cloud devices
        // are added with.
        EXPECT_EQ(BySerial(kOnlineSerial).m_nDevType, 98);
        std::list<CCameraBean> stale;
        EXPECT_EQ(Service()->GroupGetCameraList(kStaleGroup, stale, 0), 0);
        EXPECT_TRUE(stale.empty());
        // Collects the channel devices by their parent, the recorder's id.
        std::list<int> all;
        CDevManager::GetDevIdList(-1, all);
        std::list<int> channels;
        for (const int device : all) {
            const CRefAutoPtr<CDevice> object = CDevManager::GetDevice(device);
            if (object && object->GetParentId() == id) {
                channels.push_back(device);
            }
        }
        EXPECT_EQ(channels.size(), 4U);

        // Logout removes the cloud device and its channels and leaves no group bound to its id, so
        // FindGroup answers 8.
        Service()->NimbraLogout();
        ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
        DrainEvents();
        EXPECT_TRUE(CloudIds().empty());
        for (const int channel : channels) {
            EXPECT_FALSE(CDevManager::GetDevice(channel)) << channel;
        }
        EXPECT_EQ(CGroupManager::FindGroup(id, group), 8);
    }
}

// A device's pending entry must exist before its add is announced: the observer asks for it on the
// announcement, for a login, an add with group 5 and a refresh.
TEST_F(CloudFacadeTest, ACloudDeviceIsPendingBeforeAnyoneHearsOfItsAdd)
{
    QJsonObject free = Listed("VS-NEW", "SN", "");
    free["account"] = "-";
    SetListed({Listed("VS-A", "SA", "Hall"), free});
    PendingAtAdd pending;
    ASSERT_EQ(Service()->DevAttachEvent(&pending), 0);

    // way of adding, serial number, the group its channels are to go to
    const struct {
        // Login and refresh give an entry with group -1, the add the group 5 it was asked for; an
        // answer of -100 would mean no entry was found.
        const char* way;
        std::string serial;
        int group;
    } cases[] = {{"login", "SA", -1}, {"add", "SN", 5}, {"refresh", "SB", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        const std::string way = c.way;
        if (way == "login") {
            ASSERT_EQ(LogIn(), 0);
        } else if (way == "add") {
            CDeviceBean record;
            record.m_nDevType = 96;
            record.m_strName = "Porch";
            record.m_strRegCode = c.serial;
            ASSERT_EQ(Service()->DevAddElement(record, c.group), 0);
        } else {
            // VS-B is the only new serial of this listing; VS-A and VS-NEW are present already.
            SetListed({Listed("VS-A", "SA", "Hall"), Listed("VS-NEW", "SN", "Porch"), Listed("VS-B", "SB", "Yard")});
            ASSERT_EQ(Service()->NimbraRefresh(), 0);
        }
        const int id = BySerial(c.serial).m_nDevId;
        ASSERT_NE(id, -1);
        // Answers() joins every reader first, so all of the case's answers are in.
        const std::map<int, int> answers = pending.Answers();
        ASSERT_EQ(answers.count(id), 1U);
        EXPECT_EQ(answers.at(id), c.group);
    }
    EXPECT_EQ(Service()->DevDetachEvent(&pending), 0);
}

// Writes each case's cloud host and port into res/product.xml, resets the product singleton and
// reinitialises so the file is read again, then opens a page. Port -1 gives 83; page 0 opens
// Register.aspx, page 1 PasswordLost.aspx, pages 2 and 7 the root; a port in the host text is
// dropped; an empty or malformed host opens nothing.
TEST_F(CloudFacadeTest, WebPagesOpenAtTheCloudHost)
{
    UrlLog log;
    QDesktopServices::setUrlHandler("http", &log, "Open");
    CopyShippedFolders();
    const struct {
        const char* cloudweb;
        int port;
        int page;
        const char* url;  // null: nothing opened
    } cases[] = {
        {"cloud.test", -1, 0, "http://cloud.test:83/Register.aspx"},
        {"cloud.test", 8090, 1, "http://cloud.test:8090/PasswordLost.aspx"},
        {"cloud.test", -1, 2, "http://cloud.test:83/"},
        {"127.0.0.1:5000", -1, 7, "http://127.0.0.1:83/"},
        {"", -1, 0, nullptr},
        {"bad host/x", -1, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cloudweb) + " " + std::to_string(c.page));
        // The file is truncated and rewritten for each case.
        QFile product(AppPath("res/product.xml"));
        ASSERT_TRUE(product.open(QIODevice::WriteOnly | QIODevice::Truncate));
        product.write(QString("<root><cloudweb>%1</cloudweb><cloudport>%2</cloudport></root>")
                          .arg(c.cloudweb)
                          .arg(c.port)
                          .toUtf8());
        product.close();
        CCustomizedProduct::ReleaseInstance();
        Service()->InitNimbra();
        log.urls.clear();
        Service()->NimbraGotoWebUrl(c.page);
        EXPECT_EQ(log.urls, c.url != nullptr ? QStringList{c.url} : QStringList());
    }
    // The http handler is removed so no later URL is sent to the log, which goes out of scope.
    QDesktopServices::unsetUrlHandler("http");
    CCustomizedProduct::ReleaseInstance();
    Service()->InitNimbra();
}

#include "test_facade_cloud.moc"
