/*
 * Next works on the object's own fields and Step on state passed by reference, so both follow the
 * same rule.
 */
#include "gui/emap/map_locate_cycle.h"

#include <iterator>

bool MapLocateCycle::Next(const QMap<int, CHotspotBean>& spots, CHotspotBean* out)
{
    return Step(m_oSpots, m_nIndex, spots, out);
}

bool MapLocateCycle::Step(QMap<int, CHotspotBean>& shown, int& index, const QMap<int, CHotspotBean>& spots,
                          CHotspotBean* out)
{
    if (spots.isEmpty() || out == nullptr) {
        return false;
    }
    if (!shown.isEmpty() && spots == shown) {
        // With three hot spots and index 2, the same set wraps back to index 0.
        index = (index + 1) % shown.size();
    } else {
        index = 0;
        shown = spots;
    }
    *out = *std::next(shown.constBegin(), index);
    return true;
}
