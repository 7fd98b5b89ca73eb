/*
 * Holds the widget-free rules of the alarm-linkage editor: the alarm-type menus by device type,
 * which devices are reachable and offered, how chosen ids merge, the live-view durations, the
 * "number[name]" text of resource items, and how action-table rows become a CAlarmLinkActCfg. The
 * alarm codes below are used only through these names.
 */
#include "gui/linkage/linkage_values.h"

#include "records/api_data_device.h"

#include <QCoreApplication>

namespace {

constexpr int kHighTemperature = 0x10001;
constexpr int kLowTemperature = 0x10002;
constexpr int kTemperatureCleared = 0x10003;
constexpr int kDeviceOnline = 0x10004;
constexpr int kDeviceOffline = 0x10005;
constexpr int kStorageFull = 0x20004;
constexpr int kStreamStorageFailure = 0x20005;
constexpr int kMotion = 0x40001;
constexpr int kMotionCleared = 0x40002;
constexpr int kAlarmInput = 0x40003;
constexpr int kAlarmInputCleared = 0x40004;
constexpr int kManual = 0x40005;
constexpr int kAudio = 0x40006;
constexpr int kAudioCleared = 0x40007;
constexpr int kTampering = 0x40008;
constexpr int kTamperingCleared = 0x40009;

// Translates under the context "AlarmConfigLinkCfg", so these texts share that context's
// translations.
QString Tr(const char* text)
{
    return QCoreApplication::translate("AlarmConfigLinkCfg", text);
}

}  // namespace

LinkageValues::TypeMenu LinkageValues::CameraMenu(int deviceType)
{
    // Types 33 and 49 get the reduced menu of 8 entries instead of 11: no "Device Online", no
    // audio pair, and "Device Offline" chosen first.
    const bool reduced = deviceType == 33 || deviceType == 49;
    TypeMenu menu;
    menu.supported = true;
    if (!reduced) {
        // Online and offline entries go under the online/offline submenu; every other camera entry
        // goes under the event submenu.
        menu.entries.append({kDeviceOnline, kOnlineOffline});
    }
    menu.entries.append({kDeviceOffline, kOnlineOffline});
    for (int code :
         {kMotion, kMotionCleared, kTampering, kTamperingCleared, kAlarmInput, kAlarmInputCleared, kManual}) {
        menu.entries.append({code, kEvent});
    }
    if (!reduced) {
        menu.entries.append({kAudio, kEvent});
        menu.entries.append({kAudioCleared, kEvent});
    }
    menu.defaultCode = reduced ? kDeviceOffline : kDeviceOnline;
    return menu;
}

LinkageValues::TypeMenu LinkageValues::DeviceMenu(int deviceType, int inputCount)
{
    TypeMenu menu;
    QList<int> codes;
    // Any other type returns the default TypeMenu: supported false, no entries, kNoType.
    switch (deviceType) {
        case 0:
            codes = {kHighTemperature, kLowTemperature, kTemperatureCleared, kDeviceOnline, kDeviceOffline};
            menu.defaultCode = kHighTemperature;
            break;
        case 16:
            codes = {kDeviceOnline, kDeviceOffline, kStorageFull, kStreamStorageFailure};
            menu.defaultCode = kDeviceOnline;
            break;
        case 32:
            codes = {kDeviceOnline, kDeviceOffline};
            menu.defaultCode = kDeviceOnline;
            break;
        case 48:
            codes = {kDeviceOnline, kDeviceOffline};
            // A type-48 device reporting 0 inputs, for example because its list could not be read,
            // gets only the two online codes.
            if (inputCount > 0) {
                codes << kAlarmInput << kAlarmInputCleared;
            }
            menu.defaultCode = kDeviceOnline;
            break;
        default:
            return menu;
    }
    menu.supported = true;
    for (int code : codes) {
        // Device menus are flat: no entry goes into a submenu.
        menu.entries.append({code, kNoSubmenu});
    }
    return menu;
}

bool LinkageValues::IsDeviceMenuKind(int deviceType)
{
    return deviceType == 0 || deviceType == 16 || deviceType == 32 || deviceType == 48;
}

bool LinkageValues::HasAlarmParameters(int alarmType)
{
    // The online/offline, storage and manual codes fall to the default case and return false.
    switch (alarmType) {
        case kMotion:
        case kMotionCleared:
        case kAlarmInput:
        case kAlarmInputCleared:
        case kAudio:
        case kAudioCleared:
        case kTampering:
        case kTamperingCleared:
        case kHighTemperature:
        case kLowTemperature:
        case kTemperatureCleared:
            return true;
        default:
            return false;
    }
}

