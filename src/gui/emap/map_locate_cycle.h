#pragma once

#include "records/api_data_user.h"

#include <QMap>

// Which map shows a located camera next: the hot spots of the camera, one per map by ascending map
// id. The same set as last time moves on to the next map, round; any other set starts again at the
// lowest map id.
class MapLocateCycle
{
public:
    // Takes the newly read set and gives the hot spot to show; an empty set changes nothing and
    // gives false.
    bool Next(const QMap<int, CHotspotBean>& spots, CHotspotBean* out);

    // The same on state kept elsewhere: the set and the index shown last.
    static bool Step(QMap<int, CHotspotBean>& shown, int& index, const QMap<int, CHotspotBean>& spots,
                     CHotspotBean* out);

    const QMap<int, CHotspotBean>& GetSpots() const { return m_oSpots; }
    int GetIndex() const { return m_nIndex; }

private:
    QMap<int, CHotspotBean> m_oSpots;
    int m_nIndex = 0;
};
