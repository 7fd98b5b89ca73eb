// Adding, deleting, modifying and reading the stored devices, with the duplicate checks, the
// naming rules, the channel counters and the operations on lists of devices.

#include "mc/device/mc_devmanager.h"

#include "common/api_log.h"
#include "common/common_charset.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/device/mc_camdevice.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_vodreldevice.h"
#include "mc/users/mc_session.h"
#include "util/api_util.h"

#include <QDateTime>

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// The cloud kinds, which share m_lCloudCount.
bool IsCloudKind(int type)
{
    return type == 96 || type == 97 || type == 98;
}

// The directly reached kinds, which share m_lDevCount; -1 counts as one of them.
bool IsEncodingKind(int type)
{
    return type == 0 || type == 32 || type == 48 || type == -1;
}

// Camera kinds that the general name-or-address rule never matches against.
bool IsSkippedCameraKind(int type)
{
    return type == 49 || type == 99 || type == 112 || type == 113;
}

// Devices that live in memory only: their ids come from a counter, not from tbl_device.
bool IsMemoryOnlyKind(int type)
{
    return IsCloudKind(type) || type == 99 || type == 113;
}

// Recorder channel rows. They follow their recorder's login, so a change of connection fields does
// not log them in again.
constexpr int kTypeChannelRow = 33;
// Limit for the names MakeupDevCamName builds, in bytes rather than characters.
constexpr int kMaxNameBytes = 64;

// Whether the registered device d counts as the same device as the record r.
bool IsDuplicate(const CDeviceBean& r, const CDeviceBean& d)
{
    // A cloud device matches on the device code or on the registration code; either one, non-empty
    // and equal, is enough.
    if (IsCloudKind(r.m_nDevType)) {
        // An empty code names nothing: it matches no device.
        if (!r.m_strDevCode.empty() && d.m_strDevCode == r.m_strDevCode) {
            return true;
        }
        return !r.m_strRegCode.empty() && d.m_strRegCode == r.m_strRegCode;
    }
    // Channel cameras (49, 112) are duplicates only under the same parent with the same non-empty
    // code. Two recorders can each have a channel with the same code.
    if (r.m_nDevType == 49 || r.m_nDevType == 112) {
        return d.m_nParentId == r.m_nParentId && !r.m_strDevCode.empty() && d.m_strDevCode == r.m_strDevCode;
    }
    // A record of any other kind never collides with these camera kinds, whatever their name or
    // address.
    if (IsSkippedCameraKind(d.m_nDevType)) {
        return false;
    }
    // The encoding kinds form one class, so a type-0 record collides with a type-48 device of the
    // same name. Every other kind collides only with its own type.
    const bool sameClass = IsEncodingKind(r.m_nDevType) ? IsEncodingKind(d.m_nDevType) : d.m_nDevType == r.m_nDevType;
    if (!sameClass) {
        return false;
    }
    // Same name, or the same address and port together. A device on the same address with port 80
    // collides with one on port 80, but not with one on port 8000.
    return d.m_strName == r.m_strName || (d.m_strIp == r.m_strIp && d.m_nPort == r.m_nPort);
}

// The name a device is added under when given name: a stored channel carries its channel number
// in front; the memory-only kinds keep the name as given.
std::string NameAsAdded(const CDeviceBean& record, std::string name)
{
    // RenameByChaNum leaves the name as it is when the code has no usable channel number, so a
    // device whose code has none keeps its name.
    if (!IsMemoryOnlyKind(record.m_nDevType)) {
        CDevManager::RenameByChaNum(record.m_strDevCode, name);
    }
    return name;
}

// A top-level camera of the first family (0, 97): its channels are named after it.
bool NamesItsChannels(const CRefAutoPtr<CDevice>& device)
{
    // Only top-level devices (parent -1) qualify, and a null reference gives false.
    return device && device->GetParentId() == -1 && (device->GetDevType() == 0 || device->GetDevType() == 97);
}

}  // namespace

// ------------------------------------------------------------------ duplicate checks and names