bool LinkageValues::IsReachable(int state)
{
    return state == kStateOnline || state == kStateReachable;
}

bool LinkageValues::IsListedCameraKind(int deviceType)
{
    return deviceType != 99 && deviceType != 113;
}

bool LinkageValues::IsOffered(const CDeviceBean& device, const QList<int>& excluded)
{
    return IsReachable(device.m_nState) && IsListedCameraKind(device.m_nDevType) && !excluded.contains(device.m_nDevId);
}

QList<int> LinkageValues::MergeIds(const QList<unsigned long long>& first, const QList<unsigned long long>& second)
{
    QList<int> ids;
    for (const QList<unsigned long long>* list : {&first, &second}) {
        for (unsigned long long id : *list) {
            // Only the low 32 bits name the device: 0x0000000500000007 gives 7, and a low half of
            // 0xFFFFFFFF becomes -1 through the unsigned-to-int cast.
            const int device = static_cast<int>(static_cast<unsigned int>(id & 0xFFFFFFFFULL));
            if (!ids.contains(device)) {
                ids.append(device);
            }
        }
    }
    return ids;
}

QList<QPair<QString, int>> LinkageValues::DurationChoices()
{
    // The " " entry with -1 stands for no duration; every other entry holds seconds, e.g. "5
    // Minute(s)" is 300.
    return {
        {QStringLiteral(" "), -1},          {Tr("%1 Second(s)").arg(10), 10},   {Tr("%1 Second(s)").arg(30), 30},
        {Tr("%1 Minute").arg(1), 60},       {Tr("%1 Minute(s)").arg(5), 300},   {Tr("%1 Minute(s)").arg(15), 900},
        {Tr("%1 Minute(s)").arg(30), 1800}, {Tr("%1 Minute(s)").arg(60), 3600},
    };
}

QString LinkageValues::DurationText(int seconds)
{
    // Used for a stored value that no choice holds, e.g. 45 gives "45 Second(s)".
    return Tr("%1 Second(s)").arg(seconds);
}

QString LinkageValues::FormatNumberName(const QString& number, const QString& name)
{
    return QStringLiteral("%1[%2]").arg(number, name);
}

bool LinkageValues::ParseNumberName(const QString& text, QString& number, QString& name)
{
    const int open = text.indexOf(QLatin1Char('['));
    if (open < 0) {
        return false;
    }
    number = text.left(open);
    const int close = text.lastIndexOf(QLatin1Char(']'));
    // "3[a[b]c]" gives number "3" and name "a[b]c"; with no "]" after the "[", the name runs to
    // the end, so "3[ab" gives "ab".
    name = close > open ? text.mid(open + 1, close - open - 1) : text.mid(open + 1);
    return true;
}

CAlarmLinkActBean LinkageValues::RecordOf(const Row& row)
{
    CAlarmLinkActBean record;
    // The camera id stays at its default here, and Collect sets it only after the comparison, so a
    // row's camera alone never counts as an action.
    record.m_nRecord = row.record ? 1 : 0;
    record.m_nLiveWnd = row.duration;
    // A preset counts only when the row has a preset box and a preset other than " " (-1) is
    // chosen.
    if (row.hasPresetBox && row.presetNumber != -1) {
        record.m_nPresetId = row.presetNumber;
        record.m_strPresetName = row.presetName;
    }
    if (row.outputNumber != -1) {
        record.m_nAlarmOutId = row.outputNumber;
        record.m_strAlarmOutName = row.outputName;
    }
    return record;
}

bool LinkageValues::HasAction(const Row& row)
{
    return RecordOf(row) != CAlarmLinkActBean();
}

bool LinkageValues::Collect(int mail, const QList<Row>& rows, bool report, CAlarmLinkActCfg& out, int& failedRow)
{
    // Cleared first, so no entry from an earlier call mixes in; on false, the entries of rows
    // before failedRow remain.
    out.Clear();
    out.m_nMail = mail;
    failedRow = -1;
    for (int i = 0; i < rows.size(); ++i) {
        CAlarmLinkActBean record = RecordOf(rows.at(i));
        if (record == CAlarmLinkActBean()) {
            if (report) {
                failedRow = i;
                return false;
            }
            continue;
        }
        record.m_nLinkDevId = rows.at(i).cameraId;
        // insert does not replace an existing key, so a later row with the same camera id is
        // dropped.
        out.m_oLinkActMap.insert({rows.at(i).cameraId, record});
    }
    return true;
}
