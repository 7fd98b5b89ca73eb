// Local recordings and snapshots of a pane. File names follow the grammar the local recording
// finder parses: <folder>/<yyyyMMdd>/<camera>/<device code>$<time>...

#include "mc/play/mc_playctrl.h"

#include "common/api_log.h"
#include "common/common_charset.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_logcodes.h"
#include "mc/device/mc_camdevice.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_ipcdevice.h"
#include "mc/device/mc_player.h"
#include "mc/groups/mc_groupmanager.h"
#include "mc/users/mc_session.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_device.h"
#include "util/api_util.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <set>

namespace {

// Event code notified once a stopped recording has been renamed; its payload is the address of the
// recorded path.
constexpr int kEventRecordFinished = 33;
// Device types whose camera gets a key frame request right after a local recording starts.
constexpr int kDevTypeVodrelCamera = 49;
constexpr int kDevTypeVodrelCameraV2 = 112;
// Snapshot names end in a three-digit number from 000 to 999, so at most this many snapshots fit
// per stem and second.
constexpr int kSnapshotNumbers = 1000;
// Year through second as fourteen zero-padded digits; used for both the start time in the stem and
// the end time added on stop.
constexpr const char* kNameTimeFormat = "%04d%02d%02d%02d%02d%02d";
constexpr const char* kDateFormat = "%04d%02d%02d";

// Recording bases (paths without end time and extension) of the recordings now running in this
// process: a second recording of the same camera in the same second must pick another name even
// before the player has created its file.
std::mutex g_oRecordNameMutex;
// Holds full local multibyte paths without extension; StartLocalRecord inserts one before the
// player call, and it is erased on a failed start or in StopLocalRecord.
std::set<std::string> g_oRunningRecords;

// Serialises the choice of a snapshot number with the write, so two panes showing the same camera
// cannot take the same free number.
std::mutex g_oSnapshotMutex;

void WriteLog(int result, MURV_LOGMSG_E message, const std::string& deviceName)
{
    // The operation log entry carries the player's result code; callers pass the UTF-8 file path,
    // or nothing, as the name.
    CDbManager::DbLog(DBLOG_TYPE_OPERATION, DBLOG_MODULE_VIDEO, CSession::GetCurrentUserName(), result, message,
                      deviceName, std::string());
}

std::string ConfigText(const char* key)
{
    // The value starts empty, so a key the config does not fill comes back empty, which
    // MediaFolder treats as no folder.
    std::string value;
    CSysConfig::GetInstance()->GetSysConfigItem(key, value);
    return value;
}

std::string TimeText(int seconds, const char* format)
{
    std::string text;
    CCommonUtil::AppendTimeString(seconds, format, text);
    return text;
}

int NowSeconds()
{
    // Truncated to int; every time written into a name comes from one call of this, so date folder
    // and name agree.
    return static_cast<int>(QDateTime::currentSecsSinceEpoch());
}

QString Local(const std::string& path)
{
    // Paths are held as local multibyte bytes; decodeName turns them back into a QString for Qt's
    // file calls.
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// folder/<date>/<camera name>, each part a single sanitised name inside the one before; empty when
// the folder is not set or a part would leave it.
std::string MediaFolder(const std::string& folder, int seconds, int groupId, int devId)
{
    if (folder.empty()) {
        return std::string();
    }
    CCameraBean camera;
    // A failed lookup clears the name, so the last part joined is empty and the result rests on
    // how JoinSafePath treats that.
    if (CGroupManager::GetCameraInfo(groupId, devId, camera) != 0) {
        camera.m_strName.clear();
    }
    const std::string dated = CCommonUtil::JoinSafePath(folder, TimeText(seconds, kDateFormat));
    if (dated.empty()) {
        return std::string();
    }
    return CCommonUtil::JoinSafePath(dated, camera.m_strName);
}

// True when an entry of the folder is the name itself or the name followed by "." or "-", i.e. a
// file of a recording that used this base.
bool RecordBaseTaken(const QStringList& entries, const std::string& name)
{
    // For name "abc", the entries "abc", "abc.ts" and "abc-123.mp4" match, but "abc_1.ts" and
    // "abcd" do not, so a suffixed base never blocks the plain one or the reverse.
    for (const QString& entry : entries) {
        const std::string bytes = QFile::encodeName(entry).toStdString();
        if (bytes.compare(0, name.size(), name) == 0 &&
            (bytes.size() == name.size() || bytes[name.size()] == '.' || bytes[name.size()] == '-')) {
            return true;
        }
    }
    return false;
}

// The end time goes before the last "." of the path.
std::string WithEndTime(const std::string& path, const std::string& endTime)
{
    // For "/r/a$T.mp4" and end time E the result is "/r/a$T-E.mp4"; without any dot, "-E" is
    // appended at the end.
    const std::string::size_type dot = path.rfind('.');
    if (dot == std::string::npos) {
        return path + "-" + endTime;
    }
    return path.substr(0, dot) + "-" + endTime + path.substr(dot);
}

}  // namespace

// Toggles recording by m_bLocalRecord and flips that flag only on a zero result, so a failed start
// or stop leaves the pane's state as it was.
int CPlayCtrl::LocalRecord()
{
    VYM_DEBUG("call CPlayCtrl::LocalRecord");
    const int playType = m_nPlayType.load();
    // Other play types return 4 without touching the flag.
    if (playType != MURV_PLAY_LIVE && playType != MURV_PLAY_REMOTE_RECORD && playType != MURV_PLAY_LIVE_REQUESTED) {
        VYM_WARN("localrecord only supported in realplay or vod playback");
        return 4;
    }
    int result = 0;
    if (m_bLocalRecord.load() == 0) {
        VYM_DEBUG("local record starting");
        result = StartLocalRecord();
    } else {
        VYM_DEBUG("local record stopping");
        result = StopLocalRecord();
    }
    if (result == 0) {
        m_bLocalRecord = m_bLocalRecord.load() == 0 ? 1 : 0;
        VYM_DEBUG("LocalRecord succeed");
    }
    return result;
}

int CPlayCtrl::StartLocalRecord()
{
    // Held for the whole start, so play type, player and stream handle cannot change under the
    // player call.
    CPaneLockScope lock(m_pPlayMutex.get());
    if (m_pPlayer == nullptr) {
        VYM_ERROR("Player not already");
        return 8;
    }
    VYM_DEBUG("call CPlayCtrl::StartLocalRecord");
    const int playType = m_nPlayType.load();
    // An idle pane returns 0 without a player call, and LocalRecord flips its flag all the same.
    if (playType == MURV_PLAY_IDLE) {
        return 0;
    }
    // A sequence or requested-live pane whose last result was non-zero returns 4.
    if ((playType == MURV_PLAY_SEQUENCE || playType == MURV_PLAY_LIVE_REQUESTED) && m_nLastResult != 0) {
        VYM_WARN("LocalRecord unsupported");
        return 4;
    }
    const int format = CSysConfig::GetInstance()->GetSysConfigItem("RecordFmt");
    const std::string recordPath = ConfigText("RecordPath");
    const int devId = m_nDevId.load();
    CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
    // A device that is not a camera counts as not found.
    if (dynamic_cast<CCamDevice*>(device.Get()) == nullptr) {
        VYM_ERROR("device(id:%d) not found", devId);
        return 8;
    }

    const int now = NowSeconds();
    // Gives <RecordPath>/<date>/<camera name>, taken at the same second as the name's start time.
    const std::string folder = MediaFolder(recordPath, now, m_nGroupId.load(), devId);
    if (folder.empty()) {
        VYM_ERROR("record folder \"%s\" unusable", recordPath.c_str());
        return 8;
    }
    // The folder is created and listed once, before the name loop, so each candidate is checked
    // against that one listing.
    const std::string folderLocal = CCharSet::CovertToMultiBytes(WUX_CHARSET_UTF8, WUX_CHARSET_MBCS, folder.c_str());
    QDir().mkpath(Local(folderLocal));
    const QStringList entries =
        QDir(Local(folderLocal)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    // Stem is "<device code>$<fourteen digits>".
    const std::string stem = device->GetDevCode() + "$" + TimeText(now, kNameTimeFormat);
    // Held from the name choice until the reservation is inserted, so two panes cannot pick the
    // same base.
    std::unique_lock names(g_oRecordNameMutex);
    std::string path;
    std::string pathUtf8;
    // The finder reads the start time from the first 14 digits, so "_n" after them keeps it.
    for (int n = 0; path.empty(); ++n) {
        // n has no upper bound: it counts up until a base is neither running here nor in the
        // listing, e.g. with stem and stem_1 taken, stem_2 is chosen.
        const std::string name = n == 0 ? stem : stem + "_" + std::to_string(n);
        const std::string candidate = CCommonUtil::JoinSafePath(folder, name);
        if (candidate.empty()) {
            VYM_ERROR("device(id:%d) code unusable in a file name", devId);
            return 8;
        }
        const std::string local = CCharSet::CovertToMultiBytes(WUX_CHARSET_UTF8, WUX_CHARSET_MBCS, candidate.c_str());
        // The listing holds local bytes, so the sanitised name is converted the same way before
        // RecordBaseTaken compares them.
        const std::string localName = CCharSet::CovertToMultiBytes(WUX_CHARSET_UTF8, WUX_CHARSET_MBCS,
                                                                   CCommonUtil::SanitizeFileName(name).c_str());
        if (g_oRunningRecords.count(local) == 0 && !RecordBaseTaken(entries, localName)) {
            path = local;
            pathUtf8 = candidate;
        }
    }

    // Reserved before the player runs, so the lock is not held across the device call.
    g_oRunningRecords.insert(path);
    names.unlock();

    // The player takes a writable char pointer, so it gets a copy and path stays the exact key of
    // the reservation.
    std::string buffer = path;
    const int result = m_pPlayer->StartLocalRecord(m_lStreamHandle.load(), static_cast<unsigned int>(format),
                                                   &buffer[0], static_cast<unsigned int>(playType));
    // Logged on success and failure alike, with the UTF-8 path.
    WriteLog(result, LOGMSG_LOCALREC_START, pathUtf8);
    if (result != 0) {
        VYM_ERROR("StartLocalRecord failed");
        // The lock was released above, so it is taken again to remove the reservation a failed
        // start would otherwise leave.
        names.lock();
        g_oRunningRecords.erase(path);
        return result;
    }
    // Kept without extension; StopLocalRecord adds the extension from m_nRecordFormat and the end
    // time.
    m_strRecordFile = path;
    m_nRecordFormat = format;
    VYM_DEBUG("StartLocalRecord succeed");
    const int type = device->GetDevType();
    if (type == kDevTypeVodrelCamera || type == kDevTypeVodrelCameraV2) {
        // The type code alone is not trusted: the cast must also succeed before MakeKeyFrame is
        // called.
        if (auto* camera = dynamic_cast<CVodrelCamera*>(device.Get())) {
            camera->MakeKeyFrame(m_nStreamId.load());
        }
    }
    return 0;
}

int CPlayCtrl::StopLocalRecord()
{
    CPaneLockScope lock(m_pPlayMutex.get());
    if (m_pPlayer == nullptr) {
        VYM_ERROR("Player not already");
        return 8;
    }
    VYM_DEBUG("call CPlayCtrl::StopLocalRecord");
    const int playType = m_nPlayType.load();
    // Copied first, because m_strRecordFile is later replaced by the renamed path.
    const std::string base = m_strRecordFile;
    // An idle pane only releases the reservation: no rename and no finished event.
    if (playType == MURV_PLAY_IDLE) {
        std::scoped_lock names(g_oRecordNameMutex);
        g_oRunningRecords.erase(base);
        return 0;
    }
    // A sequence pane whose last result was non-zero returns 4 with the reservation and file name
    // unchanged.
    if (playType == MURV_PLAY_SEQUENCE && m_nLastResult != 0) {
        return 4;
    }
    // A requested-live pane skips the player stop and goes straight to release and rename.
    if (playType != MURV_PLAY_LIVE_REQUESTED) {
        const int result = m_pPlayer->StopLocalRecord(m_lStreamHandle.load(), static_cast<unsigned int>(playType));
        WriteLog(result, LOGMSG_LOCALREC_STOP, std::string());
        // Returning here keeps the reservation, and LocalRecord leaves the flag set, so the stop
        // can be called again.
        if (result != 0) {
            VYM_ERROR("StopLocalRecord failed");
            return result;
        }
    }
    {
        std::scoped_lock names(g_oRecordNameMutex);
        g_oRunningRecords.erase(base);
    }

    // The player has finished the file: the names come from the recording itself, so a camera
    // removed meanwhile cannot leave it unnamed.
    const std::string withExtension = base + (m_nRecordFormat == 0 ? ".mp4" : ".ts");
    // Two renames: base to base.mp4 (format 0) or base.ts, then the end time before the dot, e.g.
    // base.mp4 to base-<fourteen digits>.mp4.
    std::string written = withExtension;
    // When no file named base exists, the first rename is skipped and the second works on the
    // extension name directly; if the first fails, written stays base and the second is skipped.
    if (QFileInfo::exists(Local(base)) && !QFile::rename(Local(base), Local(withExtension))) {
        VYM_ERROR("record file %s not renamed", base.c_str());
        written = base;
    }
    if (written == withExtension) {
        const std::string finalName = WithEndTime(withExtension, TimeText(NowSeconds(), kNameTimeFormat));
        // If this rename fails, written keeps the extension name.
        if (QFile::rename(Local(withExtension), Local(finalName))) {
            written = finalName;
        } else {
            VYM_ERROR("record file %s not renamed", withExtension.c_str());
        }
    }
    m_strRecordFile = written;

    // The event carries the address of m_strRecordFile's characters as a number; it is valid only
    // until m_strRecordFile is next assigned.
    const auto text = static_cast<long long>(reinterpret_cast<std::intptr_t>(m_strRecordFile.c_str()));
    sm_oEventSubject.Notify(CEventBean(kEventRecordFinished, m_nDevId.load(), text, -1, -1));
    VYM_DEBUG("StopLocalRecord succeed");
    return 0;
}

int CPlayCtrl::SnapShot()
{
    CPaneLockScope lock(m_pPlayMutex.get());
    if (m_pPlayer == nullptr) {
        VYM_ERROR("Player not already");
        return 8;
    }
    VYM_DEBUG("call CPlayCtrl::SnapShot");
    const int playType = m_nPlayType.load();
    if (playType == MURV_PLAY_IDLE) {
        return 0;
    }
    if ((playType == MURV_PLAY_SEQUENCE || playType == MURV_PLAY_LIVE_REQUESTED) && m_nLastResult != 0) {
        return 4;
    }
    // Format 0 writes ".bmp", any other value ".jpg".
    const int format = CSysConfig::GetInstance()->GetSysConfigItem("SnatchFmt");
    const std::string snapPath = ConfigText("SnatchPath");
    const int devId = m_nDevId.load();
    const int now = NowSeconds();
    const std::string folder = MediaFolder(snapPath, now, m_nGroupId.load(), devId);
    if (folder.empty()) {
        VYM_ERROR("snapshot folder \"%s\" unusable", snapPath.c_str());
        return 8;
    }
    std::string stem;
    // With devId -1 no device is looked up and the stem has no code prefix.
    if (devId != -1) {
        CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
        if (dynamic_cast<CCamDevice*>(device.Get()) == nullptr) {
            VYM_ERROR("device(id:%d) not found", devId);
            return 8;
        }
        stem = device->GetDevCode() + "$";
    }
    stem += TimeText(now, kNameTimeFormat);
    const char* extension = format == 0 ? ".bmp" : ".jpg";

    // Held from the number choice through the player write, so the file exists before another pane
    // checks the same number.
    std::unique_lock numbers(g_oSnapshotMutex);
    // A free number for this second: from a random start, the first one no file uses.
    const int first = static_cast<int>(QRandomGenerator::global()->bounded(kSnapshotNumbers));
    std::string path;
    std::string pathUtf8;
    for (int i = 0; i < kSnapshotNumbers && path.empty(); ++i) {
        char number[8] = {};
        // Values run 0 to 999, so three digits and the terminator always fit in eight bytes.
        std::snprintf(number, sizeof(number), "%03d", (first + i) % kSnapshotNumbers);
        const std::string candidate = CCommonUtil::JoinSafePath(folder, stem + number);
        if (candidate.empty()) {
            VYM_ERROR("device(id:%d) code unusable in a file name", devId);
            return 8;
        }
        const std::string local = CCharSet::CovertToMultiBytes(WUX_CHARSET_UTF8, WUX_CHARSET_MBCS, candidate.c_str());
        // Only the chosen extension is checked, so "<stem>005.bmp" does not block "<stem>005.jpg".
        if (!QFileInfo::exists(Local(local + extension))) {
            path = local;
            pathUtf8 = candidate;
        }
    }
    // All 1000 numbers for this stem and second are already used.
    if (path.empty()) {
        VYM_ERROR("no free snapshot name left in this second");
        return 8;
    }

    const int result = m_pPlayer->SnapShot(m_lStreamHandle.load(), static_cast<unsigned int>(format), path.c_str());
    WriteLog(result, LOGMSG_SNAPSHOT, pathUtf8);
    // Returning releases the lock through the unique_lock; m_strSnapshotFile keeps the previous
    // snapshot.
    if (result != 0) {
        VYM_ERROR("SnapShot failed");
        return result;
    }
    numbers.unlock();
    m_strSnapshotFile = path + extension;

    // Only non-bmp snapshots of live or sequence panes go to AttachIqDebugInfo; a failed camera
    // lookup there returns 8 even though the file is already written and recorded.
    if (format != 0 && (playType == MURV_PLAY_LIVE || playType == MURV_PLAY_SEQUENCE)) {
        CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
        auto* camera = dynamic_cast<CCamDevice*>(device.Get());
        if (camera == nullptr) {
            VYM_ERROR("ipc(id:%d) not found", devId);
            return 8;
        }
        camera->AttachIqDebugInfo(m_strSnapshotFile.c_str());
    }
    VYM_DEBUG("SnapShot(file:%s) succeed", path.c_str());
    return 0;
}

int CPlayCtrl::GetSnapshotFileName(std::string& name) const
{
    // The last successful snapshot's full local path with extension; always returns 0.
    name = m_strSnapshotFile;
    return 0;
}
