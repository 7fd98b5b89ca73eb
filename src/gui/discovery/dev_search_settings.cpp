/*
 * Stores the discovery's probe settings in "config.ini", with one group per device mode. Every
 * file call goes through InModeGroup, which maps the mode to its group and opens the file through
 * GuiSettings. It then runs a Read or Write on that group, closes the file and returns the first
 * failing code. WriteDefaults fills in missing keys by reading with the defaults and writing all
 * four back, Load reads without defaults, and Save writes. CheckRange only compares two numbers
 * and never touches the file.
 */
#include "gui/discovery/dev_search_settings.h"

#include "gui/common/gui_settings.h"
#include "gui/discovery/dev_search_lists.h"

#include <QSettings>

#include <functional>
#include <memory>

namespace {

const char* const kAutoKey = "EnableAuto";
const char* const kSectionKey = "EnableSection";
const char* const kStartKey = "StartAddress";
const char* const kEndKey = "EndAddress";

// With defaults, a key missing from the group takes the default's value. Without defaults,
// converting the invalid QVariant gives false for the flags and an empty string for the addresses.
void Read(QSettings& file, const DevSearchSettings* defaults, DevSearchSettings& out)
{
    if (defaults != nullptr) {
        out.enableAuto = file.value(QLatin1String(kAutoKey), defaults->enableAuto).toBool();
        out.enableSection = file.value(QLatin1String(kSectionKey), defaults->enableSection).toBool();
        out.startAddress = file.value(QLatin1String(kStartKey), defaults->startAddress).toString();
        out.endAddress = file.value(QLatin1String(kEndKey), defaults->endAddress).toString();
    } else {
        out.enableAuto = file.value(QLatin1String(kAutoKey)).toBool();
        out.enableSection = file.value(QLatin1String(kSectionKey)).toBool();
        out.startAddress = file.value(QLatin1String(kStartKey)).toString();
        out.endAddress = file.value(QLatin1String(kEndKey)).toString();
    }
}

void Write(QSettings& file, const DevSearchSettings& in)
{
    file.setValue(QLatin1String(kAutoKey), in.enableAuto);
    file.setValue(QLatin1String(kSectionKey), in.enableSection);
    file.setValue(QLatin1String(kStartKey), in.startAddress);
    file.setValue(QLatin1String(kEndKey), in.endAddress);
}

// Runs work on the mode's group of "config.ini" and closes the file, answering the first failure.
int InModeGroup(int mode, const std::function<void(QSettings&)>& work)
{
    // An unknown mode returns kErrMode before the file is opened, so no group is created for it.
    const QString group = DevSearchSettings::GroupName(mode);
    if (group.isEmpty()) {
        return DevSearchSettings::kErrMode;
    }
    std::unique_ptr<QSettings> file;
    const int opened = GuiSettings::OpenConfig(file);
    // The open failure's code is passed back unchanged, and work never runs.
    if (opened != GuiSettings::kOk) {
        return opened;
    }
    // Inside the group, work's keys are relative: "EnableAuto" lands as "DevSearch/EnableAuto" in
    // mode 0.
    file->beginGroup(group);
    work(*file);
    file->endGroup();
    // The answer is the close result, because work itself reports nothing; a failed write surfaces
    // here.
    return GuiSettings::Close(file);
}

}  // namespace

const char* const DevSearchSettings::kDefaultStart = "192.168.0.1";
const char* const DevSearchSettings::kDefaultEnd = "192.168.0.255";

QString DevSearchSettings::GroupName(int mode)
{
    switch (mode) {
        case DevSearchLists::kEncodeMode:
            return QStringLiteral("DevSearch");
        case DevSearchLists::kDecodeMode:
            return QStringLiteral("DevDcSearch");
        default:
            return QString();
    }
}

int DevSearchSettings::WriteDefaults(int mode)
{
    return InModeGroup(mode, [](QSettings& file) {
        // Every start-up builds the panel: a file that holds every key already is not written again.
        bool complete = true;
        // A single missing key makes the group incomplete, so all four keys are rewritten.
        for (const char* key : {kAutoKey, kSectionKey, kStartKey, kEndKey}) {
            complete = complete && file.contains(QLatin1String(key));
        }
        if (!complete) {
            const DevSearchSettings defaults;
            DevSearchSettings current;
            Read(file, &defaults, current);
            Write(file, current);
        }
    });
}

int DevSearchSettings::Load(int mode, DevSearchSettings& settings)
{
    return InModeGroup(mode, [&settings](QSettings& file) { Read(file, nullptr, settings); });
}

int DevSearchSettings::Save(int mode, const DevSearchSettings& settings)
{
    return InModeGroup(mode, [&settings](QSettings& file) { Write(file, settings); });
}

int DevSearchSettings::CheckRange(unsigned int start, unsigned int end)
{
    // Start 10 with end 9 gives kErrStartAfterEnd; 10 and 10 give kOk.
    return start > end ? kErrStartAfterEnd : kOk;
}
