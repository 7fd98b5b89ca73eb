#include "db/db_changestamp.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string_view>

namespace {

constexpr std::size_t kSlots = 64;

std::atomic<unsigned long long> g_slots[kSlots];
std::atomic<unsigned long long> g_epoch{0};

std::size_t SlotOf(std::string_view table)
{
    return std::hash<std::string_view>()(table) % kSlots;
}

}  // namespace

unsigned long long CDbChangeStamp::Of(const std::vector<std::string>& tables)
{
    // Every counter only grows, so the sum moves whenever one of its terms does.
    unsigned long long stamp = g_epoch.load();
    for (const std::string& table : tables) {
        stamp += g_slots[SlotOf(table)].load();
    }
    return stamp;
}

void CDbChangeStamp::Touch(const char* table)
{
    g_slots[SlotOf(table != nullptr ? std::string_view(table) : std::string_view())].fetch_add(1);
}

void CDbChangeStamp::TouchAll()
{
    g_epoch.fetch_add(1);
}
