// The registry's maintenance: adding with its duplicate checks and names, deleting with what hangs
// on a device, modifying, the stored password form and the operations on device lists.

#include "test_device_recorder_env.h"

#include "mc/device/mc_ipcdevice.h"
#include "mc/groups/mc_groupmanager.h"

#include <QByteArray>

namespace {

CDeviceBean Record(int type, const std::string& name, const std::string& address, int port = 80, int parent = -1,
                   const std::string& code = std::string(), const std::string& reg = std::string())
{
    CDeviceBean record = MakeDevice(-1, type, address, parent, port);
    record.m_strName = name;
    record.m_strDevCode = code;
    record.m_strRegCode = reg;
    return record;
}

}  // namespace

class DeviceMaintenanceTest : public RecorderTest
{
protected:
    IManager<CDeviceBean>& Table() { return Manager(); }
};

TEST_F(DeviceMaintenanceTest, AddRefusesDuplicatesByKindNameAddressAndCode)
{
    // Nothing answers at 127.0.0.9x: the devices stay registered without logging in.
    CDeviceBean hall = Record(48, "Hall", "127.0.0.90", 8000);
    CDeviceBean cam = Record(49, "Cam", "127.0.0.91", 80, 500, "500#1");
    // A parent nobody has keeps the storage device from logging in (and learning another kind).
    CDeviceBean store = Record(16, "Store", "127.0.0.92", 80, 999999);
    CDeviceBean cloud = Record(97, "Cloud", "127.0.0.93", 80, -1, "C1", "R1");
    for (CDeviceBean* record : {&hall, &cam, &store, &cloud}) {
        ASSERT_EQ(Table().AddElement(*record), 0) << record->m_strName;
    }
    EXPECT_EQ(cloud.m_nDevId, CDevManager::kFirstMemoryId + 1);

    const struct {
        const char* what;
        CDeviceBean record;
        int result;
    } cases[] = {
        {"recorder name on an encoder", Record(0, "Hall", "127.0.0.80"), 7},
        {"camera names do not count", Record(0, "Cam", "127.0.0.81"), 0},
        {"address and port of an encoder", Record(0, "New1", "127.0.0.90", 8000), 7},
        {"same address, other port", Record(0, "New2", "127.0.0.90", 8001), 0},
        {"memory-only camera never a duplicate", Record(99, "Hall", "127.0.0.90", 8000), 0},
        {"storage name on storage", Record(16, "Store", "127.0.0.83"), 7},
        {"recorder name on storage", Record(16, "Hall", "127.0.0.84"), 0},
        {"channel code under the same parent", Record(49, "x", "127.0.0.85", 80, 500, "500#1"), 7},
        {"channel code under another parent", Record(49, "y", "127.0.0.86", 80, 501, "500#1"), 0},
        {"empty channel code", Record(49, "z", "127.0.0.87", 80, 500), 0},
        {"cloud device code", Record(96, "c2", "127.0.0.88", 80, -1, "C1"), 7},
        {"cloud registration code", Record(96, "c3", "127.0.0.88", 80, -1, "", "R1"), 7},
        {"empty cloud codes match nothing", Record(96, "c4", "127.0.0.88"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDeviceBean record = c.record;
        EXPECT_EQ(Table().AddElement(record), c.result);
        if (c.result == 0) {
            EXPECT_GT(record.m_nDevId, 0);
        }
    }
    // Stored rows carry their table ids; the camera of channel 1 was named after its channel.
    std::list<CDeviceBean> rows;
    ASSERT_EQ(Table().QueryElement("fl_dev_code='500#1'", &rows), 0);
    std::vector<std::string> names;
    for (const CDeviceBean& row : rows) {
        names.push_back(row.m_strName);
        EXPECT_TRUE(CDevManager::GetDevice(row.m_nDevId));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"001_Cam", "001_y"}));
    // The add and its refusals: one operation-log row per stored add, the failures none.
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_log WHERE fl_log_module=1"), 8);
}