int CDevManager::CheckElementExist(const CDeviceBean& record)
{
    // Holds the read lock for the whole walk, so callers must not hold the write lock. The
    // record's own id is skipped, so a modification does not find itself.
    std::shared_lock<std::shared_mutex> lock(sm_oRwLock);
    for (const auto& entry : sm_oDevMap) {
        if (entry.first == record.m_nDevId) {
            continue;
        }
        if (IsDuplicate(record, entry.second->GetDevInfo())) {
            return 7;
        }
    }
    return 0;
}

int CDevManager::CheckElementExist(const char* dataText, const char* address)
{
    // Null texts become empty. With an empty data text the address decides, so two null arguments
    // match any device whose address is empty.
    const std::string data = dataText != nullptr ? dataText : "";
    const std::string ip = address != nullptr ? address : "";
    std::shared_lock<std::shared_mutex> lock(sm_oRwLock);
    for (const auto& entry : sm_oDevMap) {
        const CDeviceBean info = entry.second->GetDevInfo();
        if (!data.empty() ? info.m_strSerialNo == data : info.m_strIp == ip) {
            return 7;
        }
    }
    return 0;
}

// In a nonzero mode the name is "model_suffix". The model defaults to "IPC", and the suffix is the
// second text or, when that is empty, a clock-seeded number; for example ("Cam", null) gives
// something like "Cam_04817".
std::string CDevManager::MakeupDevCamName(int mode, const char* first, const char* second)
{
    if (mode != 0) {
        const std::string a = first != nullptr && first[0] != '\0' ? first : "IPC";
        std::string b;
        if (second != nullptr && second[0] != '\0') {
            b = second;
        } else {
            std::mt19937 random(static_cast<unsigned int>(QDateTime::currentMSecsSinceEpoch()));
            char digits[16] = {};
            // %05u keeps leading zeros, so the random suffix is always five digits.
            std::snprintf(digits, sizeof(digits), "%05u", static_cast<unsigned int>(random() % 100000u));
            b = digits;
        }
        std::string result = a + "_" + b;
        if (result.size() <= kMaxNameBytes) {
            return result;
        }
        // Works out how much of the model fits before "_" and b. With b at 10 bytes and a at 70,
        // keep is 54, so 53 bytes of a, "_" and b make 64 in all.
        const long long keep = std::min(static_cast<long long>(kMaxNameBytes) - static_cast<long long>(b.size()),
                                        static_cast<long long>(a.size()));
        if (keep > 0) {
            return a.substr(0, static_cast<std::size_t>(keep - 1)) + "_" + b;
        }
        // B alone is too long: its last 64 bytes, or its first 63 when it is exactly 64 long.
        return b.substr(b.size() - kMaxNameBytes, b.size() - 1);
    }
    // In mode 0 the name is "device_channel". When that is over 64 bytes, the channel name alone
    // is used, cut to 63 bytes if still too long; a 40-byte device name and a 30-byte channel name
    // give 71, so only the channel name is kept.
    const std::string a = first != nullptr ? first : "";
    const std::string b = second != nullptr ? second : "";
    std::string result = a + "_" + b;
    if (result.size() > kMaxNameBytes) {
        result = b;
        if (result.size() > kMaxNameBytes) {
            result.resize(kMaxNameBytes - 1);
        }
    }
    return result;
}

// The code is taken by value, so the caller's string is untouched. Code "15#3" gives channel "3",
// padded to "003", so "Door" becomes "003_Door".
void CDevManager::RenameByChaNum(std::string code, std::string& name)
{
    std::string channel;
    if (!code.empty()) {
        CCommonUtil::GetChByDevcode(code, channel);
    }
    // A code without a channel number, or with one of 5 or more digits, leaves the name as it is.
    // Three- and four-digit numbers are used without padding ("1234_Door").
    if (channel.empty() || channel.size() >= 5) {
        return;
    }
    if (channel.size() < 3) {
        channel.insert(0, 3 - channel.size(), '0');
    }
    name = channel + "_" + name;
}

// Each text field is converted from UTF-8 to the local multibyte set and followed by a comma. Only
// the scrambled password is written, after the '#'.
std::string CDevManager::DeviceToString(const CDeviceBean& record)
{
    std::string scrambled;
    CCommonUtil::Encrypt(record.m_strPswd, scrambled);
    std::string text;
    for (const std::string* field : {&record.m_strName, &record.m_strIp, &record.m_strModel, &record.m_strUser}) {
        text += CCharSet::CovertToMultiBytes(WUX_CHARSET_UTF8, WUX_CHARSET_MBCS, field->c_str());
        text += ",";
    }
    text += "#" + scrambled + ",";
    return text;
}

