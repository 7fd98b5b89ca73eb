/*
 * Turns a page id into the translated texts the interface shows for it: a module name, a one-line
 * description and a tab title. Each method is a switch or range test over the ModuleTable
 * constants and returns an empty QString for an id it does not know. GetTabName falls back on
 * GetModuleName for every page except the live pages.
 */
#include "gui/common/module_table.h"

QString ModuleTable::GetModuleName(int pageId)
{
    switch (pageId) {
        case kHomePage:
            return tr("Control Panel");
        case kLivePage:
            return tr("Live View");
        case kPlaybackPage:
            return tr("Playback");
        case kEmapPage:
            return tr("E-map");
        case kDevicePage:
            return tr("Device Management");
        case kAlarmConfigPage:
            return tr("Alarm Configuration");
        case kUserPage:
            return tr("User Management");
        case kLogPage:
            return tr("Operation Log");
        case kAlarmRecordPage:
            return tr("Alarm Records");
        case kSysConfigPage:
            return tr("System Configuration");
        default:
            return QString();
    }
}

QString ModuleTable::GetModuleDesc(int pageId)
{
    // The home page has no description. kHomePage falls to the default and gives an empty string,
    // just as an unknown id does.
    switch (pageId) {
        case kLivePage:
            return tr("View live video and manage live view.");
        case kPlaybackPage:
            return tr("Search for and play back recordings.");
        case kEmapPage:
            return tr("Add, edit and delete e-maps.");
        case kDevicePage:
            return tr("Add, edit, delete and configure devices.");
        case kAlarmConfigPage:
            return tr("Configure arming schedules and triggered actions.");
        case kUserPage:
            return tr("Add, edit, delete and configure PC client user rights.");
        case kLogPage:
            return tr("View and export user operation logs.");
        case kAlarmRecordPage:
            return tr("View real-time alarms when any exception occurs.");
        case kSysConfigPage:
            return tr("Configure PC client system parameters.");
        default:
            return QString();
    }
}

QString ModuleTable::GetTabName(int pageId)
{
    // Screen 1 is the main window's live page, 2 to 4 those of the auxiliary screens.
    if (pageId == kLivePage) {
        return tr("Live View(%1)").arg(1);
    }
    if (pageId >= kFirstAuxLivePage && pageId <= kLastAuxLivePage) {
        // Auxiliary ids map to screens 2 to 4. Id 10 gives 10 - 10 + 2 = 2, so "Live View(2)"; id
        // 12 gives "Live View(4)".
        return tr("Live View(%1)").arg(pageId - kFirstAuxLivePage + 2);
    }
    return GetModuleName(pageId);
}
