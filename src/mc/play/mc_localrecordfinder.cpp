/*
 * Indexes the recordings and snapshots found below the folders named in the system configuration,
 * and answers per-device time-window searches from that index. An Init call reads the folder
 * setting, empties its map and walks the tree recursively, walking each real folder once. Each
 * file whose suffix matches is split by its name into a device code and, for recordings, begin and
 * end times. It is then filed under the id of the registered device with that code. The searches
 * filter one device's list by time and stamp the results with the caller's camera key or group;
 * files whose code matches no device are skipped.
 */
#include "mc/play/mc_localrecordfinder.h"

#include "common/api_log.h"
#include "common/common_charset.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"
#include "mc/groups/mc_groupmanager.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_device.h"
#include "util/api_util.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <limits>

namespace {

// Splits a name the way the C tokenizer does, but keeps its position in the object so that
// concurrent walks never share state: delimiters before a token are skipped, and the delimiter
// that ends a token is consumed.
class CNameTokenizer
{
public:
    // The text is copied, so the tokenizer never points into the caller's string; the position
    // starts at 0.
    explicit CNameTokenizer(const std::string& text) : m_strText(text) {}

    // The next run of characters up to delimiter; false when only delimiters are left.
    bool Next(char delimiter, std::string& token)
    {
        // Skipping leading delimiters means "a$$b" yields "a" and then "b", never an empty token.
        size_t start = m_strText.find_first_not_of(delimiter, m_nPos);
        if (start == std::string::npos) {
            // Parking the position at the end makes every later call return false as well.
            m_nPos = m_strText.size();
            return false;
        }
        size_t stop = m_strText.find(delimiter, start);
        if (stop == std::string::npos) {
            token = m_strText.substr(start);
            m_nPos = m_strText.size();
        } else {
            token = m_strText.substr(start, stop - start);
            // Moving past the delimiter consumes it; later calls may use a different delimiter, as
            // the record name parsing switches from '$' to '-'.
            m_nPos = stop + 1;
        }
        return true;
    }

private:
    std::string m_strText;
    size_t m_nPos = 0;
};

// A 14-digit local time text as seconds since 1970 UTC; -1 when the digits form no valid moment.
int ParseNameTime(const std::string& text)
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // Each field takes a fixed digit width; when the text runs short or holds a non-digit, the
    // fields not read stay 0, so month or day 0 makes the date invalid and the result -1. Text
    // after the 14 digits, such as a file suffix, is ignored.
    std::sscanf(text.c_str(), "%04d%02d%02d%02d%02d%02d", &year, &month, &day, &hour, &minute, &second);
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // A valid date with an invalid time would silently become midnight.
    if (!date.isValid() || !time.isValid()) {
        return -1;
    }
    // The digits are read as local wall-clock time, and toSecsSinceEpoch converts that moment to
    // UTC seconds.
    const QDateTime moment(date, time, Qt::LocalTime);
    if (!moment.isValid()) {
        return -1;
    }
    const qint64 seconds = moment.toSecsSinceEpoch();
    // Moments before 1970 or past the int range are rejected rather than truncated, so every
    // accepted value fits the int result.
    if (seconds < 0 || seconds > std::numeric_limits<int>::max()) {
        return -1;
    }
    return static_cast<int>(seconds);
}

// The configured folder, converted from UTF-8 to the local multibyte encoding; empty when there is
// no configuration or the key holds nothing.
std::string ConfigFolder(const char* key)
{
    std::string value;
    CSysConfig* config = CSysConfig::GetInstance();
    if (config == nullptr) {
        return value;
    }
    config->GetSysConfigItem(key, value);
    if (value.empty()) {
        return value;
    }
    return CCharSet::CovertToMultiBytes(WUX_CHARSET_UTF8, WUX_CHARSET_MBCS, value.c_str());
}

// The folder as given, a separator unless it ends with one, and the name.
QString JoinPath(const QString& folder, const QString& name)
{
    QString path = folder;
    // Both '/' and the native separator count as an ending separator, so a folder given in either
    // form gets no doubled separator.
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QDir::separator())) {
        path += QDir::separator();
    }
    return path + name;
}