// ------------------------------------------------------------------ adding

int CDevManager::AddElement(CDeviceBean& record)
{
    VYM_DEBUG("call CDevManager::AddElement[devname:%s, devip:%s]", record.m_strName.c_str(), record.m_strIp.c_str());
    const bool stored = !IsMemoryOnlyKind(record.m_nDevType);
    std::string password;
    // Memory-only kinds skip the scrambling, as they have no row. A password the storage
    // scrambling refuses stops the add before any lock is taken.
    if (stored && CCommonUtil::EncryptForStorage(record.m_strPswd, password) != 0) {
        VYM_ERROR("device password cannot be stored(devname:%s)", record.m_strName.c_str());
        return 2;
    }
    {
        // The duplicate check, naming, insert and registration all run under m_oAddMutex, so a
        // concurrent add of the same device finds this one registered.
        std::lock_guard<std::mutex> add(m_oAddMutex);
        const int exists = CheckElementExist(record);
        if (exists != 0) {
            VYM_ERROR("CheckElementExist failed");
            return exists;
        }
        // A channel of a first-family camera takes the camera's name as it stands now, under the
        // lock a rename holds: a rename either came first or finds the channel registered.
        const CRefAutoPtr<CDevice> parent = GetDevice(record.m_nParentId);
        // When the parent is a top-level camera of the first family, the channel takes the
        // camera's current name with its channel number in front; parent "Gate" and code "15#2"
        // give "002_Gate".
        record.m_strName = NameAsAdded(record, NamesItsChannels(parent) ? parent->GetName() : record.m_strName);
        if (!stored) {
            std::lock_guard<std::mutex> counter(m_oCounterMutex);
            // Each memory-only device takes the next counter value under m_oCounterMutex; the
            // value is never written to tbl_device.
            record.m_nDevId = ++m_nMemoryId;
        } else {
            IConnection* connection = GetConnection();
            if (connection == nullptr) {
                VYM_ERROR("GetConnection faild");
                return DB_ERR_NO_DATABASE;
            }
            int result = DB_OK;
            int newId = 0;
            {
                CDbStatementPtr statement(
                    connection,
                    connection->OpenStatement("INSERT INTO tbl_device(fl_dev_type, fl_dev_pid, fl_dev_name, "
                                              "fl_dev_ip, fl_dev_port, fl_dev_code, fl_dev_loginuser, "
                                              "fl_dev_loginpswd)   VALUES($1, $2, $3, $4, $5, $6, $7, $8)"));
                if (statement.get() == nullptr) {
                    result = DB_ERR_STATEMENT;
                } else {
                    statement->SetLong(1, record.m_nDevType);
                    statement->SetLong(2, record.m_nParentId);
                    statement->SetString(3, record.m_strName);
                    statement->SetString(4, record.m_strIp);
                    statement->SetLong(5, record.m_nPort);
                    statement->SetString(6, record.m_strDevCode);
                    statement->SetString(7, record.m_strUser);
                    statement->SetString(8, password);
                    result = statement->ExecuteUpdate();
                    // Read while the statement still holds the connection: no other insert between.
                    if (result == DB_OK) {
                        // An id that is not positive counts as DB_ERR_COMMAND, so the device is
                        // neither registered nor announced.
                        newId = statement->GetLastInsertRowId();
                        if (newId <= 0) {
                            result = DB_ERR_COMMAND;
                        }
                    }
                }
            }
            // Every insert attempt is written to the operation log, with the failing result code
            // when it failed.
            DbLog(DBLOG_TYPE_CONFIG, DBLOG_MODULE_DEVICE, CSession::GetCurrentUserName(), result, LOGMSG_DEVICE_ADD,
                  record.m_strName, record.m_strIp);
            if (result != DB_OK) {
                VYM_ERROR("ExecuteUpdate failed");
                return result;
            }
            record.m_nDevId = newId;
        }
        // Registration still runs under the add lock, so a concurrent duplicate check sees the new
        // device.
        AddMemElement(record);
    }
    // Announced after the add lock is released, so observers that add devices in response do not
    // wait on it.
    m_oEventSubject.Notify(CEventBean(17, record.m_nDevId, 0, -1, -1));
    VYM_DEBUG("add device(id:%d name:%s ip:%s) succeed", record.m_nDevId, record.m_strName.c_str(),
              record.m_strIp.c_str());
    return 0;
}

