/*
 * Keeps the system settings of Config.xml in the program folder in one lazily created store.
 * Construction loads the file and sets aside a file that exists but does not load. It then fills
 * each checked key from the default tables, migrates the language and audio values, moves the
 * shipped alarm sounds and saves. Getters, setters and the check share one recursive mutex.
 * Password keys are stored scrambled and returned plain. When an unreadable file cannot be set
 * aside, saving stays refused for the whole run, so that file is never overwritten.
 */
#include "mc/users/mc_sysconfig.h"

#include "common/common_singleton.h"

#include "common/api_log.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/users/mc_customized.h"
#include "mc/users/mc_session.h"
#include "util/api_util.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

const char* const kFileName = "Config.xml";
const char* const kAlarmSoundFolder = "AlarmSound/";

// Keys completed by the start-up check, in the order it visits them: the audio rule must see the
// language as the file had it, so "AudioEncodeFmt" comes before "Language".
const char* const kCheckedKeys[] = {
    "RecordFmt",      "DownloadFmt",      "SnatchFmt",
    "AlarmKeepTime",  "OpLogKeepTime",    "OpenAlarm",
    "AlarmDuration",  "RenderMode",       "VideoProto",
    "Fluency",        "AutoReg",          "LoginUsername",
    "LoginPassword",  "RecordPath",       "DownloadPath",
    "SnatchPath",     "AlarmRecordDur",   "EnableDHCP",
    "DHCPStart",      "DHCPEnd",          "DHCPMask",
    "DHCPRouter",     "DHCPRent",         "AutoSyncTime",
    "SyncTime",       "SerialPort",       "SerialByteSize",
    "SerialBaudRate", "PtzProtocol",      "AudioSampleRate",
    "AudioEncodeFmt", "SMTPServer",       "SMTPPort",
    "EnableSSL",      "SMTPAuth",         "SMTPUser",
    "SMTPPsw",        "MailSender",       "MailReceiver1",
    "MailReceiver2",  "MailReceiver3",    "AutoLoginSys",
    "SysUserName",    "SysPassWord",      "FileSavePath",
    "AlarmSoundFile", "AlarmInputFile",   "DeviceOffLineFile",
    "MaskDetectFile", "MotionDetectFile", "OtherAlarmFile",
    "Language",       "StartGPU",         CSysConfig::kDiscoveryPasswordKey,
};
// Adding or removing a checked key breaks the build until this count is changed with it.
static_assert(sizeof(kCheckedKeys) / sizeof(kCheckedKeys[0]) == 54, "the check covers 54 keys");

// Number defaults.
const struct {
    const char* key;
    int value;
} kIntDefaults[] = {
    {"RecordFmt", 1},    {"DownloadFmt", 1},    {"SnatchFmt", 1},       {"AlarmKeepTime", 0},  {"OpLogKeepTime", 0},
    {"OpenAlarm", 0},    {"AlarmDuration", 5},  {"RenderMode", 1},      {"VideoProto", 1},     {"Fluency", 1},
    {"AutoLoginSys", 0}, {"AutoReg", 0},        {"AlarmRecordDur", 60}, {"EnableDHCP", 0},     {"DHCPRent", 43200},
    {"AutoSyncTime", 0}, {"SyncTime", 480},     {"SerialPort", -1},     {"SerialByteSize", 8}, {"SerialBaudRate", 9600},
    {"PtzProtocol", 0},  {"AudioEncodeFmt", 2}, {"AudioSampleRate", 0}, {"SMTPPort", 25},      {"EnableSSL", 0},
    {"SMTPAuth", 0},     {"StartGPU", 0},
};

// Fixed text defaults of the DHCP service.
const struct {
    const char* key;
    const char* value;
} kTextDefaults[] = {
    {"DHCPStart", "192.168.0.2"},
    {"DHCPEnd", "192.168.0.254"},
    {"DHCPMask", "255.255.255.0"},
    {"DHCPRouter", "192.168.0.1"},
};