// The device id of the code at the start of a file name, after the tokenizer took the code; -1
// when the name has no code or no registered device has it.
int DeviceOfName(CNameTokenizer& tokens)
{
    std::string code;
    // The code runs up to the first '$'; a name made only of '$' characters yields no token.
    if (!tokens.Next('$', code)) {
        VYM_WARN("strtok failed on device code field, unknown format");
        return -1;
    }
    CRefAutoPtr<CDevice> device = CDevManager::GetDevice(code.c_str());
    // A code with no registered device also maps to -1, and callers skip the file in both cases.
    return device ? device->GetDevId() : -1;
}

}  // namespace

CLocalRecordFinder::CLocalRecordFinder() = default;

CLocalRecordFinder::~CLocalRecordFinder() = default;

int CLocalRecordFinder::InitVideoFinder()
{
    // An empty or missing RecordPath leaves the map cleared and walks nothing, since
    // FindRecFilesInDir returns on an empty folder.
    const std::string folder = ConfigFolder("RecordPath");
    CSysConfig* config = CSysConfig::GetInstance();
    // Without a configuration the format defaults to 1, which selects "*.ts".
    const int format = config != nullptr ? config->GetSysConfigItem("RecordFmt") : 1;
    const std::string pattern = format == 0 ? "*.mp4" : "*.ts";
    // The map is cleared before the walk, so a second call rebuilds the index instead of appending
    // duplicates.
    m_oRecordMap.clear();
    FindRecFilesInDir(folder, pattern);
    return 0;
}

int CLocalRecordFinder::InitSnapFinder()
{
    const std::string folder = ConfigFolder("SnatchPath");
    // Both suffix walks fill the same cleared map, so each device's list holds its .jpg files
    // before its .bmp files.
    m_oSnapMap.clear();
    FindPicFilesInDir(folder, "*.jpg");
    FindPicFilesInDir(folder, "*.bmp");
    return 0;
}

void CLocalRecordFinder::FindRecFilesInDir(const std::string& folder, const std::string& pattern)
{
    if (folder.empty() || pattern.empty()) {
        return;
    }
    // Each call gets a fresh visited set, so the two snapshot walks each cover the whole tree;
    // within one walk each canonical folder is walked once.
    std::set<QString> visited;
    WalkDir(QFile::decodeName(folder.c_str()), pattern, false, visited);
}

void CLocalRecordFinder::FindPicFilesInDir(const std::string& folder, const std::string& pattern)
{
    if (folder.empty() || pattern.empty()) {
        return;
    }
    std::set<QString> visited;
    WalkDir(QFile::decodeName(folder.c_str()), pattern, true, visited);
}

void CLocalRecordFinder::WalkDir(const QString& folder, const std::string& pattern, bool pictures,
                                 std::set<QString>& visited)
{
    // canonicalFilePath resolves links and is empty for a folder that does not exist, which ends
    // that branch.
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty()) {
        return;
    }
    if (!visited.insert(real).second) {
        VYM_DEBUG("folder %s walked already, skipped", QFile::encodeName(folder).constData());
        return;
    }
    const QDir dir(folder);
    // The default entry list includes "." and "..", which the loop skips before recursing.
    const QFileInfoList entries = dir.entryInfoList();
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (entry.isDir()) {
            if (name == QLatin1String(".") || name == QLatin1String("..")) {
                continue;
            }
            // The child path is built from the unresolved folder, so stored paths keep the link
            // names the walk came through.
            WalkDir(JoinPath(folder, name), pattern, pictures, visited);
            continue;
        }
        if (!entry.isFile()) {
            continue;
        }
        // Only the text after the last dot is compared, case-sensitively: "clip.JPG" builds
        // "*.JPG" and does not match "*.jpg".
        const std::string suffix = "*." + QFile::encodeName(entry.suffix()).toStdString();
        if (suffix != pattern) {
            continue;
        }
        const std::string path = QFile::encodeName(JoinPath(folder, name)).toStdString();
        const std::string fileName = QFile::encodeName(name).toStdString();
        if (pictures) {
            AddPictureFile(path, fileName);
        } else {
            AddRecordFile(path, fileName);
        }
    }
}

