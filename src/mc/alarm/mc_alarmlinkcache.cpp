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

const std::vector<std::string>& LinkTables()
{
    static const std::vector<std::string> tables = {"tbl_alarmlink", "tbl_linkstore",  "tbl_linkpreset",
                                                    "tbl_linklive",  "tbl_linkswitch", "tbl_linkmail"};
    return tables;
}

std::mutex g_oMutex;  // guards g_oEntries
std::map<Key, Cached> g_oEntries;

}  // namespace

unsigned long long CAlarmLinkCache::Stamp()
{
    return CDbChangeStamp::Of(LinkTables());
}

bool CAlarmLinkCache::Find(int devId, int alarmType, const std::string& inputName, Entry& entry)
{
    const unsigned long long now = Stamp();
    std::lock_guard<std::mutex> lock(g_oMutex);
    const auto it = g_oEntries.find(Key(devId, alarmType, inputName));
    if (it == g_oEntries.end()) {
        return false;
    }
    if (it->second.stamp != now) {
        g_oEntries.erase(it);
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
    std::lock_guard<std::mutex> lock(g_oMutex);
    if (g_oEntries.size() >= kMaxSources) {
        g_oEntries.clear();
    }
    Cached& cached = g_oEntries[Key(devId, alarmType, inputName)];
    cached.stamp = stamp;
    cached.entry = entry;
}

std::size_t CAlarmLinkCache::Size()
{
    std::lock_guard<std::mutex> lock(g_oMutex);
    return g_oEntries.size();
}