// ------------------------------------------------------------------ deleting

int CDevManager::DelElement(int id)
{
    VYM_DEBUG("call CDevManager::DelElement[id:%d]", id);
    int type = 0;
    int counted = 0;
    int channels = 0;
    {
        // The type and channel figures are read up front, under a reference that is released
        // before the sub-devices go.
        const CRefAutoPtr<CDevice> device = GetDevice(id);
        if (!device) {
            VYM_ERROR("device(id:%d) not found", id);
            return 8;
        }
        type = device->GetDevType();
        counted = device->m_nChannelCounted;
        // Only a recorder object gives back its own counted channels; single cameras give back
        // one.
        if ((type == 48 || type == 98) && dynamic_cast<CVodrelDevice*>(device.Get()) != nullptr) {
            channels = device->m_nCountedChannels;
        }
    }
    // Outside the add lock: the sub-devices' announcements reach observers that may add devices.
    DelSubDevices(id);
    CDevice* removed = nullptr;
    {
        // Rows and registry entry go in one step for AddElement, which holds this lock from its
        // insert to its registration: an add never gets the freed id while this entry is still
        // registered, and a row that stays keeps its device untouched.
        std::lock_guard<std::mutex> add(m_oAddMutex);
        // On failure nothing is erased: the device stays registered and the transaction keeps
        // every row.
        const int deleted = DeleteDeviceRows(id);
        if (deleted != DB_OK) {
            VYM_ERROR("DeleteFromTable(id:%d) failed", id);
            return deleted;
        }
        // Erased under the add lock, so an add that gets the freed id cannot register it before
        // this entry is gone.
        removed = EraseDevice(id);
    }
    VYM_DEBUG("del device(id:%d) succeed", id);
    // The log row, retirement and announcement run outside the add lock.
    AnnounceRemoval(id, removed);

    // Channels are given back only when this call erased the device and it had been counted. Types
    // 0 and 97 give back 1; types 48 and 98 give back the recorder's counted channels.
    if (removed != nullptr && counted != 0) {
        int result = 0;
        switch (type) {
            case 0:
            case 97:
                result = ChangeDevChannelNum(-1, type);
                break;
            case 48:
            case 98:
                result = ChangeDevChannelNum(-channels, type);
                break;
            default:
                break;
        }
        if (result != 0) {
            VYM_ERROR("ChangeDevChannelNum failed(errcode:%d)", result);
            // A counter failure is logged and the call returns 0, since the device is already
            // gone, without the retry below.
            return 0;
        }
    }
    if (IsEncodingKind(type) || IsCloudKind(type)) {
        // Channels came free: devices refused for lack of them try again.
        std::list<CRefAutoPtr<CDevice>> waiting;
        {
            // The waiting devices are collected under the read lock, and asked to log in again
            // only after the lock is released.
            std::shared_lock<std::shared_mutex> lock(sm_oRwLock);
            for (const auto& entry : sm_oDevMap) {
                if (entry.second->GetState() == DEV_STATE_NO_CHANNELS) {
                    waiting.emplace_back(entry.second);
                }
            }
        }
        for (const CRefAutoPtr<CDevice>& device : waiting) {
            VYM_ERROR("UpdateChannel(DevId:%d)", device->GetDevId());
            device->RequestReLogin();
        }
    }
    return 0;
}

// Each sub-device goes through DelElements, with its own rows, announcement and channel give-back.
void CDevManager::DelSubDevices(int id)
{
    std::list<int> subs;
    GetSubDevList(id, subs);
    if (!subs.empty()) {
        // Calling through the interface pointer reaches any override of DelElements.
        IManager<CDeviceBean>* manager = this;
        manager->DelElements(subs);
    }
}

