/*
 * Static, stateless rules for the patrol route editor. They choose the route number a fresh edit
 * gets and map action indices to command codes and back. They also turn a route's steps into table
 * rows, turn rows back into preset steps, and check for route name clashes.
 */
#include "gui/ptz/patrol_route_logic.h"

#include "records/api_data_device.h"
#include "records/api_data_user.h"

#include <map>

namespace {
// Action index to command code, as the panel's direction and zoom buttons send them.
constexpr int kActionCodes[PatrolRouteLogic::kActionCount] = {0x0504, 0x0502, 0x0402, 0x0404, 0x0702,
                                                              0x0802, 0x0704, 0x0804, 0x0302, 0x0304};
// These are the first device ids of each mode. The shown route number is id + 1 in compact mode
// and id - 1 in normal mode, which RouteId inverts.
constexpr int kCompactFirstId = 0;
constexpr int kNormalFirstId = 2;
constexpr int kCompactRoutes = 4;
constexpr int kNormalLastId = 16;
}  // namespace

PatrolRouteLogic::NewRoute PatrolRouteLogic::ChooseNewRoute(const std::list<CResourceBean>& routes, bool compact)
{
    // Walks the ascending ids from the mode's first id and stops at the first gap, so n ends as
    // the lowest free id; normal ids 2, 3 and 5 give n = 4, shown as route 3.
    int n = compact ? kCompactFirstId : kNormalFirstId;
    for (const CResourceBean& route : routes) {
        if (route.m_nId != n)
            break;
        ++n;
    }
    NewRoute chosen;
    if (compact) {
        // Every route taken: the last one is edited.
        if (n < kCompactRoutes) {
            // With compact ids 0 and 1 taken, n = 2, so the new route shows as 3 and is named "3".
            chosen.number = n + 1;
        } else {
            chosen.number = n;
            chosen.loadId = n - 1;
        }
        chosen.name = QString::number(chosen.number);
        return chosen;
    }
    // With all of ids 2 to 16 taken, n is 17: route 15 (id 16) is loaded for editing under the
    // last listed route's name.
    if (n > kNormalLastId) {
        chosen.number = n - 2;
        chosen.name = routes.empty() ? QString() : QString::fromStdString(routes.back().m_strName);
        chosen.loadId = n - 1;
    } else {
        // A free normal id n shows as number n - 1 with an empty name.
        chosen.number = n - 1;
    }
    return chosen;
}

int PatrolRouteLogic::ActionCode(int action)
{
    return action >= 0 && action < kActionCount ? kActionCodes[action] : -1;
}

int PatrolRouteLogic::ActionIndex(int code)
{
    for (int i = 0; i < kActionCount; ++i) {
        if (kActionCodes[i] == code)
            return i;
    }
    return -1;
}

// A second movement step before any stop replaces the pending one, and a preset step drops it, so
// only movements closed by a stop become movement rows.
QList<PatrolRouteLogic::Row> PatrolRouteLogic::StepsToRows(const std::list<CTrackBean>& steps)
{
    QList<Row> rows;
    Row pending;
    bool hasPending = false;
    const QString defaultTime = QStringLiteral("10000");
    for (const CTrackBean& step : steps) {
        const int action = ActionIndex(step.m_nAction);
        if (action >= 0) {
            // Placed only with the stop step that ends the movement.
            pending = Row();
            pending.action = action;
            pending.speed = step.m_nSpeed - 1;
            pending.keepRotating = step.m_nDuration == 0;
            pending.duration = pending.keepRotating ? QString() : QString::number(step.m_nDuration);
            pending.pause = pending.keepRotating ? QString() : defaultTime;
            hasPending = true;
        } else if (step.m_nAction == kStopCommand) {
            if (!hasPending)
                continue;
            if (!pending.pause.isEmpty())
                pending.pause = QString::number(step.m_nDuration);
            rows.append(pending);
            hasPending = false;
        } else {
            Row row;
            row.preset = step.m_nAction;
            row.pause = QString::number(step.m_nPause);
            rows.append(row);
            hasPending = false;
        }
    }
    return rows;
}

int PatrolRouteLogic::RowsToSteps(const QList<QPair<QString, QString>>& presetAndPause, int limit,
                                  std::list<CTrackBean>& steps)
{
    std::list<CTrackBean> made;
    // The steps are built in a local list and swapped in only at the end, so `steps` stays
    // untouched when kEmptyPreset returns; rows past `limit` are never read.
    for (int i = 0; i < presetAndPause.size() && static_cast<int>(made.size()) < limit; ++i) {
        const QString& preset = presetAndPause.at(i).first;
        if (preset.isEmpty())
            return kEmptyPreset;
        const int bracket = preset.indexOf(QLatin1Char('['));
        const int number = (bracket < 0 ? preset : preset.left(bracket)).toInt();
        made.emplace_back(number, presetAndPause.at(i).second.toInt(), 0, 0);
    }
    steps.swap(made);
    return kOk;
}

bool PatrolRouteLogic::NameTaken(const std::list<CResourceBean>& routes, const QString& name, int routeId)
{
    const std::string wanted = name.toStdString();
    // Keyed by id, so the scan below runs in ascending id order, and a repeated id keeps its last
    // listed name.
    std::map<int, std::string> byId;
    for (const CResourceBean& route : routes)
        byId[route.m_nId] = route.m_strName;
    for (const auto& entry : byId) {
        if (entry.second == wanted)
            return entry.first != routeId;  // the lowest id carrying the name
    }
    return false;
}
