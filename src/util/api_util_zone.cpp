#include "util/api_util_zone.h"

#include <QElapsedTimer>

#include <cstdlib>
#include <mutex>
#include <string>

namespace {

constexpr qint64 kZoneReadMs = 60000;

// Whether the zone is to be read before the next conversion: TZ changed, or the last read is old.
class ZoneRead
{
public:
    void EnsureCurrent()
    {
        std::scoped_lock lock(m_oMutex);
        const char* tz = std::getenv("TZ");
        const bool set = tz != nullptr;
        const bool changed = set != m_bTzSet || (set && m_strTz != tz);
        if (!changed && m_oSince.isValid() && m_oSince.elapsed() < kZoneReadMs) {
            return;
        }
        tzset();
        m_bTzSet = set;
        m_strTz = set ? tz : "";
        m_oSince.start();
    }

private:
    std::mutex m_oMutex;
    QElapsedTimer m_oSince;
    bool m_bTzSet = false;
    std::string m_strTz;
};

ZoneRead& Zone()
{
    static ZoneRead zone;
    return zone;
}

}  // namespace

bool CLocalZone::ToLocal(std::time_t utc, std::tm& out)
{
    Zone().EnsureCurrent();
    // localtime_r uses the rules the last tzset read and reads no file itself.
    return localtime_r(&utc, &out) != nullptr;
}