// Defaults below the program folder.
const struct {
    const char* key;
    const char* relative;
} kPathDefaults[] = {
    {"RecordPath", "Record/"},
    {"DownloadPath", "Record/"},
    {"SnatchPath", "Snap/"},
    {"FileSavePath", "File/"},
    {"AlarmSoundFile", "AlarmSound/alarm_sound.wav"},
    {"AlarmInputFile", "AlarmSound/alarm_input.wav"},
    {"DeviceOffLineFile", "AlarmSound/device_offline.wav"},
    {"MaskDetectFile", "AlarmSound/mask_detect.wav"},
    {"MotionDetectFile", "AlarmSound/motion_detect.wav"},
    {"OtherAlarmFile", "AlarmSound/other_alarm.wav"},
};

// The shipped sound file of each sound key.
const struct {
    const char* key;
    const char* file;
} kAlarmSounds[] = {
    {"AlarmSoundFile", "alarm_sound.wav"},       {"AlarmInputFile", "alarm_input.wav"},
    {"DeviceOffLineFile", "device_offline.wav"}, {"MaskDetectFile", "mask_detect.wav"},
    {"MotionDetectFile", "motion_detect.wav"},   {"OtherAlarmFile", "other_alarm.wav"},
};

// The default of sm_pRename, which SetRenameFunction restores when it is given null.
bool SystemRename(const std::string& from, const std::string& to)
{
    return QFile::rename(QString::fromStdString(from), QString::fromStdString(to));
}

// These three keys are stored scrambled: the getter unscrambles them, and the setter and the
// defaults scramble them.
bool IsPasswordKey(const char* key)
{
    return std::strcmp(key, "SysPassWord") == 0 || std::strcmp(key, "SMTPPsw") == 0 ||
           std::strcmp(key, CSysConfig::kDiscoveryPasswordKey) == 0;
}

}  // namespace

std::atomic<CSysConfig*> CSysConfig::sm_pInstance{nullptr};
// Atomic so that SetRenameFunction can swap the rename while KeepUnreadableFile loads it.
std::atomic<CSysConfig::RenameFn> CSysConfig::sm_pRename{&SystemRename};
std::mutex CSysConfig::sm_oInstanceMutex;

CSysConfig* CSysConfig::GetInstance()
{
    // An exception during construction is logged and yields null, so callers of GetInstance check
    // for null, as the log retention task does.
    return CreateOnce(sm_pInstance, sm_oInstanceMutex, []() -> CSysConfig* {
        try {
            return new CSysConfig();
        } catch (const std::exception&) {
            VYM_ERROR("new CSysConfig failed");
            return nullptr;
        }
    });
}

// Deletes the instance it is called on; the caller must not use that pointer afterwards.
void CSysConfig::ExitInstance() const
{
    VYM_DEBUG("call CSysConfig::ExitInstance");
    ReleaseInstance();
}

void CSysConfig::ReleaseInstance()
{
    std::scoped_lock lock(sm_oInstanceMutex);
    // The pointer is emptied under the creation lock, then the old store is deleted.
    delete sm_pInstance.exchange(nullptr);
}

// Runs under the creation lock, before the store is published: no item lock is needed here.
CSysConfig::CSysConfig() : m_strFileName(CCommonUtil::GetModulePath() + kFileName)
{
    // Only a file that exists yet does not load is set aside; a missing file simply yields
    // defaults. If the file cannot be moved, m_bSaveRefused keeps SaveSysConfig from overwriting
    // it.
    if (m_oProperties.Load(m_strFileName.c_str()) == 0 && QFile::exists(QString::fromStdString(m_strFileName))) {
        m_bSaveRefused = !KeepUnreadableFile();
    }
    // Checking before saving means a first start writes a complete file of defaults.
    CheckCfg();
    SaveSysConfig();
}

CSysConfig::~CSysConfig() = default;

CSysConfig::RenameFn CSysConfig::SetRenameFunction(RenameFn rename)
{
    // Null restores the system rename; the previous function is returned so the caller can put it
    // back.
    return sm_pRename.exchange(rename != nullptr ? rename : &SystemRename);
}