int CDevManager::DeleteDeviceRows(int id) const
{
    // The sub-device rows (by parent id) and the device's own row go in one transaction. Without
    // the Commit below, both are dropped.
    CDbTransaction transaction(GetConnection());
    DeleteFromTable("tbl_device", "fl_dev_pid", id);
    const int deleted = DeleteFromTable("tbl_device", "fl_dev_id", id);
    // Only the result of the device-row delete decides; after that, the commit's own result is
    // returned.
    return deleted != DB_OK ? deleted : transaction.Commit();
}

void CDevManager::AnnounceRemoval(int id, CDevice* device)
{
    if (device == nullptr) {
        return;
    }
    // Logged with the name and address the device had when it was erased.
    DbLog(DBLOG_TYPE_CONFIG, DBLOG_MODULE_DEVICE, CSession::GetCurrentUserName(), 0, LOGMSG_DEVICE_DELETE,
          device->GetName(), device->GetIp());
    // Retired before the announcement, so observers hear of the removal once the object is out of
    // the registry and detached.
    RetireDevice(device);
    m_oEventSubject.Notify(CEventBean(17, id, 2, -1, -1));
}

// The device's own row stays. Its sub-devices go through DelElements, which deletes their rows as
// well.
int CDevManager::DelMemElement(int id)
{
    DelSubDevices(id);
    // An id that is not registered erases and announces nothing, and 0 is returned anyway.
    AnnounceRemoval(id, EraseDevice(id));
    return 0;
}

int CDevManager::DelElements(const std::list<int>& ids)
{
    VYM_DEBUG("call CDevManager::DelElements[count:%d]", static_cast<int>(ids.size()));
    IManager<CDeviceBean>* manager = this;
    for (const int id : ids) {
        // Goes through the interface, so overrides of DelElement are used. The first failure ends
        // the walk and leaves later ids untouched.
        const int result = manager->DelElement(id);
        if (result != 0) {
            return result;
        }
    }
    VYM_DEBUG("del devices(count:%d) succeed", static_cast<int>(ids.size()));
    return 0;
}

// ------------------------------------------------------------------ channel counters

int CDevManager::ChangeDevChannelNum(int delta, int type)
{
    // Encoding kinds use m_lDevCount and cloud kinds use m_lCloudCount; any other type has no
    // counter.
    int* counter = IsEncodingKind(type) ? &m_lDevCount : IsCloudKind(type) ? &m_lCloudCount : nullptr;
    if (counter == nullptr) {
        return 1;
    }
    std::lock_guard<std::recursive_mutex> lock(*m_pChannelMutex);
    // A counter found below zero is reset to 0 before delta is added, so -2 with a delta of +3
    // ends at 3, not 1. A negative delta can still take it below zero.
    if (*counter < 0) {
        *counter = 0;
    }
    *counter += delta;
    return 0;
}

int CDevManager::IsMaxDevChannel(int room, int type)
{
    const int* counter = IsEncodingKind(type) ? &m_lDevCount : IsCloudKind(type) ? &m_lCloudCount : nullptr;
    if (counter == nullptr) {
        return 1;
    }
    std::lock_guard<std::recursive_mutex> lock(*m_pChannelMutex);
    // room is what the caller allows to be counted already; OnDevLogined passes the limit minus
    // the channels it needs. A counter equal to room still fits.
    return *counter > room ? 1 : 0;
}

// ------------------------------------------------------------------ modifying

