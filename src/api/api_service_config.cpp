// The facade's configuration operations: settings records by configuration id, the alarm-sound
// subject, the automatic device time sync and the start-up hand-over of an imported configuration.

#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_service_rights.h"
#include "common/api_log.h"
#include "common/common_taskthread.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/users/mc_customized.h"
#include "mc/users/mc_importcfg.h"
#include "mc/users/mc_session.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_config.h"
#include "util/api_util.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The floor SetAutoSyncTime puts under the sync period, in milliseconds: a stored SyncTime of 2
// minutes gives 120000 ms, which is raised to 300000.
constexpr int kMinSyncPeriodMs = 300000;

// Configuration ids shared by MessageOf, IsReadable, EntriesOf, ReadRecord and the reset switch.
// CFG_COMM is readable but any write or reset of it returns 0 without touching the store.
// CFG_CUSTOMIZED is read only. CFG_LANGUAGE can be written but not reset.
enum {
    CFG_VIDEO = 0,
    CFG_AUDIO = 1,
    CFG_SNAPSHOT = 2,
    CFG_RECORD = 3,
    CFG_STARTUP = 100,
    CFG_COMM = 101,
    CFG_LOG = 102,
    CFG_ALARM = 200,
    CFG_SERVICE = 201,
    CFG_EMAIL = 202,
    CFG_FILE = 300,
    CFG_CUSTOMIZED = 900,
    CFG_LANGUAGE = 901,
};

// The operation-log message of each writable configuration id.
bool MessageOf(int type, MURV_LOGMSG_E& message)
{
    // The ids accepted here are exactly the writable ones. SetSysConfig and StoreSysConfig take a
    // false result as an invalid id and return 1. CFG_COMM and CFG_CUSTOMIZED are deliberately
    // absent.
    switch (type) {
        case CFG_VIDEO:
            message = LOGMSG_CFG_VIDEO;
            return true;
        case CFG_AUDIO:
            message = LOGMSG_CFG_AUDIO;
            return true;
        case CFG_SNAPSHOT:
            message = LOGMSG_CFG_PICTURE;
            return true;
        case CFG_RECORD:
            message = LOGMSG_CFG_RECORD;
            return true;
        case CFG_STARTUP:
            message = LOGMSG_CFG_STARTUP;
            return true;
        case CFG_LOG:
            message = LOGMSG_CFG_LOG;
            return true;
        case CFG_ALARM:
            message = LOGMSG_CFG_ALARM;
            return true;
        case CFG_SERVICE:
            message = LOGMSG_CFG_SERVICE;
            return true;
        case CFG_EMAIL:
            message = LOGMSG_CFG_MAIL;
            return true;
        case CFG_FILE:
            message = LOGMSG_CFG_FILE;
            return true;
        case CFG_LANGUAGE:
            message = LOGMSG_CFG_LANGUAGE;
            return true;
        default:
            return false;
    }
}

// Fills the record from the store's defaults as a reset puts them.
std::string DefaultText(const CSysConfig* config, const char* key)
{
    // The value starts empty and is returned as GetSysConfigItemDefault leaves it.
    std::string value;
    config->GetSysConfigItemDefault(key, value);
    return value;
}

// The default is decrypted, so a reset record carries the password in plain text, just as a
// caller's record given to SetSysConfig does.
std::string DefaultPassword(const CSysConfig* config, const char* key)
{
    std::string plain;
    CCommonUtil::Decrypt(DefaultText(config, key), plain);
    return plain;
}

// The right that CheckShared tests for every write and reset, with these exceptions: mail uses
// CheckMailSettings, startup and language writes have no check, and an alarm write that changes
// only OpenAlarm has no check.
constexpr int kRightSystemConfig = 1100;

// GetSysConfig's filter: every id of the enum is readable, including CFG_COMM, which reads
// nothing, and CFG_CUSTOMIZED, which is copied from the product singleton.
bool IsReadable(int type)
{
    switch (type) {
        case CFG_VIDEO:
        case CFG_AUDIO:
        case CFG_SNAPSHOT:
        case CFG_RECORD:
        case CFG_STARTUP:
        case CFG_COMM:
        case CFG_LOG:
        case CFG_ALARM:
        case CFG_SERVICE:
        case CFG_EMAIL:
        case CFG_FILE:
        case CFG_CUSTOMIZED:
        case CFG_LANGUAGE:
            return true;
        default:
            return false;
    }
}

