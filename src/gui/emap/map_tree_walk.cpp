/*
 * Finds every map below or above a given map by recursive depth-first walks over the (parent,
 * child) link list. Descendants follows links whose parent is the current map, and Ancestors
 * follows links whose child is the current map. Each walk seeds its visited set with the start id,
 * so the start never appears in the result and a cycle ends the recursion.
 */
#include "gui/emap/map_tree_walk.h"

#include <QSet>

namespace {

void CollectChildren(const MapTreeWalk::Relations& relations, int mapId, QSet<int>* visited, QList<int>* out)
{
    for (const QPair<int, int>& link : relations) {
        // A child already visited is skipped, and this is what ends a cycle: with links
        // (1,2),(2,1), Descendants(1) appends 2, finds 1 already visited and returns [2].
        if (link.first != mapId || visited->contains(link.second)) {
            continue;
        }
        visited->insert(link.second);
        out->append(link.second);
        CollectChildren(relations, link.second, visited, out);
    }
}

void CollectParents(const MapTreeWalk::Relations& relations, int mapId, QSet<int>* visited, QList<int>* out)
{
    for (const QPair<int, int>& link : relations) {
        if (link.second != mapId || visited->contains(link.first)) {
            continue;
        }
        visited->insert(link.first);
        out->append(link.first);
        CollectParents(relations, link.first, visited, out);
    }
}

}  // namespace

QList<int> MapTreeWalk::Descendants(const Relations& relations, int mapId)
{
    QList<int> out;
    QSet<int> visited{mapId};
    CollectChildren(relations, mapId, &visited, &out);
    return out;
}

QList<int> MapTreeWalk::Ancestors(const Relations& relations, int mapId)
{
    QList<int> out;
    QSet<int> visited{mapId};
    CollectParents(relations, mapId, &visited, &out);
    return out;
}
