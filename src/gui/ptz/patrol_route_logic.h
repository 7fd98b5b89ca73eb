#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <list>

class CResourceBean;
class CTrackBean;

// The patrol route editor's rules without widgets: route numbers, step limits, and how route steps
// become rows and rows become steps. Normal mode shows routes 1 to 15 (device ids 2 to 16), compact
// mode 1 to 4 (device ids 0 to 3).
class PatrolRouteLogic
{
public:
    enum Result {
        kOk = 0,
        kEmptyPreset = 1,  // a row without a preset
    };

    static constexpr int kStopCommand = 0x0901;
    static constexpr int kActionCount = 10;  // movement actions; index 10 is "Goto Preset"
    static constexpr int kGotoPreset = 10;

    // The route to edit when the editor opens without a route text.
    struct NewRoute {
        int number = -1;
        QString name;
        int loadId = -1;  // the existing route to load, -1 for a new, empty one
    };

    // One table row as loaded from a route.
    struct Row {
        int action = kGotoPreset;
        int speed = -1;  // selection index: speed - 1
        bool keepRotating = false;
        QString duration;
        int preset = -1;  // the preset number of a Goto Preset row, -1 for none
        QString pause;
    };

    // ids ascending, as the service lists them.
    static NewRoute ChooseNewRoute(const std::list<CResourceBean>& routes, bool compact);
    // The device id of a shown route number.
    static int RouteId(int number, bool compact) { return compact ? number - 1 : number + 1; }
    // Rows and steps a route holds.
    static int StepLimit(bool compact) { return compact ? 8 : 32; }

    // The command code of a movement action index, -1 for Goto Preset or out of range.
    static int ActionCode(int action);
    // The action index of a movement command code, -1 when it is none.
    static int ActionIndex(int code);

    // A movement step gives a row when the stop step after it comes (with the stop's duration as
    // its pause); a stop step that follows no movement step has nothing to attach to and is skipped.
    static QList<Row> StepsToRows(const std::list<CTrackBean>& steps);

    // One preset step per row, (preset, pause, 0, 0), at most `limit`; the preset number is the
    // integer before the first "[" of the preset text. kEmptyPreset for a row without a preset text.
    static int RowsToSteps(const QList<QPair<QString, QString>>& presetAndPause, int limit,
                           std::list<CTrackBean>& steps);

    // True when another route (the lowest id carrying the name differs from routeId) has the name.
    static bool NameTaken(const std::list<CResourceBean>& routes, const QString& name, int routeId);
};