// One key a configuration id writes, with the value it stores.
struct Entry {
    // Points at a string literal from EntriesOf, which is compared with strcmp in StoredMatches.
    const char* key;
    // Selects which of number or text is stored and compared; the other field is ignored.
    bool isInt;
    int number;
    std::string text;
    // Only the SMTPPsw entry sets this. StoreSysConfig refuses the record when the password is too
    // long for the store. When called from SetSysConfig, it skips this entry if the text is empty.
    bool secret;  // the mail password
};
using Entries = std::vector<Entry>;

// Int entries carry an empty text and are never secret.
void AddInt(Entries& entries, const char* key, int value)
{
    entries.push_back(Entry{key, true, value, std::string(), false});
}

// Text entries carry 0 as their number.
void AddText(Entries& entries, const char* key, const std::string& value, bool secret = false)
{
    entries.push_back(Entry{key, false, 0, value, secret});
}

// The keys a writable id stores, in the order they are written; none for another id.
void EntriesOf(int type, const void* pParam, Entries& entries)
{
    // pParam must point at the record class that matches the type: a std::string for CFG_FILE and
    // CFG_LANGUAGE. The static_cast does no checking. Only the fields listed here reach the store,
    // in this order. For CFG_STARTUP, the AutoLoginSys, SysUserName and SysPassWord values that
    // ReadRecord fills are never written. An unknown or read-only id yields no entries.
    switch (type) {
        case CFG_VIDEO: {
            const auto* video = static_cast<const CVideoParam*>(pParam);
            AddInt(entries, "Fluency", video->m_nFluency);
            AddInt(entries, "RenderMode", video->m_nRenderMode);
            AddInt(entries, "VideoProto", video->m_nVideoProto);
            AddInt(entries, "StartGPU", video->m_nStartGpu);
            AddInt(entries, "StartIVA", video->m_nStartIva);
            break;
        }
        case CFG_AUDIO: {
            const auto* audio = static_cast<const CAudioParam*>(pParam);
            AddInt(entries, "AudioEncodeFmt", audio->m_nEncodeFmt);
            AddInt(entries, "AudioSampleRate", audio->m_nSampleRate);
            break;
        }
        case CFG_SNAPSHOT: {
            const auto* snapshot = static_cast<const CSnapshotParam*>(pParam);
            AddInt(entries, "SnatchFmt", snapshot->m_nSnapFmt);
            AddText(entries, "SnatchPath", snapshot->m_strSnapPath);
            break;
        }
        case CFG_RECORD: {
            const auto* record = static_cast<const CRecordParam*>(pParam);
            AddInt(entries, "RecordFmt", record->m_nRecordFmt);
            AddInt(entries, "DownloadFmt", record->m_nDownloadFmt);
            AddText(entries, "RecordPath", record->m_strRecordPath);
            AddText(entries, "DownloadPath", record->m_strDownloadPath);
            break;
        }
        case CFG_STARTUP: {
            const auto* startup = static_cast<const CStartupParam*>(pParam);
            AddInt(entries, "RememberPassword", startup->m_nRememberPassword);
            AddText(entries, "LoginUsername", startup->m_strLoginUser);
            // The login is remembered only when the operator asked for it.
            AddText(entries, "LoginPassword",
                    startup->m_nRememberPassword == 1 ? startup->m_strLoginPassword : std::string());
            // The AutoReg key holds the record's m_nAutoLogin.
            AddInt(entries, "AutoReg", startup->m_nAutoLogin);
            break;
        }
        case CFG_LOG: {
            const auto* log = static_cast<const CLogParam*>(pParam);
            AddInt(entries, "OpLogKeepTime", log->m_nOpLogKeepTime);
            AddInt(entries, "AlarmKeepTime", log->m_nAlarmKeepTime);
            break;
        }
        case CFG_ALARM: {
            const auto* alarm = static_cast<const CAlarmParam*>(pParam);
            AddInt(entries, "OpenAlarm", alarm->m_nOpenAlarm);
            AddInt(entries, "AlarmDuration", alarm->m_nAlarmDuration);
            AddInt(entries, "AlarmRecordDur", alarm->m_nAlarmRecordDur);
            AddText(entries, "AlarmSoundFile", alarm->m_strAlarmSoundFile);
            AddText(entries, "AlarmInputFile", alarm->m_strAlarmInputFile);
            AddText(entries, "DeviceOffLineFile", alarm->m_strDeviceOffLineFile);
            AddText(entries, "MaskDetectFile", alarm->m_strMaskDetectFile);
            AddText(entries, "MotionDetectFile", alarm->m_strMotionDetectFile);
            AddText(entries, "OtherAlarmFile", alarm->m_strOtherAlarmFile);
            break;
        }
        case CFG_SERVICE: {
            const auto* service = static_cast<const CServiceParam*>(pParam);
            // The record's m_nReserved is not stored.
            AddInt(entries, "AutoSyncTime", service->m_nAutoSyncTime);
            AddInt(entries, "SyncTime", service->m_nSyncTime);
            break;
        }
        case CFG_EMAIL: {
            const auto* mail = static_cast<const CEmailParam*>(pParam);
            AddInt(entries, "SMTPPort", mail->m_nSmtpPort);
            AddInt(entries, "EnableSSL", mail->m_nEnableSsl);
            AddInt(entries, "SMTPAuth", mail->m_nSmtpAuth);
            AddText(entries, "SMTPServer", mail->m_strSmtpServer);
            AddText(entries, "SMTPUser", mail->m_strSmtpUser);
            // The secret flag makes StoreSysConfig check this value with CanStorePassword before
            // any key of the record is written.
            AddText(entries, "SMTPPsw", mail->m_strSmtpPassword, true);
            AddText(entries, "MailSender", mail->m_strSender);
            AddText(entries, "MailReceiver1", mail->m_strReceiver1);
            AddText(entries, "MailReceiver2", mail->m_strReceiver2);
            AddText(entries, "MailReceiver3", mail->m_strReceiver3);
            break;
        }
        case CFG_FILE:
            // These two ids take pParam as a bare std::string rather than a record.
            AddText(entries, "FileSavePath", *static_cast<const std::string*>(pParam));
            break;
        case CFG_LANGUAGE:
            AddText(entries, "Language", *static_cast<const std::string*>(pParam));
            break;
        // No entries means StoredMatches returns true and StoreSysConfig writes nothing.
        default:
            break;
    }
}

