/*
 * Turns a panel mode, a device state or type, and codec and stream numbers into the buttons,
 * icons, menu entries and captions the camera tree shows. Every function is static and keeps no
 * state. Mode checks compare only against kModeLive, kModeWall and kModeDownload, so any other
 * value behaves like the plain mode and gets no buttons and the shortest menus. Captions come from
 * tr in the panel's translation context, except codec names, which are fixed strings.
 */
#include "gui/common/group_panel_logic.h"

#include "gui/common/tree_item_bean.h"
#include "records/api_data_device.h"

const char* const GroupPanelLogic::kGroupIcon = ":/png/group.png";
const char* const GroupPanelLogic::kCameraOnlineIcon = ":/png/camera_online.png";
const char* const GroupPanelLogic::kCameraOfflineIcon = ":/png/camera_offline.png";
const char* const GroupPanelLogic::kCloudMark = ":/png/cloud_sign.png";
const char* const GroupPanelLogic::kPlayingMark = ":/png/playing_sign.png";

namespace {

// Group and camera menu buttons share the same normal and hover images; only the id tells the view
// which menu the press belongs to.
GroupPanelLogic::Button MenuButton(int id)
{
    return {id, QStringLiteral(":/png/menu.png"), QStringLiteral(":/png/menu-2.png")};
}

}  // namespace

QList<GroupPanelLogic::Button> GroupPanelLogic::GroupButtons(int mode)
{
    if (mode == kModeLive || mode == kModeWall) {
        return {MenuButton(kGroupMenuButton)};
    }
    return {};
}

// Plain mode and unknown modes return no buttons, so camera rows then have nothing to press.
QList<GroupPanelLogic::Button> GroupPanelLogic::CameraButtons(int mode)
{
    if (mode == kModeLive || mode == kModeWall) {
        return {MenuButton(kCameraMenuButton)};
    }
    if (mode == kModeDownload) {
        return {{kDownloadButton, QStringLiteral(":/png/file_down.png"), QStringLiteral(":/png/file_down-2.png")}};
    }
    return {};
}

bool GroupPanelLogic::IsOnline(int state)
{
    return CTreeItemBean::IsOnlineState(state);
}

QString GroupPanelLogic::CameraIcon(int state)
{
    return QString::fromLatin1(IsOnline(state) ? kCameraOnlineIcon : kCameraOfflineIcon);
}

// A plain value check: 96, 97, 98, 99 and 113 count, and every other type does not.
bool GroupPanelLogic::IsCloudType(int type)
{
    return (type >= 96 && type <= 99) || type == 113;
}

// Group 0 gets no rename entry on the live page; the download and plain modes get an empty menu.
QList<GroupPanelLogic::Entry> GroupPanelLogic::GroupMenu(int mode, int groupId)
{
    if (mode == kModeLive) {
        QList<Entry> entries{kEntryGroupTimeSync, kEntrySequence};
        if (groupId != 0) {
            entries.append(kEntryRenameGroup);
        }
        return entries;
    }
    if (mode == kModeWall) {
        return {kEntrySequenceSingleWindow, kEntrySequenceMultipleWindow};
    }
    return {};
}

// Every mode starts with the stream entries. In live mode an online camera gives streams,
// separator, time sync, configuration, separator, rename, and an offline camera drops only the
// time sync. Wall mode ends with playback, and other modes keep just the streams.
QList<GroupPanelLogic::Entry> GroupPanelLogic::CameraMenu(int mode, int deviceState)
{
    QList<Entry> entries{kEntryStreams};
    if (mode == kModeLive) {
        entries.append(kEntrySeparator);
        if (IsOnline(deviceState)) {
            entries.append(kEntryCameraTimeSync);
        }
        entries << kEntryConfiguration << kEntrySeparator << kEntryRenameCamera;
    } else if (mode == kModeWall) {
        entries << kEntrySeparator << kEntryPlayback;
    }
    return entries;
}

// Codes 7, 10 and 11 are partly translated and the rest are fixed names; anything outside 0 to 13,
// including -1, yields an empty string.
QString GroupPanelLogic::CodecName(int format)
{
    switch (format) {
        case 0:
            return QStringLiteral("MPEG1");
        case 1:
            return QStringLiteral("MPEG2");
        case 2:
            return QStringLiteral("MPEG4");
        case 3:
            return QStringLiteral("MJPEG");
        case 4:
            return QStringLiteral("H.263");
        case 5:
            return QStringLiteral("H.263+");
        case 6:
            return QStringLiteral("H.264");
        case 7:
            return tr("Auto");
        case 8:
            return QStringLiteral("MPEG4-DS");
        case 9:
            return QStringLiteral("MPEG2-DS");
        case 10:
            return QStringLiteral("MPEG4 ") + tr("Sub Stream");
        case 11:
            return QStringLiteral("H.264 ") + tr("Sub Stream");
        case 12:
            return QStringLiteral("JPEG");
        case 13:
            return QStringLiteral("H.265");
        default:
            return QString();
    }
}

// The codec is appended with no space: stream 1 with format 6 gives "Sub Stream(H.264)", and
// format -1 gives "Sub Stream()".
QString GroupPanelLogic::StreamText(int stream, int format)
{
    QString base;
    switch (stream) {
        case kMainStream:
            base = tr("Main Stream");
            break;
        case kSubStream:
            base = tr("Sub Stream");
            break;
        case kThirdStream:
            base = tr("Third Stream");
            break;
        default:
            return QString();
    }
    return base + QLatin1Char('(') + CodecName(format) + QLatin1Char(')');
}

QString GroupPanelLogic::DefaultGroupName()
{
    return tr("Default Group");
}

// The comparison uses the translated name, so what counts as taken follows the loaded translation.
bool GroupPanelLogic::IsDefaultGroupName(const QString& name)
{
    return name.compare(DefaultGroupName(), Qt::CaseInsensitive) == 0;
}

// A parent id of -1 means the device's own clock is set; a device 12 with parent 7 sends the sync
// to 7.
int GroupPanelLogic::SyncDeviceId(const CDeviceBean& device)
{
    return device.m_nParentId == -1 ? device.m_nDevId : device.m_nParentId;
}