bool CSysConfig::KeepUnreadableFile()
{
    const QString live = QString::fromStdString(m_strFileName);
    std::string now;  // local yyyyMMdd-HHmmss
    CCommonUtil::AppendTimeString("%04d%02d%02d-%02d%02d%02d", now);
    const QString stamp = QString::fromStdString(now);
    QString kept = live + QStringLiteral(".damaged-") + stamp;
    // With a stamp S, when Config.xml.damaged-S exists the loop tries Config.xml.damaged-S-1, then
    // -2, until a name is free.
    for (int n = 1; QFile::exists(kept); ++n) {
        kept = live + QStringLiteral(".damaged-") + stamp + QStringLiteral("-") + QString::number(n);
    }
    if (!sm_pRename.load()(m_strFileName, kept.toStdString())) {
        VYM_ERROR("%s cannot be read and cannot be set aside: it is left unchanged and settings are not saved",
                  m_strFileName.c_str());
        return false;
    }
    VYM_WARN("%s cannot be read: kept as %s, defaults written", m_strFileName.c_str(), qPrintable(kept));
    return true;
}

void CSysConfig::GetSysConfigItem(const char* key, std::string& value)
{
    if (key == nullptr) {
        VYM_ERROR("invalid param");
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_oMutex);
    // A failed lookup is only logged; no error reaches the caller.
    if (m_oProperties.GetProperty(key, value, 0) != 0) {
        VYM_ERROR("GetProperty(item:%s) failed", key);
    }
    if (IsPasswordKey(key)) {
        std::string plain;
        // Decrypt's result is ignored: whatever plain holds afterwards replaces the stored text.
        CCommonUtil::Decrypt(value, plain);
        value = plain;
    }
}

int CSysConfig::GetSysConfigItem(const char* key)
{
    std::string value;
    GetSysConfigItem(key, value);
    // atoi turns an empty or non-numeric text into 0 and stops at the first non-digit, so "12ab"
    // reads as 12.
    return std::atoi(value.c_str());
}

int CSysConfig::SetSysConfigItem(const char* key, const char* value)
{
    if (key == nullptr || value == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    // The mutex is recursive because GetSysConfigItem below takes the same lock.
    std::lock_guard<std::recursive_mutex> lock(m_oMutex);
    std::string current;
    // The comparison uses the plain text the getter returns, so setting a password to its current
    // value writes nothing.
    GetSysConfigItem(key, current);
    if (current == value) {
        return 0;
    }
    std::string stored = value;
    if (IsPasswordKey(key) && CCommonUtil::Encrypt(value, stored) != 0) {
        // Storing the empty text instead would silently drop the password.
        VYM_ERROR("SetSysConfigItem(item:%s) failed: the password cannot be stored, old value kept", key);
        return 2;
    }
    // Only the in-memory store changes; the file is written by SaveSysConfig.
    m_oProperties.SetProperty(key, stored);
    return 0;
}

int CSysConfig::SetSysConfigItem(const char* key, int value)
{
    // For example, 480 becomes the text "480" and is compared with the current text before it is
    // stored.
    return SetSysConfigItem(key, UTIL_ToString<int>(value).c_str());
}

int CSysConfig::SaveSysConfig()
{
    VYM_DEBUG("call CSysConfig::SaveSysConfig");
    bool written = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_oMutex);
        // Success needs Save to return 1; a refused save skips writing and still reports failure.
        written = !m_bSaveRefused && m_oProperties.Save() == 1;
    }
    if (written) {
        return 0;
    }
    // Outside the store's lock: the log row takes the database's.
    CDbManager::DbLog(DBLOG_TYPE_CONFIG, DBLOG_MODULE_SYSCONFIG, CSession::GetCurrentUserName(), 6,
                      LOGMSG_SYSCONFIG_SAVE, std::string(), std::string());
    // The same code is returned whether saving was refused or the write failed, and both cases
    // leave a log row.
    return 6;
}

void CSysConfig::GetSysConfigItemDefault(const char* key, std::string& value) const
{
    if (key == nullptr) {
        VYM_ERROR("invalid param");
        return;
    }
    // The tables are searched in order (numbers, texts, paths) and the first match wins.
    for (const auto& item : kIntDefaults) {
        if (std::strcmp(key, item.key) == 0) {
            value = UTIL_ToString<int>(item.value);
            return;
        }
    }
    for (const auto& item : kTextDefaults) {
        if (std::strcmp(key, item.key) == 0) {
            value = item.value;
            return;
        }
    }
    for (const auto& item : kPathDefaults) {
        if (std::strcmp(key, item.key) == 0) {
            // Path defaults follow the program folder: SnatchPath becomes the module path followed
            // by "Snap/".
            value = CCommonUtil::GetModulePath() + item.relative;
            return;
        }
    }
    if (IsPasswordKey(key)) {
        value.clear();
        const bool discovery = std::strcmp(key, kDiscoveryPasswordKey) == 0;
        // Password defaults are scrambled like set values: the discovery password defaults to
        // kDefaultDevUser and the other two to the scrambled empty text.
        CCommonUtil::Encrypt(discovery ? std::string(CSysConfig::kDefaultDevUser) : std::string(), value);
        return;
    }
    if (std::strcmp(key, "Language") == 0) {
        // Taken from the product record, which GetInstance reads on first use.
        value = CCustomizedProduct::GetInstance()->m_strDefLang;
        return;
    }
    // Any other key, such as LoginUsername, SMTPServer or the mail addresses, defaults to the
    // empty text.
    value.clear();
}