// True when the store holds every entry's value (one key may be left out). The caller holds the
// record lock.
bool StoredMatches(CSysConfig* config, const Entries& entries, const char* except)
{
    // The first differing key ends the check with false. An empty list gives true. Example: an
    // alarm record whose only change is OpenAlarm 0 to 1, checked with except "OpenAlarm",
    // compares the other eight keys and returns true.
    for (const Entry& entry : entries) {
        // The skipped key is matched by content, not by pointer, so any equal string works.
        if (except != nullptr && std::strcmp(entry.key, except) == 0) {
            continue;
        }
        // Ints are compared with the store's int form of the key.
        if (entry.isInt) {
            if (config->GetSysConfigItem(entry.key) != entry.number) {
                return false;
            }
            continue;
        }
        std::string stored;
        // Text is compared whole, so a trailing space counts as a change.
        config->GetSysConfigItem(entry.key, stored);
        if (stored != entry.text) {
            return false;
        }
    }
    return true;
}

// Fills the id's record from the store, passwords in plain; the caller holds the record lock.
void ReadRecord(CSysConfig* config, int type, void* pParam)
{
    // Reads more keys than EntriesOf writes: the CFG_STARTUP system-login fields come only from
    // here. The mail password is read like any other value; GetSysConfig clears it afterwards.
    // CFG_COMM and unknown ids leave the record as the caller passed it.
    switch (type) {
        case CFG_VIDEO: {
            auto* video = static_cast<CVideoParam*>(pParam);
            video->m_nFluency = config->GetSysConfigItem("Fluency");
            video->m_nRenderMode = config->GetSysConfigItem("RenderMode");
            video->m_nVideoProto = config->GetSysConfigItem("VideoProto");
            // GPU decoding is not offered: it is always reported off.
            video->m_nStartGpu = 0;
            video->m_nStartIva = config->GetSysConfigItem("StartIVA");
            return;
        }
        case CFG_AUDIO: {
            auto* audio = static_cast<CAudioParam*>(pParam);
            audio->m_nEncodeFmt = config->GetSysConfigItem("AudioEncodeFmt");
            audio->m_nSampleRate = config->GetSysConfigItem("AudioSampleRate");
            return;
        }
        case CFG_SNAPSHOT: {
            auto* snapshot = static_cast<CSnapshotParam*>(pParam);
            snapshot->m_nSnapFmt = config->GetSysConfigItem("SnatchFmt");
            config->GetSysConfigItem("SnatchPath", snapshot->m_strSnapPath);
            return;
        }
        case CFG_RECORD: {
            auto* record = static_cast<CRecordParam*>(pParam);
            record->m_nRecordFmt = config->GetSysConfigItem("RecordFmt");
            record->m_nDownloadFmt = config->GetSysConfigItem("DownloadFmt");
            config->GetSysConfigItem("RecordPath", record->m_strRecordPath);
            config->GetSysConfigItem("DownloadPath", record->m_strDownloadPath);
            return;
        }
        case CFG_STARTUP: {
            auto* startup = static_cast<CStartupParam*>(pParam);
            startup->m_nAutoLogin = config->GetSysConfigItem("AutoReg");
            startup->m_nRememberPassword = config->GetSysConfigItem("RememberPassword");
            config->GetSysConfigItem("LoginUsername", startup->m_strLoginUser);
            // Empty whenever RememberPassword was not 1 at the last write, because EntriesOf
            // stores an empty string then.
            config->GetSysConfigItem("LoginPassword", startup->m_strLoginPassword);
            startup->m_nAutoLoginSys = config->GetSysConfigItem("AutoLoginSys");
            config->GetSysConfigItem("SysUserName", startup->m_strSysUser);
            config->GetSysConfigItem("SysPassWord", startup->m_strSysPassword);
            return;
        }
        // Nothing is read for this id; the caller's record is returned untouched with result 0.
        case CFG_COMM:
            return;
        case CFG_LOG: {
            auto* log = static_cast<CLogParam*>(pParam);
            log->m_nOpLogKeepTime = config->GetSysConfigItem("OpLogKeepTime");
            log->m_nAlarmKeepTime = config->GetSysConfigItem("AlarmKeepTime");
            return;
        }
        case CFG_ALARM: {
            auto* alarm = static_cast<CAlarmParam*>(pParam);
            alarm->m_nOpenAlarm = config->GetSysConfigItem("OpenAlarm");
            alarm->m_nAlarmDuration = config->GetSysConfigItem("AlarmDuration");
            alarm->m_nAlarmRecordDur = config->GetSysConfigItem("AlarmRecordDur");
            config->GetSysConfigItem("AlarmSoundFile", alarm->m_strAlarmSoundFile);
            config->GetSysConfigItem("AlarmInputFile", alarm->m_strAlarmInputFile);
            config->GetSysConfigItem("DeviceOffLineFile", alarm->m_strDeviceOffLineFile);
            config->GetSysConfigItem("MaskDetectFile", alarm->m_strMaskDetectFile);
            config->GetSysConfigItem("MotionDetectFile", alarm->m_strMotionDetectFile);
            config->GetSysConfigItem("OtherAlarmFile", alarm->m_strOtherAlarmFile);
            return;
        }
        case CFG_SERVICE: {
            auto* service = static_cast<CServiceParam*>(pParam);
            service->m_nAutoSyncTime = config->GetSysConfigItem("AutoSyncTime");
            service->m_nSyncTime = config->GetSysConfigItem("SyncTime");
            return;
        }
        case CFG_EMAIL: {
            auto* mail = static_cast<CEmailParam*>(pParam);
            config->GetSysConfigItem("SMTPServer", mail->m_strSmtpServer);
            mail->m_nSmtpPort = config->GetSysConfigItem("SMTPPort");
            mail->m_nEnableSsl = config->GetSysConfigItem("EnableSSL");
            mail->m_nSmtpAuth = config->GetSysConfigItem("SMTPAuth");
            config->GetSysConfigItem("SMTPUser", mail->m_strSmtpUser);
            // Filled under the lock so the whole record is consistent; GetSysConfig erases it
            // before returning.
            config->GetSysConfigItem("SMTPPsw", mail->m_strSmtpPassword);
            config->GetSysConfigItem("MailSender", mail->m_strSender);
            config->GetSysConfigItem("MailReceiver1", mail->m_strReceiver1);
            config->GetSysConfigItem("MailReceiver2", mail->m_strReceiver2);
            config->GetSysConfigItem("MailReceiver3", mail->m_strReceiver3);
            return;
        }
        case CFG_FILE:
            config->GetSysConfigItem("FileSavePath", *static_cast<std::string*>(pParam));
            return;
        case CFG_LANGUAGE:
            config->GetSysConfigItem("Language", *static_cast<std::string*>(pParam));
            return;
        default:
            return;
    }
}

}  // namespace

