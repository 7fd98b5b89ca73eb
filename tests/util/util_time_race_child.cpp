// Time texts asked for by many threads at once, first thing in a fresh process. Exits 0 when
// every text equals the one the main thread gets alone afterwards (the current time's texts: the
// same shape), 1 after printing the texts that differ. Run many times by test_util.
#include "util/api_util.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Threads per process, each asking for every kind of text once.
constexpr int kThreads = 16;
// A fixed moment, so the texts of most kinds do not depend on when the run happens.
constexpr int kMoment = 1719837296;  // 2024-07-01 12:34:56 UTC

// A name for the error report, whether the text shows the current time, and the call that produces
// it.
struct Kind {
    const char* name;
    // The clock moves between the threads' calls and the reference call, so only the shape of such
    // texts can match.
    bool now;  // the current time: compared by shape
    std::function<std::string()> text;
};

const std::vector<Kind>& Kinds()
{
    // Built on first call from main before any thread starts, so the threads only read it.
    static const std::vector<Kind> kinds = {
        // Parsers first: they reach the calendar at once.
        {"AscSysTime2LocalTime(2050)", false, [] { return CCommonUtil::AscSysTime2LocalTime("2050-07-01 12:34:56"); }},
        {"AscLocalTime2SysTime", false, [] { return CCommonUtil::AscLocalTime2SysTime("2024-01-15 10:20:30"); }},
        {"TimeStringToSecCount", false,
         [] { return std::to_string(CCommonUtil::TimeStringToSecCount("2024-1-15 10:20:30")); }},
        {"GetSystemTimeString", false, [] { return CCommonUtil::GetSystemTimeString(kMoment); }},
        {"GetLocalTimeString", false, [] { return CCommonUtil::GetLocalTimeString(kMoment); }},
        {"GetLocalTimeString2", false, [] { return CCommonUtil::GetLocalTimeString2(kMoment); }},
        {"GetLocalTimeString3", false, [] { return CCommonUtil::GetLocalTimeString3(kMoment); }},
        {"GetLocalTimeString4", false, [] { return CCommonUtil::GetLocalTimeString4(kMoment); }},
        {"UtcTimeText", false, [] { return CCommonUtil::UtcTimeText(4102444800LL); }},  // 2100
        {"GetSystemTimeString(now)", true, [] { return CCommonUtil::GetSystemTimeString(0); }},
        {"GetLocalTimeString(now)", true, [] { return CCommonUtil::GetLocalTimeString(0); }},
        {"AscSysTime2LocalTime", false, [] { return CCommonUtil::AscSysTime2LocalTime("2024-07-01 12:34:56"); }},
        {"AppendTimeString", false,
         [] {
             std::string name;
             CCommonUtil::AppendTimeString(kMoment, "%04d%02d%02d%02d%02d%02d", name);
             return name;
         }},
    };
    return kinds;
}

// Same length, a digit wherever the reference has one, and every other character equal: "12:34"
// matches "09:59" but not "9:59".
bool SameShape(const std::string& text, const std::string& reference)
{
    if (text.size() != reference.size()) {
        return false;
    }
    for (std::size_t n = 0; n < text.size(); ++n) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[n])) != 0;
        if (std::isdigit(static_cast<unsigned char>(reference[n])) != 0 ? !digit : text[n] != reference[n]) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main()
{
    const std::vector<Kind>& kinds = Kinds();
    // A row per thread and a slot per kind. Each thread writes only its own row, so the rows need
    // no lock.
    std::vector<std::vector<std::string>> texts(kThreads, std::vector<std::string>(kinds.size()));
    // A countdown barrier: every thread decrements it and then spins until it reaches zero.
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // All threads start together; each begins with another kind of text.
            waiting.fetch_sub(1);
            while (waiting.load() > 0) {
                std::this_thread::yield();
            }
            for (std::size_t k = 0; k < kinds.size(); ++k) {
                // Thread 3 starts at kind 3 and wraps around, so different kinds are asked for at
                // the same instant.
                const std::size_t kind = (k + static_cast<std::size_t>(t)) % kinds.size();
                texts[t][kind] = kinds[kind].text();
            }
        });
    }
    // All threads are joined before the main thread reads their texts or calls any helper.
    for (std::thread& thread : threads) {
        thread.join();
    }

    int broken = 0;
    for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
        // The reference is taken on the main thread alone, after the threads are done, in the same
        // process and zone.
        const std::string reference = kinds[kind].text();
        for (int t = 0; t < kThreads; ++t) {
            const std::string& text = texts[t][kind];
            if (kinds[kind].now ? !SameShape(text, reference) : text != reference) {
                std::fprintf(stderr, "%s: '%s' on a thread, '%s' alone\n", kinds[kind].name, text.c_str(),
                             reference.c_str());
                ++broken;
            }
        }
    }
    // Exits 0 only when no text differed; any mismatch, already printed, gives 1.
    return broken == 0 ? 0 : 1;
}
