#pragma once

#include "common/common_export.h"
#include "records/api_data_alarm.h"

#include <cstddef>
#include <map>
#include <string>

// The link configurations of alarm sources as loaded, so that an alarm does not read the link
// tables again. An entry is used while the change stamp of the link tables is the one read before
// its load: a write or deletion in any of them (a device's deletion takes its rows by trigger), a
// rollback, or a connection closed or replaced (recovery, restore) makes every entry stale.
// At most kMaxSources entries; storing into a full cache empties it first.
class VYM_SVC_EXPORT CAlarmLinkCache
{
public:
    static constexpr std::size_t kMaxSources = 1024;

    struct Entry {
        std::string inputName;  // the header's name; for an unnamed alarm input the name found
        CAlarmLinkCfg config;
        std::map<int, CLinkMailBean> mailRows;
    };

    // Read before a load; the load is stored with it.
    static unsigned long long Stamp();
    // True with a copy of the entry of the source while its stamp is the current one.
    static bool Find(int devId, int alarmType, const std::string& inputName, Entry& entry);
    static void Store(int devId, int alarmType, const std::string& inputName, unsigned long long stamp,
                      const Entry& entry);
    static std::size_t Size();
};