// Results are 2 for a null record, 1 for an id IsReadable rejects or a missing store, the
// CheckMailSettings code for a refused mail read, and 0 otherwise. The null check comes first, so
// a null pParam with a bad id still gives 2.
int CServiceManager::GetSysConfig(int type, void* pParam) const
{
    if (pParam == nullptr) {
        VYM_ERROR("invalid param, pParam is null");
        return 2;
    }
    if (!IsReadable(type)) {
        VYM_WARN("invalid sysconfig type(%d)", type);
        return 1;
    }
    // The mail right is checked before anything is read, so a refused caller's record is left
    // unchanged.
    if (type == CFG_EMAIL) {
        const int refused = CFacadeRights::CheckMailSettings("GetSysConfig");
        if (refused != 0) {
            return refused;
        }
    }
    if (type == CFG_CUSTOMIZED) {
        *static_cast<CCustomizedInfo*>(pParam) = *CCustomizedProduct::GetInstance();
        return 0;
    }
    CSysConfig* config = CSysConfig::GetInstance();
    // With no store the record is left as passed.
    if (config == nullptr) {
        return 1;
    }
    {
        // Whole records: a write of the same id on another thread is either before or after.
        std::scoped_lock lock(d->configMutex);
        // pParam must be the record class of the type, as ReadRecord casts it without checking.
        ReadRecord(config, type, pParam);
    }
    if (type == CFG_EMAIL) {
        // The mail password stays in the service: the mail page sends an empty one to keep it.
        static_cast<CEmailParam*>(pParam)->m_strSmtpPassword.clear();
    }
    return 0;
}