int CSysConfig::GetSysConfigItemDefault(const char* key) const
{
    std::string value;
    GetSysConfigItemDefault(key, value);
    return std::atoi(value.c_str());
}

void CSysConfig::CheckCfg()
{
    std::lock_guard<std::recursive_mutex> lock(m_oMutex);
    for (const char* key : kCheckedKeys) {
        CheckCfgItem(key);
    }
}

void CSysConfig::CheckCfgItem(const char* key)
{
    if (key == nullptr) {
        VYM_ERROR("invalid param");
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_oMutex);
    std::string value;
    // A key that cannot be read is filled with its default; a value that reads is kept as it is.
    if (m_oProperties.GetProperty(key, value, 0) != 0) {
        GetSysConfigItemDefault(key, value);
        m_oProperties.SetProperty(key, value);
    }

    if (std::strcmp(key, "Language") == 0) {
        // Older files hold numeric codes; only English is offered now.
        std::string language;
        m_oProperties.GetProperty(key, language, 0);
        // "0" becomes "Chs" and then "Eng", and "1" becomes "Eng"; any other text is written back
        // unchanged.
        if (language == "0") {
            language = "Chs";
        } else if (language == "1") {
            language = "Eng";
        }
        if (language == "Chs") {
            language = "Eng";
        }
        m_oProperties.SetProperty(key, language);
    } else if (std::strcmp(key, "AudioEncodeFmt") == 0) {
        std::string language;
        GetSysConfigItem("Language", language);
        // With Language "Eng" and AudioEncodeFmt 6, the format becomes 2. With "Chs" it stays 6,
        // even though Language is turned into "Eng" later in the same check.
        if (language != "Chs" && GetSysConfigItem("AudioEncodeFmt") == 6) {
            m_oProperties.SetProperty(key, UTIL_ToString<int>(2));
        }
    } else {
        // Each sound key moves its shipped file into AlarmSound/ when it is checked.
        for (const auto& sound : kAlarmSounds) {
            if (std::strcmp(key, sound.key) == 0) {
                MoveAlarmSound(sound.file);
                break;
            }
        }
    }
}

void CSysConfig::MoveAlarmSound(const char* fileName) const
{
    const std::string source = CCommonUtil::GetResourcePath() + fileName;
    const std::string folder = CCommonUtil::GetModulePath() + kAlarmSoundFolder;
    // Creates the AlarmSound folder first so that the rename target has a parent.
    CreateMultipleDirectory(folder.c_str());
    // A sound already in place (or one moved at an earlier start) is left alone.
    QFile::rename(QString::fromUtf8(source.c_str()), QString::fromUtf8((folder + fileName).c_str()));
}

void CSysConfig::CreateMultipleDirectory(const char* path) const
{
    if (path == nullptr) {
        VYM_ERROR("invalid param");
        return;
    }
    std::string prefix;
    for (const char* c = path; *c != '\0'; ++c) {
        // Creates each prefix that ends before a slash: for "/a/b/" it makes "/a", then "/a/b". A
        // leading slash is skipped because the prefix is still empty, and text after the last
        // slash is never created.
        if (*c == '/' && !prefix.empty()) {
            QDir::current().mkdir(QString::fromUtf8(prefix.c_str()));
        }
        prefix.push_back(*c);
    }
}

// Reports whether the password can be scrambled, so a caller can refuse a password that
// SetSysConfigItem would reject with 2.
bool CSysConfig::CanStorePassword(const std::string& plain)
{
    std::string scrambled;
    return CCommonUtil::Encrypt(plain, scrambled) == 0;
}
