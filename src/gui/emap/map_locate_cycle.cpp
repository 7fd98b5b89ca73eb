#include "gui/emap/map_locate_cycle.h"

#include <iterator>

bool MapLocateCycle::Next(const QMap<int, CHotspotBean>& spots, CHotspotBean* out)
{
    if (spots.isEmpty() || out == nullptr) {
        return false;
    }
    if (!m_oSpots.isEmpty() && spots == m_oSpots) {
        m_nIndex = (m_nIndex + 1) % m_oSpots.size();
    } else {
        m_nIndex = 0;
        m_oSpots = spots;
    }
    *out = *std::next(m_oSpots.constBegin(), m_nIndex);
    return true;
}