// Sequence: a null record gives 2; CFG_COMM gives 0 with no write; an id MessageOf rejects gives
// 1; a missing store gives 1; then the rights check by id; then StoreSysConfig, whose result is
// returned. StoreSysConfig is passed true so an empty mail password keeps the stored one.
int CServiceManager::SetSysConfig(int type, void* pParam)
{
    if (pParam == nullptr) {
        VYM_ERROR("invalid param, pParam is null");
        return 2;
    }
    if (type == CFG_COMM) {
        return 0;
    }
    // Only a placeholder; it is overwritten when MessageOf accepts the id.
    MURV_LOGMSG_E message = LOGMSG_CFG_VIDEO;
    if (!MessageOf(type, message)) {
        VYM_WARN("invalid sysconfig type(%d)", type);
        return 1;
    }
    CSysConfig* config = CSysConfig::GetInstance();
    if (config == nullptr) {
        return 1;
    }
    // Built here only for the alarm comparison; StoreSysConfig builds its own list from the same
    // record.
    Entries entries;
    EntriesOf(type, pParam, entries);
    int refused = 0;
    if (type == CFG_EMAIL) {
        refused = CFacadeRights::CheckMailSettings("SetSysConfig");
    } else if (type == CFG_ALARM) {
        // The alarm pop-up's sound switch is open to everybody; the rest of the page is not.
        bool onlySwitch = false;
        {
            std::scoped_lock lock(d->configMutex);
            // Compares every alarm key except OpenAlarm against the store. True means the record
            // differs from the stored one at most in the sound switch.
            onlySwitch = StoredMatches(config, entries, "OpenAlarm");
        }
        // Example: stored sound file a.wav, record a.wav, with OpenAlarm changed, gives onlySwitch
        // true and no check. A record with b.wav fails the match and needs right 1100.
        refused = onlySwitch ? 0 : CFacadeRights::CheckShared(kRightSystemConfig, "SetSysConfig");
    } else if (type != CFG_STARTUP && type != CFG_LANGUAGE) {
        // The login dialog and the language menu write before or without a session.
        refused = CFacadeRights::CheckShared(kRightSystemConfig, "SetSysConfig");
    }
    if (refused != 0) {
        return refused;
    }
    // The true flag pairs with GetSysConfig clearing the mail password: a mail page that sends
    // back what it read keeps the stored password.
    return d->StoreSysConfig(this, type, pParam, true);
}