TEST_F(DeviceMaintenanceTest, NamesOfChannelsAndFoundDevices)
{
    const struct {
        const char* code;
        const char* name;
    } renames[] = {
        {"15#3", "003_Door"}, {"15#12345", "Door"}, {"", "Door"}, {"77", "077_Door"}, {"15#1234", "1234_Door"}};
    for (const auto& r : renames) {
        std::string name = "Door";
        CDevManager::RenameByChaNum(r.code, name);
        EXPECT_EQ(name, r.name) << r.code;
    }

    EXPECT_EQ(CDevManager::MakeupDevCamName(1, "", "192.168.1.20"), "IPC_192.168.1.20");
    EXPECT_EQ(CDevManager::MakeupDevCamName(1, nullptr, "10.0.0.5"), "IPC_10.0.0.5");
    const std::string random = CDevManager::MakeupDevCamName(1, "VR-3104", "");
    ASSERT_GE(random.size(), 13u);
    EXPECT_EQ(random.substr(0, 8), "VR-3104_");
    EXPECT_EQ(random.find_first_not_of("0123456789", 8), std::string::npos);

    const std::string sixty(60, 'a');
    const std::string ten(10, 'b');
    EXPECT_EQ(CDevManager::MakeupDevCamName(0, sixty.c_str(), ten.c_str()), ten);
    EXPECT_EQ(CDevManager::MakeupDevCamName(0, "10.0.0.5", "Camera 01"), "10.0.0.5_Camera 01");
    EXPECT_EQ(CDevManager::MakeupDevCamName(0, "x", std::string(70, 'c').c_str()), std::string(63, 'c'));
    // A found device's long model is shortened so that the whole name is 64 bytes.
    const std::string longModel = CDevManager::MakeupDevCamName(1, std::string(80, 'm').c_str(), "10.0.0.5");
    EXPECT_EQ(longModel, std::string(55, 'm') + "_10.0.0.5");
    EXPECT_EQ(CDevManager::MakeupDevCamName(1, "m", std::string(64, 'd').c_str()), std::string(63, 'd'));
}

