#pragma once

#include <QList>
#include <QString>

#include <list>

class CDeviceBean;

// What one build of the device tree panel lists, apart from the widgets: the kind nodes in the
// order of the kind list, each with the devices of that type code the filter and the online-only
// rule let through, in the order the source gives their ids.
class DevicePanelBuild
{
public:
    // Decides whether a device is listed; the panel always passes group id 0. Null lists every device.
    using DeviceFilter = bool (*)(int groupId, const CDeviceBean* device);

    static const char* const kKindIcon;

    // One row of the kind table. Labels are translated in the context "DevicePanel".
    struct KindEntry {
        int code;
        const char* label;
        const char* onlineIcon;
        const char* offlineIcon;
    };
    // The table entry of a kind code; null for a code the panel does not show (96, for one).
    static const KindEntry* FindKind(int code);
    static QString KindLabel(const KindEntry& kind);

    struct Device {
        int id = -1;
        QString name;
        QString icon;
        bool online = false;
    };
    struct Kind {
        int code = -1;
        QString label;
        QList<Device> devices;
    };

    struct Settings {
        QList<int> kinds;
        DeviceFilter filter = nullptr;
        bool onlineOnly = false;
    };

    // Where devices come from: the service's device list in the program, a table in tests.
    class Source
    {
    public:
        virtual ~Source() = default;
        // The ids of the devices whose type code equals kind, in the order they are listed.
        virtual void QueryIds(int kind, std::list<int>& ids) const = 0;
        // 0 and the device's record, or a result code (8: gone meanwhile).
        virtual int GetDevice(int id, CDeviceBean& device) const = 0;
    };
    // The facade's DevQueryElement and DevGetElement.
    class ServiceSource : public Source
    {
    public:
        void QueryIds(int kind, std::list<int>& ids) const override;
        int GetDevice(int id, CDeviceBean& device) const override;
    };

    // A device that cannot be read is left out (a debug line names its code); codes outside the
    // kind table give no node.
    static QList<Kind> Build(const Settings& settings, const Source& source);
};