void CLocalRecordFinder::AddRecordFile(const std::string& path, const std::string& name)
{
    // For a name such as "CODE$BEGIN-END.ts" the tokenizer yields "CODE", then "BEGIN", then
    // "END.ts"; ParseNameTime ignores the suffix on the last token.
    CNameTokenizer tokens(name);
    const int devId = DeviceOfName(tokens);
    if (devId == -1) {
        return;
    }
    std::string beginText;
    if (!tokens.Next('-', beginText)) {
        VYM_WARN("strtok failed on begintime field, unknown format");
        return;
    }
    std::string endText;
    // A name without an end field is still indexed, with end time -1.
    int endTime = -1;
    if (tokens.Next('-', endText)) {
        endTime = ParseNameTime(endText);
    } else {
        VYM_WARN("strtok failed on endtime field, unknown format");
    }

    CRecordBean record;
    // The device id goes through unsigned so the key holds its 32-bit pattern; SearchRecordVideo
    // later overwrites it with the group-and-device camera id.
    record.m_llCameraId = static_cast<long long>(static_cast<unsigned>(devId));
    record.m_nSource = 0;
    record.m_oUrl.m_strFileName = path;
    // An unparsable begin time stores -1, which SearchRecordVideo leaves out for any begin of 0 or
    // more.
    record.m_nBeginTime = ParseNameTime(beginText);
    record.m_nEndTime = endTime;
    record.m_nRecordType = 2;
    record.m_nFlag = 0;
    m_oRecordMap[devId].push_back(record);
}

void CLocalRecordFinder::AddPictureFile(const std::string& path, const std::string& name)
{
    CNameTokenizer tokens(name);
    const int devId = DeviceOfName(tokens);
    if (devId == -1) {
        return;
    }
    CSnapBean snap;
    snap.m_nDevId = devId;
    snap.m_nGroupId = -1;
    snap.m_strFilePath = path;
    snap.m_nFileSize = 0;
    snap.m_nCreateTime = 0;
    // Size and creation time stay 0 when the file cannot be opened; such a snapshot only matches
    // windows that include time 0.
    QFile file(QFile::decodeName(path.c_str()));
    if (file.open(QIODevice::ReadOnly)) {
        // The size keeps only its low 32 bits, read as an int.
        snap.m_nFileSize = static_cast<int>(static_cast<quint32>(file.size()));
        snap.m_nCreateTime = GetFileCreateTime(path);
        file.close();
    }
    m_oSnapMap[devId].push_back(snap);
}

int CLocalRecordFinder::GetFileCreateTime(std::string path)
{
    const QFileInfo info(QFile::decodeName(path.c_str()));
    // birthTime is invalid on file systems that keep no birth time, hence the fallback.
    QDateTime moment = info.birthTime();
    if (!moment.isValid()) {
        moment = info.metadataChangeTime();
    }
    if (!moment.isValid()) {
        return 0;
    }
    return static_cast<int>(moment.toSecsSinceEpoch());
}

int CLocalRecordFinder::SearchRecordVideo(int group, int device, int begin, int end, std::list<CRecordBean>& out)
{
    // The lookup comes before out.clear(), so an unknown device leaves the caller's list as it
    // was.
    auto found = m_oRecordMap.find(device);
    if (found == m_oRecordMap.end()) {
        return 8;
    }
    out.clear();
    const long long cameraId = static_cast<long long>(CCommonUtil::MakeCameraId(group, device));
    // The loop binds by reference: the stored records keep the stamped camera id and source after
    // the search.
    for (CRecordBean& record : found->second) {
        // Both window ends are inclusive: with begin 100 and end 200, records starting at 100 or
        // at 200 are kept.
        if (record.m_nBeginTime < begin || record.m_nBeginTime > end) {
            continue;
        }
        record.m_llCameraId = cameraId;
        record.m_nSource = 0;
        out.push_back(record);
    }
    return 0;
}

int CLocalRecordFinder::SearchRecordSnap(int group, int device, int begin, int end, std::list<CSnapBean>& out)
{
    auto found = m_oSnapMap.find(device);
    if (found == m_oSnapMap.end()) {
        return 8;
    }
    out.clear();
    for (const CSnapBean& snap : found->second) {
        // Here the end is exclusive, unlike the recording search: a snapshot created at exactly
        // end is left out.
        if (snap.m_nCreateTime < begin || snap.m_nCreateTime >= end) {
            continue;
        }
        // Only copies are stamped, so the index keeps group -1 and no name.
        CSnapBean copy = snap;
        copy.m_nGroupId = group;
        CCameraBean camera;
        // The camera lookup runs once per matching snapshot; an empty name from it stays empty
        // instead of being converted.
        CGroupManager::GetCameraInfo(group, device, camera);
        copy.m_strName = camera.m_strName.empty() ? std::string()
                                                  : CCharSet::CovertToMultiBytes(WUX_CHARSET_UTF8, WUX_CHARSET_MBCS,
                                                                                 camera.m_strName.c_str());
        out.push_back(copy);
    }
    return 0;
}
