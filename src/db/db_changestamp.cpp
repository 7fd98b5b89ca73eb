#include "db/db_changestamp.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <mutex>

namespace {

// Tables are counted once a stamp names them; a change of any other table costs one look-up.
constexpr std::size_t kMaxTables = 64;

struct Slot {
    std::string name;  // written once, before the slot is published
    std::atomic<unsigned long long> changes{0};
};

// Never destroyed: a thread still counting or stamping at process exit finds the names intact.
Slot* const g_slots = new Slot[kMaxTables];
std::atomic<std::size_t> g_nPublished{0};
std::mutex g_oRegisterMutex;  // serialises publishing
std::atomic<unsigned long long> g_nEpoch{0};
std::atomic<unsigned long long> g_nUncounted{0};

int FindSlot(const char* table)
{
    const std::size_t published = g_nPublished.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < published; ++i) {
        if (std::strcmp(g_slots[i].name.c_str(), table) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SlotOf(const std::string& table)
{
    const int found = FindSlot(table.c_str());
    if (found >= 0) {
        return found;
    }
    std::lock_guard<std::mutex> lock(g_oRegisterMutex);
    const int again = FindSlot(table.c_str());
    if (again >= 0) {
        return again;
    }
    const std::size_t next = g_nPublished.load(std::memory_order_relaxed);
    if (next == kMaxTables) {
        return -1;
    }
    g_slots[next].name = table;
    g_nPublished.store(next + 1, std::memory_order_release);
    return static_cast<int>(next);
}

}  // namespace

unsigned long long CDbChangeStamp::Of(const std::vector<std::string>& tables)
{
    // Every counter only grows, so the sum moves whenever one of its terms does.
    unsigned long long stamp = g_nEpoch.load();
    for (const std::string& table : tables) {
        const int slot = SlotOf(table);
        if (slot < 0) {
            // No room to count the table: a stamp that is never the same twice.
            return stamp + g_nUncounted.fetch_add(1) + 1 + (1ULL << 62);
        }
        stamp += g_slots[slot].changes.load();
    }
    return stamp;
}

void CDbChangeStamp::Touch(const char* table)
{
    if (table == nullptr) {
        return;
    }
    const int slot = FindSlot(table);
    if (slot >= 0) {
        g_slots[slot].changes.fetch_add(1);
    }
}

void CDbChangeStamp::TouchAll()
{
    g_nEpoch.fetch_add(1);
}
