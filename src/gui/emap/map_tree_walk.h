#pragma once

#include <QList>
#include <QPair>

// Walks over the stored parent links of the maps, (parent id, map id) in the service's order. The
// links are meant to form a tree; a damaged table with a cycle still ends every walk, each map
// being visited once.
class MapTreeWalk
{
public:
    using Relations = QList<QPair<int, int>>;

    // Every map below mapId, depth first (a child before its own children, children in list order),
    // without mapId itself.
    static QList<int> Descendants(const Relations& relations, int mapId);
    // The parent ids up from mapId: parent first, up to the 0 of a main map (kept, as the caller
    // drops the ids that cannot be read).
    static QList<int> Ancestors(const Relations& relations, int mapId);
};
