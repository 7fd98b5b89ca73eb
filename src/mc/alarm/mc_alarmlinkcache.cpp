/*
 * Keeps the loaded link configurations of alarm sources in one process-wide map keyed by device
 * id, alarm type and input name, each entry tagged with the change stamp of the six link tables
 * read before its load. Find compares that stamp with the current one and erases a mismatched
 * entry. Store drops a load whose stamp is already outdated, and it empties the map once the map
 * holds kMaxSources entries. One mutex guards the map, while the stamp is read outside it.
 */
#include "mc/alarm/mc_alarmlinkcache.h"

#include "db/db_changestamp.h"

#include <mutex>
#include <tuple>
#include <vector>

namespace {

using Key = std::tuple<int, int, std::string>;

struct Cached {
    unsigned long long stamp = 0;
    CAlarmLinkCache::Entry entry;
};

// Never destroyed, as the entries below.
const std::vector<std::string>& LinkTables()
{
    static const std::vector<std::string>* const tables = new std::vector<std::string>{
        "tbl_alarmlink", "tbl_linkstore", "tbl_linkpreset", "tbl_linklive", "tbl_linkswitch", "tbl_linkmail"};
    return *tables;
}

// Never destroyed: an alarm task still running at process exit finds it intact.
struct Entries {
    std::mutex mutex;  // guards map
    std::map<Key, Cached> map;
};

Entries& TheEntries()
{
    static Entries* const entries = new Entries;
    return *entries;
}

}  // namespace

unsigned long long CAlarmLinkCache::Stamp()
{
    return CDbChangeStamp::Of(LinkTables());
}

bool CAlarmLinkCache::Find(int devId, int alarmType, const std::string& inputName, Entry& entry)
{
    const unsigned long long now = Stamp();
    Entries& entries = TheEntries();
    std::lock_guard<std::mutex> lock(entries.mutex);
    const auto it = entries.map.find(Key(devId, alarmType, inputName));
    if (it == entries.map.end()) {
        return false;
    }
    if (it->second.stamp != now) {
        entries.map.erase(it);
        return false;
    }
    entry = it->second.entry;
    return true;
}

void CAlarmLinkCache::Store(int devId, int alarmType, const std::string& inputName, unsigned long long stamp,
                            const Entry& entry)
{
    if (stamp != Stamp()) {
        return;  // read before a change: stale already
    }
    Entries& entries = TheEntries();
    std::lock_guard<std::mutex> lock(entries.mutex);
    // The bound is kept by clearing, not by evicting one entry: with 1024 entries held, any store,
    // even to a key already present, empties the map first.
    if (entries.map.size() >= kMaxSources) {
        entries.map.clear();
    }
    Cached& cached = entries.map[Key(devId, alarmType, inputName)];
    cached.stamp = stamp;
    cached.entry = entry;
}

std::size_t CAlarmLinkCache::Size()
{
    Entries& entries = TheEntries();
    std::lock_guard<std::mutex> lock(entries.mutex);
    return entries.map.size();
}