namespace {

// Writes the record's connection fields into the device: 0 with relogin set when the device must
// log in again, or 8 when the id is not registered.
int WriteConnectionFields(int id, const CDeviceBean& record, int& relogin, CRefAutoPtr<CDevice>& holder)
{
    // The reference goes back through holder, so the device stays alive for FinishModification.
    holder = CDevManager::GetDevice(id);
    if (!holder) {
        VYM_ERROR("device(id:%d) not found", id);
        return 8;
    }
    relogin = 0;
    // The comparison and the writes happen in one UpdateDevInfo call, so the relogin decision and
    // the new values come from the same state.
    holder->UpdateDevInfo([&](CDeviceBean& info) {
        // A change of address, port, user or password needs a new login; a name change alone does
        // not.
        relogin = info.m_strIp != record.m_strIp || info.m_strUser != record.m_strUser ||
                          info.m_strPswd != record.m_strPswd || info.m_nPort != record.m_nPort
                      ? 1
                      : 0;
        // A recorder channel follows its recorder's login.
        if (info.m_nDevType == kTypeChannelRow) {
            relogin = 0;
        }
        info.m_strName = record.m_strName;
        info.m_strIp = record.m_strIp;
        info.m_nPort = record.m_nPort;
        info.m_strUser = record.m_strUser;
        info.m_strPswd = record.m_strPswd;
    });
    return 0;
}

// A channel that follows its camera's rename, with the name it takes.
struct ChannelRename {
    CRefAutoPtr<CDevice> channel;
    std::string name;
};

// The channels of a camera of the first family (0, 97) that a rename to newName reaches: those that
// still carry the name they were added under, derived from the camera's current name. A channel
// the operator named keeps its name; a camera whose name stays touches none.
std::vector<ChannelRename> ChannelsFollowingRename(const CDevManager& manager, int id, const std::string& newName)
{
    std::vector<ChannelRename> renames;
    const CRefAutoPtr<CDevice> camera = CDevManager::GetDevice(id);
    if (!NamesItsChannels(camera)) {
        return renames;
    }
    const std::string oldName = camera->GetName();
    // An unchanged name reaches no channel.
    if (oldName == newName) {
        return renames;
    }
    std::list<CRefAutoPtr<CDevice>> channels;
    manager.GetSubDevList(id, channels);
    for (const CRefAutoPtr<CDevice>& channel : channels) {
        const CDeviceBean info = channel->GetDevInfo();
        // A channel is renamed only if its name equals what AddElement gave it under the old
        // camera name. For camera "Gate" renamed to "Yard", channel "002_Gate" with code "15#2"
        // becomes "002_Yard"; a channel named "Lobby" stays as it is.
        if (info.m_strName == NameAsAdded(info, oldName)) {
            renames.push_back(ChannelRename{channel, NameAsAdded(info, newName)});
        }
    }
    return renames;
}

// Writes the device's row and its following channels' names in one transaction: all or none.
int UpdateDeviceRows(IConnection* connection, int id, const CDeviceBean& record, const std::string& password,
                     const std::vector<ChannelRename>& channels)
{
    // Both updates share this transaction. An early return leaves it uncommitted, so neither
    // change stays.
    CDbTransaction transaction(connection);
    {
        CDbStatementPtr statement(
            connection, connection->OpenStatement("UPDATE tbl_device SET fl_dev_name=$1, fl_dev_ip=$2, "
                                                  "fl_dev_port=$3, fl_dev_loginuser=$4, fl_dev_loginpswd=$5   "
                                                  "WHERE fl_dev_id=$6"));
        if (statement.get() == nullptr) {
            return DB_ERR_STATEMENT;
        }
        statement->SetString(1, record.m_strName);
        statement->SetString(2, record.m_strIp);
        statement->SetLong(3, record.m_nPort);
        statement->SetString(4, record.m_strUser);
        statement->SetString(5, password);
        statement->SetLong(6, id);
        const int result = statement->ExecuteUpdate();
        if (result != DB_OK) {
            return result;
        }
    }
    if (!channels.empty()) {
        // One statement is rebound and run for each channel.
        CDbStatementPtr statement(connection,
                                  connection->OpenStatement("UPDATE tbl_device SET fl_dev_name=$1 WHERE fl_dev_id=$2"));
        if (statement.get() == nullptr) {
            return DB_ERR_STATEMENT;
        }
        for (const ChannelRename& rename : channels) {
            statement->SetString(1, rename.name);
            statement->SetLong(2, rename.channel->GetDevId());
            const int result = statement->ExecuteUpdate();
            if (result != DB_OK) {
                return result;
            }
        }
    }
    return transaction.Commit();
}

// Starts the new login when one is needed and writes the edit to the operation log. It runs
// without the add lock.
void FinishModification(CDevice& device, const CDeviceBean& record, int relogin)
{
    if (relogin != 0) {
        device.ReLogin();
    }
    CDbManager::DbLog(DBLOG_TYPE_CONFIG, DBLOG_MODULE_DEVICE, CSession::GetCurrentUserName(), 0, LOGMSG_DEVICE_EDIT,
                      record.m_strName, record.m_strIp);
}

}  // namespace

