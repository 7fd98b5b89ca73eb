/*
 * Builds the device panel's tree data without widgets. A fixed table maps each shown type code to
 * a translatable label and its online and offline icons. Build walks the host's kind codes in
 * order, looks each up in the table, asks the Source for that kind's device ids, reads each device
 * and keeps it if the filter and the online-only rule allow. ServiceSource forwards both reads to
 * the service singleton, so tests can pass a table-backed Source instead.
 */
#include "gui/devices/device_panel_build.h"

#include "api/api_service.h"
#include "gui/common/tree_item_bean.h"
#include "records/api_data_device.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

// Labels are only marked for translation here and translated when read by KindLabel, so a build
// after a language change shows the new texts.
const DevicePanelBuild::KindEntry kKinds[] = {
    {0, QT_TRANSLATE_NOOP("DevicePanel", "IPC"), ":/png/camera_online.png", ":/png/camera_offline.png"},
    {16, QT_TRANSLATE_NOOP("DevicePanel", "Recorder"), ":/png/storage_device.png", ":/png/storage_device_offline.png"},
    {32, QT_TRANSLATE_NOOP("DevicePanel", "OKT/WVA"), ":/png/nvr-online.png", ":/png/nvr-offline.png"},
    {48, QT_TRANSLATE_NOOP("DevicePanel", "NVR/DVR"), ":/png/nvr-online.png", ":/png/nvr-offline.png"},
    {64, QT_TRANSLATE_NOOP("DevicePanel", "SMS"), ":/png/stream_device.png", ":/png/stream_device.png"},
    {80, QT_TRANSLATE_NOOP("DevicePanel", "DC"), ":/png/decoder.png", ":/png/decoder_offline.png"},
};

}  // namespace

const char* const DevicePanelBuild::kKindIcon = ":/png/group.png";

const DevicePanelBuild::KindEntry* DevicePanelBuild::FindKind(int code)
{
    // Linear search of the table; a code listed twice would yield its first entry.
    for (const KindEntry& kind : kKinds) {
        if (kind.code == code)
            return &kind;
    }
    return nullptr;
}

QString DevicePanelBuild::KindLabel(const KindEntry& kind)
{
    // The context must match the one in the table's marks, or the lookup falls back to the
    // untranslated label.
    return QCoreApplication::translate("DevicePanel", kind.label);
}

void DevicePanelBuild::ServiceSource::QueryIds(int kind, std::list<int>& ids) const
{
    // Always 0: it only fills the list.
    CServiceManager::GetInstance()->DevQueryElement(kind, ids);
}

// The service's result code is passed through unchanged; Build treats anything but 0 as
// unreadable.
int DevicePanelBuild::ServiceSource::GetDevice(int id, CDeviceBean& device) const
{
    return CServiceManager::GetInstance()->DevGetElement(id, device);
}

QList<DevicePanelBuild::Kind> DevicePanelBuild::Build(const Settings& settings, const Source& source)
{
    QList<Kind> tree;
    // Kinds come out in the host's order, and a code listed twice gives two nodes.
    for (int code : settings.kinds) {
        const KindEntry* entry = FindKind(code);
        // A code without a table entry has no label or icons, so it gets no node at all.
        if (entry == nullptr)
            continue;
        Kind kind;
        kind.code = code;
        kind.label = KindLabel(*entry);
        // A fresh list for each kind, so no id carries over from the previous kind.
        std::list<int> ids;
        source.QueryIds(code, ids);
        for (int id : ids) {
            CDeviceBean device;
            const int result = source.GetDevice(id, device);
            // One unreadable device is skipped and the next id is still read.
            if (result != 0) {
                qDebug() << "DevGetElement failed! " << result;
                continue;
            }
            // The filter runs before the online check, so a filtered-out device never reaches the
            // online test.
            if (settings.filter != nullptr && !settings.filter(0, &device))
                continue;
            const bool online = CTreeItemBean::IsOnlineState(device.m_nState);
            if (settings.onlineOnly && !online)
                continue;
            Device row;
            row.id = device.m_nDevId;
            row.name = QString::fromUtf8(device.m_strName.c_str());
            // Icons are resource paths kept as Latin-1 literals in the table.
            row.icon = QString::fromLatin1(online ? entry->onlineIcon : entry->offlineIcon);
            row.online = online;
            kind.devices.append(row);
        }
        // A kind is appended even when every device was left out, so each known kind always has a
        // node.
        tree.append(kind);
    }
    return tree;
}