// A channel import reads its camera's name before it adds the channel; a rename may land between.
// The add names a first-family camera's channel after the camera as it stands at the add.
TEST_F(DeviceMaintenanceTest, AChannelTakesItsCamerasNameAsItStandsAtTheAdd)
{
    // Nothing answers at 127.0.0.9x: the devices stay registered without logging in.
    const struct {
        const char* what;
        CDeviceBean parent;  // added, then renamed; its channel is added under its first name
        const char* renamed;
        int channelType;
        const char* stored;
    } cases[] = {
        {"camera", Record(0, "Gate_jy", "127.0.0.94"), "Lobby_pq", 112, "001_Lobby_pq"},
        {"cloud camera (memory only, no number)", Record(97, "Yard_g", "127.0.0.95", 80, -1, "C5", "R5"), "Porch_q",
         113, "Porch_q"},
        {"recorder (the caller names its channels)", Record(48, "Hall_jy", "127.0.0.96", 8000), "Vault_pq", 49,
         "001_Hall_jy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDeviceBean parent = c.parent;
        ASSERT_EQ(Table().AddElement(parent), 0);
        const std::string added = parent.m_strName;
        parent.m_strName = c.renamed;
        ASSERT_EQ(Table().ModifyElement(parent.m_nDevId, parent), 0);

        const std::string code = CDevice::MakeCamCode(parent.m_nDevId, "1");
        CDeviceBean channel = Record(c.channelType, added, parent.m_strIp, 80, parent.m_nDevId, code);
        ASSERT_EQ(Table().AddElement(channel), 0);
        EXPECT_EQ(channel.m_strName, c.stored);
        EXPECT_EQ(CDevManager::GetDevice(channel.m_nDevId)->GetName(), c.stored);
        if (channel.m_nDevId < CDevManager::kFirstMemoryId) {
            EXPECT_EQ(
                QueryText("SELECT fl_dev_name FROM tbl_device WHERE fl_dev_id=" + std::to_string(channel.m_nDevId)),
                c.stored);
        }
    }
}

TEST_F(DeviceMaintenanceTest, StoredPasswordsAreScrambledAndRefusedWhenUnusable)
{
    CDeviceBean record = Record(48, "Vault", kRecAddress, kRecPort);
    record.m_strPswd = kRecPassword;
    ASSERT_EQ(Table().AddElement(record), 0);
    ASSERT_TRUE(WaitUntil([&] { return CDevManager::GetDevice(record.m_nDevId)->GetState() == 0; }));

    std::list<CDeviceBean> rows;
    ASSERT_EQ(Table().QueryElement(nullptr, &rows), 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().m_strPswd, kRecPassword);
    std::string scrambled;
    ASSERT_EQ(CCommonUtil::Encrypt(kRecPassword, scrambled), 0);
    EXPECT_EQ(QueryText("SELECT fl_dev_loginpswd FROM tbl_device"), scrambled);
    CDbDriverManager::GetConnection()->Backup();
    for (const char* file : {"zozo2.vi", "zozo2.vi-wal", "zozo2.vi-journal"}) {
        EXPECT_FALSE(ReadFileBytes(AppPath(file)).contains(kRecPassword)) << file;
    }

    // A password the stored form cannot give back is refused before anything changes.
    CDeviceBean bad = Record(48, "Bad", "127.0.0.95", 8000);
    bad.m_strPswd = std::string("pw\x01");
    EXPECT_EQ(Table().AddElement(bad), 2);
    bad.m_strPswd = std::string(200, 'p');
    EXPECT_EQ(Table().AddElement(bad), 2);
    CDeviceBean changed = CDevManager::GetDevice(record.m_nDevId)->GetDevInfo();
    changed.m_strPswd = std::string("x\ny");
    EXPECT_EQ(Table().ModifyElement(record.m_nDevId, changed), 2);
    EXPECT_EQ(QueryText("SELECT fl_dev_loginpswd FROM tbl_device"), scrambled);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_device"), 1);
}

TEST_F(DeviceMaintenanceTest, DeleteTakesSubDevicesRowsAndLinksAlong)
{
    EventLog log;
    Manager().AttachEvent(&log);
    CDeviceBean recorder = Record(48, "Rec", "127.0.0.90", 8000);
    ASSERT_EQ(Table().AddElement(recorder), 0);
    const int rec = recorder.m_nDevId;
    CDeviceBean channel = Record(49, "Ch", "127.0.0.90", 8000, rec, std::to_string(rec) + "#1");
    ASSERT_EQ(Table().AddElement(channel), 0);
    CDeviceBean other = Record(0, "Other", "127.0.0.91");
    ASSERT_EQ(Table().AddElement(other), 0);
    for (const int id : {rec, channel.m_nDevId, other.m_nDevId}) {
        const std::string dev = std::to_string(id);
        ASSERT_EQ(Exec("INSERT INTO tbl_devgroup(fl_group_id, fl_dev_id) VALUES(0, " + dev + ")"), 0);
        ASSERT_EQ(Exec("INSERT INTO tbl_userpermission(fl_user_id, fl_permission_type, fl_group_id, fl_dev_id) "
                       "VALUES(1, 100, 0, " +
                       dev + ")"),
                  0);
        ASSERT_EQ(Exec("INSERT INTO tbl_linkrecord(fl_alarm_id, fl_dev_id) VALUES(1, " + dev + ")"), 0);
    }
    // Channels were counted for the recorder: deleting it gives them back.
    CRefAutoPtr<CDevice> held = CDevManager::GetDevice(rec);
    held->m_nChannelCounted = 1;
    held->m_nCountedChannels = 16;
    ASSERT_EQ(Manager().ChangeDevChannelNum(16, 48), 0);

    EXPECT_EQ(Table().DelElement(rec), 0);
    EXPECT_EQ(CDevManager::m_lDevCount, 0);
    EXPECT_FALSE(CDevManager::GetDevice(rec));
    EXPECT_FALSE(CDevManager::GetDevice(channel.m_nDevId));
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_device"), 1);
    for (const char* table : {"tbl_devgroup", "tbl_userpermission", "tbl_linkrecord"}) {
        EXPECT_EQ(QueryInt(std::string("SELECT COUNT(*) FROM ") + table), 1) << table;
    }
    // The sub-device first, each with its event and its log row.
    const std::vector<std::string> changes = log.OfType(17);
    EXPECT_EQ(changes, (std::vector<std::string>{std::to_string(rec) + ":0", std::to_string(channel.m_nDevId) + ":0",
                                                 std::to_string(other.m_nDevId) + ":0",
                                                 std::to_string(channel.m_nDevId) + ":2", std::to_string(rec) + ":2"}));
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_log WHERE fl_log_module=1 AND fl_log_str=5"), 2);
    // The caller's reference keeps the object until it lets go; the registry no longer has it.
    EXPECT_EQ(held->GetDevId(), rec);
    EXPECT_NE(held->IsDestroying(), 0);
    held = CRefAutoPtr<CDevice>();

    EXPECT_EQ(Table().DelElement(rec), 8);
    Manager().DetachEvent(&log);
}

TEST_F(DeviceMaintenanceTest, ADeviceAddedWhileAnotherIsDeletedStaysRegistered)
{
    CDeviceBean first = Record(0, "First", "127.0.0.91");
    ASSERT_EQ(Table().AddElement(first), 0);
    CDeviceBean recorder = Record(48, "Rec", "127.0.0.90", 8000);
    ASSERT_EQ(Table().AddElement(recorder), 0);
    const int rec = recorder.m_nDevId;
    CDeviceBean channel = Record(49, "Ch", "127.0.0.90", 8000, rec, std::to_string(rec) + "#1");
    ASSERT_EQ(Table().AddElement(channel), 0);

    // Another thread's add, made here while the channel's removal is announced: the table may
    // give the new device any id it no longer holds.
    struct AddOnRemoval : IObserver<CEventBean> {
        IManager<CDeviceBean>& table;
        int watched;
        CDeviceBean late;
        int result = -1;
        AddOnRemoval(IManager<CDeviceBean>& manager, int id, const CDeviceBean& record)
            : table(manager), watched(id), late(record)
        {}
        void Update(const CEventBean& event) override
        {
            if (event.m_nType == 17 && event.m_llParam1 == 2 && event.m_llObjectId == watched && result == -1) {
                result = table.AddElement(late);
            }
        }
    } adder(Table(), channel.m_nDevId, Record(0, "Late", "127.0.0.92"));
    Manager().AttachEvent(&adder);
    EXPECT_EQ(Table().DelElement(rec), 0);
    Manager().DetachEvent(&adder);

    ASSERT_EQ(adder.result, 0);
    const int late = adder.late.m_nDevId;
    const CRefAutoPtr<CDevice> registered = CDevManager::GetDevice(late);
    ASSERT_TRUE(registered) << "the new device (id " << late << ") is not registered";
    EXPECT_EQ(registered->GetName(), "Late");
    EXPECT_EQ(QueryText("SELECT fl_dev_name FROM tbl_device WHERE fl_dev_id=" + std::to_string(late)), "Late");
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_device"), 2);
}

TEST_F(DeviceMaintenanceTest, AFailedRowDeleteChangesNothing)
{
    CDeviceBean recorder = Record(48, "Rec", "127.0.0.90", 8000);
    ASSERT_EQ(Table().AddElement(recorder), 0);
    const int rec = recorder.m_nDevId;
    CDeviceBean channel = Record(49, "Ch", "127.0.0.90", 8000, rec, std::to_string(rec) + "#1");
    ASSERT_EQ(Table().AddElement(channel), 0);
    const int ch = channel.m_nDevId;
    // 16 channels counted for the recorder; its channel is a member of a group.
    const CRefAutoPtr<CDevice> held = CDevManager::GetDevice(rec);
    held->m_nChannelCounted = 1;
    held->m_nCountedChannels = 16;
    ASSERT_EQ(Manager().ChangeDevChannelNum(16, 48), 0);
    ASSERT_EQ(Exec("INSERT INTO tbl_group(fl_group_id, fl_group_name) VALUES(5, 'Hall')"), 0);
    ASSERT_EQ(Exec("INSERT INTO tbl_devgroup(fl_group_id, fl_dev_id, fl_dev_alias) VALUES(5, " + std::to_string(ch) +
                   ", 'door')"),
              0);
    ASSERT_EQ(Exec("CREATE TRIGGER keep_devices BEFORE DELETE ON tbl_device BEGIN SELECT RAISE(ABORT, 'kept'); END"),
              0);
    const int logRows = QueryInt("SELECT COUNT(*) FROM tbl_log WHERE fl_log_module=1");
    const auto members = [] {
        std::list<CCameraBean> cameras;
        CGroupManager::QueryGroupDeviceList(5, cameras);
        return cameras.size();
    };
    // The way the service wires it: the group manager follows the registry's subject.
    CGroupManager groups;
    EventLog log;
    Manager().AttachEvent(&groups);
    Manager().AttachEvent(&log);
    EXPECT_EQ(members(), 1u);

    EXPECT_NE(Table().DelElement(rec), 0);
    EXPECT_EQ(CDevManager::GetDevice(rec).Get(), held.Get());
    EXPECT_EQ(held->IsDestroying(), 0);
    EXPECT_TRUE(CDevManager::GetDevice(ch));
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_device"), 2);
    EXPECT_EQ(members(), 1u);
    EXPECT_EQ(log.OfType(17), std::vector<std::string>{});
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_log WHERE fl_log_module=1"), logRows);
    EXPECT_EQ(CDevManager::m_lDevCount, 16);

    // Once the rows can go, the deletion gives the recorder's 16 channels back.
    EXPECT_EQ(Exec("DROP TRIGGER keep_devices"), 0);
    EXPECT_EQ(Table().DelElement(rec), 0);
    EXPECT_EQ(CDevManager::m_lDevCount, 0);
    EXPECT_EQ(members(), 0u);
    EXPECT_EQ(log.OfType(17), (std::vector<std::string>{std::to_string(ch) + ":2", std::to_string(rec) + ":2"}));
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_log WHERE fl_log_module=1"), logRows + 2);
    Manager().DetachEvent(&log);
    Manager().DetachEvent(&groups);
}

TEST_F(DeviceMaintenanceTest, DeleteListStopsAtTheFirstFailureAndFreesChannelsForWaitingDevices)
{
    std::vector<int> ids;
    for (const char* name : {"a", "b", "c"}) {
        CDeviceBean record = Record(0, name, std::string("127.0.0.9") + std::to_string(ids.size()));
        ASSERT_EQ(Table().AddElement(record), 0);
        ids.push_back(record.m_nDevId);
    }
    // The third waits for channels: the first deletion lets it try again at once, well before its
    // next attempt is due (3 s after its first failure).
    const CRefAutoPtr<CDevice> waiting = CDevManager::GetDevice(ids[2]);
    ASSERT_TRUE(WaitUntil([&] { return waiting->GetLoginFailCount() > 0; }));
    waiting->SetState(DEV_STATE_NO_CHANNELS);
    const int failures = waiting->GetLoginFailCount();
    EXPECT_EQ(Table().DelElements({ids[0], 99, ids[1]}), 8);
    EXPECT_FALSE(CDevManager::GetDevice(ids[0]));
    EXPECT_TRUE(CDevManager::GetDevice(ids[1]));
    EXPECT_TRUE(WaitUntil([&] { return waiting->GetLoginFailCount() > failures; }, 1500));

    // The floor at 0 applies before the change.
    EXPECT_EQ(Manager().ChangeDevChannelNum(2, 0), 0);
    EXPECT_EQ(Manager().ChangeDevChannelNum(-5, 0), 0);
    EXPECT_EQ(CDevManager::m_lDevCount, -3);
    EXPECT_EQ(Manager().ChangeDevChannelNum(1, 0), 0);
    EXPECT_EQ(CDevManager::m_lDevCount, 1);
    EXPECT_EQ(Manager().ChangeDevChannelNum(1, 16), 1);
    EXPECT_EQ(Manager().IsMaxDevChannel(0, 48), 1);
    EXPECT_EQ(Manager().IsMaxDevChannel(1, 48), 0);
    EXPECT_EQ(Manager().IsMaxDevChannel(100, 16), 1);
}

TEST_F(DeviceMaintenanceTest, ModifyLogsInAgainOnlyWhenTheConnectionChanged)
{
    EventLog log;
    Manager().AttachEvent(&log);
    CDeviceBean record = Record(48, "Rec", kRecAddress, kRecPort);
    record.m_strPswd = "wrong";
    ASSERT_EQ(Table().AddElement(record), 0);
    CRefAutoPtr<CDevice> device = CDevManager::GetDevice(record.m_nDevId);
    ASSERT_TRUE(WaitUntil([&] { return device->GetLoginFailCount() > 0; }));

    // The login thread is waiting to try again with the old password: the new one takes over.
    record.m_strPswd = kRecPassword;
    EXPECT_EQ(Table().ModifyElement(record.m_nDevId, record), 0);
    EXPECT_TRUE(WaitUntil([&] { return device->GetState() == 0; }));
    EXPECT_EQ(device->GetDevInfo().m_strPswd, kRecPassword);
    device->GetKeepAliveThread().wait();

    const long long logins = LoginCalls();
    record.m_strName = "Renamed";
    EXPECT_EQ(Table().ModifyElement(record.m_nDevId, record), 0);
    EXPECT_EQ(device->GetName(), "Renamed");
    EXPECT_EQ(LoginCalls(), logins);
    EXPECT_EQ(device->GetState(), 0);
    EXPECT_EQ(QueryText("SELECT fl_dev_name FROM tbl_device"), "Renamed");
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_log WHERE fl_log_module=1 AND fl_log_str=4"), 2);
    EXPECT_EQ(log.OfType(17).back(), std::to_string(record.m_nDevId) + ":1");

    // The record's own id decides which device is itself: -1 makes the device its own duplicate.
    CDeviceBean anonymous = record;
    anonymous.m_nDevId = -1;
    EXPECT_EQ(Table().ModifyElement(record.m_nDevId, anonymous), 7);
    Manager().DetachEvent(&log);
}

TEST_F(DeviceMaintenanceTest, TimeServerAndRebootOverLists)
{
    RegisteredRecorder(1);
    RegisterCamera(2, 1, 1);
    // A server text that is no IPv4 address reaches no device.
    const long long writes = VSIM_GetCallCount("VODREL_SetDevConfig");
    for (const char* server : {"ntp.example", "999.1.1.1", "", "10.0.0", "1.2.3.4 "}) {
        EXPECT_EQ(Manager().SyncNtpTime({1}, 1, server), 2) << server;
    }
    EXPECT_EQ(Manager().SyncNtpTime({1}, 1, nullptr), 2);
    EXPECT_EQ(VSIM_GetCallCount("VODREL_SetDevConfig"), writes);
    EXPECT_EQ(Manager().SyncNtpTime({1, 2, 77}, 1, "10.1.2.3"), 0);
    // The recorder got the address as written, not with its bytes turned round.
    tagVODRELNtpCfg ntp{};
    int returned = 0;
    auto* recorder = dynamic_cast<CVodrelDevice*>(CDevManager::GetDevice(1).Get());
    ASSERT_NE(recorder, nullptr);
    const std::shared_ptr<CLoginBlock> block = recorder->GetLoginBlock();
    ASSERT_TRUE(block);
    ASSERT_EQ(CVodrelSdkUtil::GetInstance()->VODREL_GetDevConfig(block->Get(), 0, VODREL_CFG_GET_NTP, &ntp,
                                                                 static_cast<int>(sizeof(ntp)), &returned),
              0);
    EXPECT_STREQ(ntp.szServer, "10.1.2.3");

    // A reboot last: the recorder is away for a while after it.
    const long long reboots = VSIM_GetCallCount("VODREL_Reboot");
    // A camera first: 1, nothing rebooted; an unknown id is skipped.
    EXPECT_EQ(Manager().RebootSystem({2, 1}), 1);
    EXPECT_EQ(VSIM_GetCallCount("VODREL_Reboot"), reboots);
    EXPECT_EQ(Manager().RebootSystem({77, 1}), 0);
    EXPECT_EQ(VSIM_GetCallCount("VODREL_Reboot"), reboots + 1);
    EXPECT_EQ(Manager().SyncZoneTime({1}, 8, 0), 1);
}