// Changes only the in-memory device: no row, no duplicate check and no event.
int CDevManager::ModifyMemElement(int id, const CDeviceBean& record) const
{
    CRefAutoPtr<CDevice> device;
    int relogin = 0;
    const int result = WriteConnectionFields(id, record, relogin, device);
    if (result != 0) {
        return result;
    }
    FinishModification(*device.Get(), record, relogin);
    return 0;
}

int CDevManager::ModifyElement(int id, CDeviceBean& record)
{
    VYM_DEBUG("call CDevManager::ModifyElement[id:%d]", id);
    std::string password;
    // A scrambling failure matters only when a row would store the password. Memory-only kinds go
    // on with an empty stored value.
    if (CCommonUtil::EncryptForStorage(record.m_strPswd, password) != 0) {
        if (!IsMemoryOnlyKind(record.m_nDevType)) {
            VYM_ERROR("device password cannot be stored(id:%d)", id);
            return 2;
        }
        password.clear();  // a memory-only device has no row to keep it in
    }
    CRefAutoPtr<CDevice> device;
    int relogin = 0;
    std::vector<ChannelRename> channels;
    {
        // The same lock as AddElement, so the check, the rows and the in-memory changes form one
        // step.
        std::lock_guard<std::mutex> add(m_oAddMutex);
        // The check skips record.m_nDevId. If that is not id, the device being modified can match
        // itself by its name or its address and port.
        const int exists = CheckElementExist(record);
        if (exists != 0) {
            VYM_ERROR("CheckElementValid failed");
            return exists;
        }
        // Looked up before the connection's lock is taken, as every registry lookup.
        channels = ChannelsFollowingRename(*this, id, record.m_strName);
        IConnection* connection = GetConnection();
        if (connection == nullptr) {
            VYM_ERROR("GetConnection faild");
            return DB_ERR_NO_DATABASE;
        }
        // The rows change before memory, so on failure the in-memory device and its channels are
        // untouched.
        const int result = UpdateDeviceRows(connection, id, record, password, channels);
        if (result != DB_OK) {
            VYM_ERROR("ExecuteUpdate failed");
            return result;
        }
        // The result is not looked at. If the device was removed meanwhile, device stays null and
        // no login or log entry follows.
        WriteConnectionFields(id, record, relogin, device);
        for (const ChannelRename& rename : channels) {
            rename.channel->UpdateDevInfo([&rename](CDeviceBean& info) { info.m_strName = rename.name; });
        }
    }
    // The new login may take a while: outside the add lock.
    if (device) {
        FinishModification(*device.Get(), record, relogin);
    }
    // Event 17 with p1 1 goes out for the device first, then one for each renamed channel.
    m_oEventSubject.Notify(CEventBean(17, id, 1, -1, -1));
    // The groups rename the members that stand for the camera through its channels.
    for (const ChannelRename& rename : channels) {
        m_oEventSubject.Notify(CEventBean(17, rename.channel->GetDevId(), 1, -1, -1));
    }
    VYM_DEBUG("modify device(id:%d name:%s ip:%s) succeed", record.m_nDevId, record.m_strName.c_str(),
              record.m_strIp.c_str());
    return 0;
}

// ------------------------------------------------------------------ reading

int CDevManager::QueryElement(const char* where, std::list<CDeviceBean>* out)
{
    VYM_DEBUG("call CDevManager::QueryElement");
    if (out != nullptr) {
        out->clear();
    }
    std::list<CDeviceBean> result;
    // A caller's condition may only read the device table; a partial list would leave devices out
    // of the registry without a word.
    const int read = ReadRows("tbl_device", where, [&](IRecordSet* rows) {
        CDeviceBean record;
        record.m_nDevId = rows->GetLong("fl_dev_id");
        record.m_nParentId = rows->GetLong("fl_dev_pid");
        record.m_nPort = rows->GetLong("fl_dev_port");
        record.m_nDevType = rows->GetLong("fl_dev_type");
        record.m_strName = rows->GetString("fl_dev_name");
        record.m_strIp = rows->GetString("fl_dev_ip");
        record.m_strDevCode = rows->GetString("fl_dev_code");
        record.m_strUser = rows->GetString("fl_dev_loginuser");
        // An unreadable password leaves that record with an empty one, rather than failing the
        // whole read.
        if (CCommonUtil::Decrypt(rows->GetString("fl_dev_loginpswd"), record.m_strPswd) != 0) {
            VYM_ERROR("device(id:%d) stored password unreadable", record.m_nDevId);
            record.m_strPswd.clear();
        }
        const int type = record.m_nDevType;
        // Encoding kinds stored with port 0 are read as port 80.
        if (IsEncodingKind(type) && record.m_nPort == 0) {
            record.m_nPort = 80;
        }
        result.push_back(record);
    });
    // On failure the output stays cleared, never partly filled.
    if (read != DB_OK) {
        return read;
    }
    if (out != nullptr) {
        // swap hands the list over without copying it.
        out->swap(result);
    }
    return DB_OK;
}