// Each case reads the store's defaults into a record and passes it to ResetRecord, which checks
// rights and writes only when something differs. There is no pParam. CFG_LANGUAGE, CFG_CUSTOMIZED
// and unknown ids reach the default case and give 1. CFG_COMM gives 0 before the store is looked
// up.
int CServiceManager::ResetSysConfig(int type)
{
    if (type == CFG_COMM) {
        return 0;
    }
    CSysConfig* config = CSysConfig::GetInstance();
    if (config == nullptr) {
        return 1;
    }
    switch (type) {
        case CFG_VIDEO: {
            // Filled field by field from the int defaults of the same keys EntriesOf writes, so
            // the comparison in ResetRecord covers them all.
            CVideoParam defaults;
            defaults.m_nFluency = config->GetSysConfigItemDefault("Fluency");
            defaults.m_nRenderMode = config->GetSysConfigItemDefault("RenderMode");
            defaults.m_nVideoProto = config->GetSysConfigItemDefault("VideoProto");
            defaults.m_nStartGpu = config->GetSysConfigItemDefault("StartGPU");
            defaults.m_nStartIva = config->GetSysConfigItemDefault("StartIVA");
            return d->ResetRecord(this, type, &defaults);
        }
        case CFG_AUDIO: {
            CAudioParam defaults;
            defaults.m_nEncodeFmt = config->GetSysConfigItemDefault("AudioEncodeFmt");
            defaults.m_nSampleRate = config->GetSysConfigItemDefault("AudioSampleRate");
            return d->ResetRecord(this, type, &defaults);
        }
        case CFG_SNAPSHOT: {
            CSnapshotParam defaults;
            defaults.m_nSnapFmt = config->GetSysConfigItemDefault("SnatchFmt");
            defaults.m_strSnapPath = DefaultText(config, "SnatchPath");
            return d->ResetRecord(this, type, &defaults);
        }
        case CFG_RECORD: {
            CRecordParam defaults;
            defaults.m_nRecordFmt = config->GetSysConfigItemDefault("RecordFmt");
            defaults.m_nDownloadFmt = config->GetSysConfigItemDefault("DownloadFmt");
            defaults.m_strRecordPath = DefaultText(config, "RecordPath");
            defaults.m_strDownloadPath = DefaultText(config, "DownloadPath");
            return d->ResetRecord(this, type, &defaults);
        }
        // EntriesOf stores RememberPassword, LoginUsername, LoginPassword and AutoReg from this
        // record. Of the fields set here, only m_nAutoLogin reaches the store; the other three
        // keys take what CStartupParam holds when constructed.
        case CFG_STARTUP: {
            CStartupParam defaults;
            defaults.m_nAutoLogin = config->GetSysConfigItemDefault("AutoReg");
            defaults.m_nAutoLoginSys = config->GetSysConfigItemDefault("AutoLoginSys");
            defaults.m_strSysUser = DefaultText(config, "SysUserName");
            defaults.m_strSysPassword = DefaultPassword(config, "SysPassWord");
            return d->ResetRecord(this, type, &defaults);
        }
        case CFG_LOG: {
            CLogParam defaults;
            defaults.m_nOpLogKeepTime = config->GetSysConfigItemDefault("OpLogKeepTime");
            defaults.m_nAlarmKeepTime = config->GetSysConfigItemDefault("AlarmKeepTime");
            return d->ResetRecord(this, type, &defaults);
        }
        case CFG_ALARM: {
            CAlarmParam defaults;
            defaults.m_nOpenAlarm = config->GetSysConfigItemDefault("OpenAlarm");
            defaults.m_nAlarmDuration = config->GetSysConfigItemDefault("AlarmDuration");
            defaults.m_nAlarmRecordDur = config->GetSysConfigItemDefault("AlarmRecordDur");
            defaults.m_strAlarmSoundFile = DefaultText(config, "AlarmSoundFile");
            defaults.m_strAlarmInputFile = DefaultText(config, "AlarmInputFile");
            defaults.m_strDeviceOffLineFile = DefaultText(config, "DeviceOffLineFile");
            defaults.m_strMaskDetectFile = DefaultText(config, "MaskDetectFile");
            defaults.m_strMotionDetectFile = DefaultText(config, "MotionDetectFile");
            defaults.m_strOtherAlarmFile = DefaultText(config, "OtherAlarmFile");
            return d->ResetRecord(this, type, &defaults);
        }
        case CFG_SERVICE: {
            CServiceParam defaults;
            defaults.m_nAutoSyncTime = config->GetSysConfigItemDefault("AutoSyncTime");
            defaults.m_nSyncTime = config->GetSysConfigItemDefault("SyncTime");
            // Set only so the record is fully defined; EntriesOf never writes this field.
            defaults.m_nReserved = 0;
            return d->ResetRecord(this, type, &defaults);
        }
        case CFG_EMAIL: {
            CEmailParam defaults;
            defaults.m_nSmtpPort = config->GetSysConfigItemDefault("SMTPPort");
            defaults.m_nEnableSsl = config->GetSysConfigItemDefault("EnableSSL");
            defaults.m_nSmtpAuth = config->GetSysConfigItemDefault("SMTPAuth");
            defaults.m_strSmtpServer = DefaultText(config, "SMTPServer");
            defaults.m_strSmtpUser = DefaultText(config, "SMTPUser");
            // Plain text, like a caller's record. Since ResetRecord passes false to
            // StoreSysConfig, an empty default is written rather than skipped, and a default
            // longer than CanStorePassword allows makes the reset return 2.
            defaults.m_strSmtpPassword = DefaultPassword(config, "SMTPPsw");
            defaults.m_strSender = DefaultText(config, "MailSender");
            defaults.m_strReceiver1 = DefaultText(config, "MailReceiver1");
            defaults.m_strReceiver2 = DefaultText(config, "MailReceiver2");
            defaults.m_strReceiver3 = DefaultText(config, "MailReceiver3");
            return d->ResetRecord(this, type, &defaults);
        }
        case CFG_FILE: {
            // As in EntriesOf, the CFG_FILE record is the bare string.
            std::string defaults = DefaultText(config, "FileSavePath");
            return d->ResetRecord(this, type, &defaults);
        }
        // Reached by CFG_LANGUAGE, CFG_CUSTOMIZED and any unknown id.
        default:
            VYM_WARN("invalid sysconfig type(%d)", type);
            return 1;
    }
}

// Rights are checked only after the defaults were read. Mail uses CheckMailSettings; every other
// id uses right 1100. With the store unchanged from its defaults, it returns 0 without saving,
// logging, notifying alarm observers or touching the sync timer.
int CServiceManager::Private::ResetRecord(CServiceManager* service, int type, const void* defaults)
{
    const int refused = type == CFG_EMAIL ? CFacadeRights::CheckMailSettings("ResetSysConfig")
                                          : CFacadeRights::CheckShared(kRightSystemConfig, "ResetSysConfig");
    if (refused != 0) {
        return refused;
    }
    CSysConfig* config = CSysConfig::GetInstance();
    if (config == nullptr) {
        return 1;
    }
    Entries entries;
    EntriesOf(type, defaults, entries);
    {
        // Every key the reset would write is compared, so no stored value escapes it.
        std::scoped_lock lock(configMutex);
        // The comparison and the early return happen under the lock. The write in StoreSysConfig
        // takes the lock again separately.
        if (StoredMatches(config, entries, nullptr)) {
            return 0;
        }
    }
    // The false flag means an empty default mail password replaces the stored one instead of being
    // skipped.
    return StoreSysConfig(service, type, defaults, false);
}

// Results are 1 for an id MessageOf rejects or a missing store, 2 for a mail password the store
// cannot keep, and otherwise the SaveSysConfig result. Both passes over the entries run under
// configMutex: every check comes before any write, so a refused record changes no key.
int CServiceManager::Private::StoreSysConfig(CServiceManager* service, int type, const void* pParam,
                                             bool keepEmptyMailPassword)
{
    MURV_LOGMSG_E message = LOGMSG_CFG_VIDEO;
    CSysConfig* config = CSysConfig::GetInstance();
    // Also guards callers other than SetSysConfig, such as ResetRecord, against an id without a
    // log message.
    if (!MessageOf(type, message) || config == nullptr) {
        return 1;
    }
    Entries entries;
    EntriesOf(type, pParam, entries);
    {
        std::scoped_lock lock(configMutex);
        for (const Entry& entry : entries) {
            // A password the store cannot keep would be lost: refuse the whole record first.
            if (entry.secret && !CSysConfig::CanStorePassword(entry.text)) {
                VYM_ERROR("mail password too long, mail settings unchanged");
                return 2;
            }
        }
        // Keys are set in EntriesOf order. They are kept only by the SaveSysConfig call that
        // follows.
        for (const Entry& entry : entries) {
            // Only a SetSysConfig write with an empty password skips the key; a reset writes it
            // even when empty.
            if (entry.secret && keepEmptyMailPassword && entry.text.empty()) {
                continue;
            }
            if (entry.isInt) {
                config->SetSysConfigItem(entry.key, entry.number);
            } else {
                config->SetSysConfigItem(entry.key, entry.text.c_str());
            }
        }
    }
    // The save, observers, the timer and the log rows run outside the record lock: the log rows
    // take the database's lock, and a thread holding that one may be waiting to read settings.
    const int result = config->SaveSysConfig();
    // Observers are told only after a successful save of an alarm record, and they receive the new
    // OpenAlarm value.
    if (result == 0 && type == CFG_ALARM) {
        alarmSoundSubject.Notify(static_cast<const CAlarmParam*>(pParam)->m_nOpenAlarm);
    }
    if (result == 0 && type == CFG_SERVICE) {
        // SetAutoSyncTime reads SyncTime back from the store, which already holds the value set
        // above, so the new interval is what the timer uses.
        service->SetAutoSyncTime(static_cast<const CServiceParam*>(pParam)->m_nAutoSyncTime);
    }
    // A log row is written whatever the save returned, carrying that result and the current
    // session's user name.
    CDbManager::DbLog(DBLOG_TYPE_CONFIG, DBLOG_MODULE_SYSCONFIG, CSession::GetCurrentUserName(), result, message,
                      std::string(), std::string());
    // The fluency is applied after the log row and whether or not the save succeeded.
    if (type == CFG_VIDEO) {
        service->SetPriorityMode(static_cast<const CVideoParam*>(pParam)->m_nFluency);
    }
    return result;
}