// ------------------------------------------------------------------ operations on lists of devices

int CDevManager::RebootSystem(const std::list<int>& ids) const
{
    VYM_DEBUG("call CDevManager::RebootSystem[count:%d]", static_cast<int>(ids.size()));
    for (const int id : ids) {
        const CRefAutoPtr<CDevice> device = GetDevice(id);
        if (!device) {
            VYM_ERROR("ipc(id:%d) not found", id);
            continue;
        }
        int result = 0;
        const int type = device->GetDevType();
        // Only types 0, 97, 48 and 98 reboot. Any other type, or the first failing reboot, ends
        // the walk with its code and leaves later ids untouched; ids that are not registered are
        // skipped.
        if (type == 0 || type == 97 || type == 48 || type == 98) {
            auto* recorder = dynamic_cast<CVodrelDevice*>(device.Get());
            if (recorder == nullptr) {
                VYM_ERROR("pVodrelDevice is null(id:%d)", id);
                continue;
            }
            result = recorder->RebootSystem();
        } else {
            VYM_WARN("Enter into unusual branches in CDevManager::RebootSystem");
            result = 1;
        }
        if (result != 0) {
            VYM_ERROR("Device(id:%d) RebootSystem failed", id);
            return result;
        }
        VYM_DEBUG("device(id:%d) RebootSystem(retcode:%d)", id, result);
    }
    return 0;
}

int CDevManager::SyncZoneTime(const std::list<int>& /*ids*/, int /*zone*/, int /*dst*/) const
{
    return 1;
}

int CDevManager::SyncNtpTime(const std::list<int>& ids, int enable, const char* server) const
{
    // A text that is no dotted IPv4 address would reach every device as 255.255.255.255.
    in_addr parsed{};
    // inet_pton returns 1 only for a whole dotted IPv4 text. Both 0 and -1 are rejected before any
    // device is touched.
    if (server == nullptr || inet_pton(AF_INET, server, &parsed) != 1) {
        VYM_ERROR("invalid NTP server address");
        return 2;
    }
    // The devices take the address in network order.
    const unsigned int address = parsed.s_addr;
    for (const int id : ids) {
        const CRefAutoPtr<CDevice> device = GetDevice(id);
        if (!device) {
            VYM_ERROR("device(id:%d) not found in CDevManager::SyncZoneTime", id);
            continue;
        }
        int result = 0;
        const int type = device->GetDevType();
        // Type 48 recorders and type 0 cameras get the server. Other types, and ids that are not
        // registered, are skipped.
        if (type == 48) {
            auto* recorder = dynamic_cast<CVodrelDevice*>(device.Get());
            if (recorder == nullptr) {
                VYM_ERROR("pEnvrDevice is null(id:%d)", id);
                continue;
            }
            result = recorder->SetNtpServer(enable, address);
        } else if (type == 0) {
            auto* camera = dynamic_cast<CCamDevice*>(device.Get());
            if (camera == nullptr) {
                VYM_ERROR("pCamDevice is null(id:%d)", id);
                continue;
            }
            result = camera->SetNtpServer(enable, address);
        } else {
            continue;
        }
        // A device's failure is only logged, and the call still returns 0.
        if (result != 0) {
            VYM_ERROR("Device(id:%d) SetSysTime failed", id);
        }
    }
    return 0;
}