void CServiceManager::AlarmSoundAttachEvent(IObserver<int>* observer)
{
    // Attached observers receive the OpenAlarm value from each successful alarm save in
    // StoreSysConfig.
    d->alarmSoundSubject.Attach(observer);
}

void CServiceManager::AlarmSoundDetachEvent(IObserver<int>* observer)
{
    // Stops those notifications for this observer.
    d->alarmSoundSubject.Detach(observer);
}

// The period is the stored SyncTime in minutes times 60000, floored at kMinSyncPeriodMs and capped
// at INT_MAX. Example: 10 minutes gives 600000 ms; 0 or negative gives 300000; 40000 minutes gives
// 2400000000, which is cut to INT_MAX. Timer state is guarded by syncTimeMutex, and
// syncTimeTimerId is -1 whenever no timer runs.
void CServiceManager::SetAutoSyncTime(int enable)
{
    // Without the task thread the call changes nothing, not even a running timer's state.
    CTaskThread* timers = CTaskThread::GetInstance();
    if (timers == nullptr) {
        return;
    }
    std::scoped_lock lock(d->syncTimeMutex);
    if (enable != 0) {
        CSysConfig* config = CSysConfig::GetInstance();
        // A missing store reads as 0 minutes, so the floor period is used.
        const long long minutes = config != nullptr ? config->GetSysConfigItem("SyncTime") : 0;
        // Computed in long long, so a large minute count cannot overflow int before the cap.
        long long period = minutes * 60 * 1000;
        VYM_DEBUG("SetAutoSyncTime:%lld", period);
        if (period < kMinSyncPeriodMs) {
            period = kMinSyncPeriodMs;
        }
        const int periodMs = period > INT_MAX ? INT_MAX : static_cast<int>(period);
        if (d->syncTimeTimerId != -1) {
            // Running with this period already: its count goes on. A new interval, saved while it
            // runs, takes over at once.
            if (periodMs == d->syncTimePeriodMs) {
                return;
            }
            // The old timer is cancelled before the new one is scheduled; the id is reset so a
            // failed Schedule leaves no stale id.
            timers->Cancel(d->syncTimeTimerId);
            d->syncTimeTimerId = -1;
        }
        const int id = timers->Schedule(this, periodMs, periodMs, 0);
        // A 0 id means scheduling failed. The timer id stays -1 and the remembered period is
        // unchanged.
        if (id == 0) {
            VYM_ERROR("time sync timer cannot be scheduled");
            return;
        }
        d->syncTimeTimerId = id;
        // Remembered for the same-period check on the next enable.
        d->syncTimePeriodMs = periodMs;
    } else if (d->syncTimeTimerId != -1) {
        timers->Cancel(d->syncTimeTimerId);
        d->syncTimeTimerId = -1;
    }
}

int CServiceManager::GetSyncTimeTimerId() const
{
    // Read without syncTimeMutex; it is -1 when no sync timer is scheduled.
    return d->syncTimeTimerId;
}

void CServiceManager::TakeImportCfgEffect() const
{
    // Forwards straight to CImportCfg::TakeEffect, with no rights check or configMutex here.
    CImportCfg::TakeEffect();
}
