#pragma once

#include "records/api_data_alarm.h"

#include <QList>
#include <QPair>
#include <QString>

#include <string>

class CDeviceBean;

// The alarm linkage's rules without widgets: which alarm types a source offers, when a source can be
// edited, which devices the choosers offer, how a table row turns into a linked action and back, and
// how chosen ids merge.
class LinkageValues
{
public:
    // The editor's "no alarm type chosen".
    static constexpr int kNoType = 0x80005;
    // Device states in which a device counts as reachable.
    static constexpr int kStateOnline = 0;
    static constexpr int kStateReachable = 2014;

    // Where an entry of the alarm-type menu goes.
    enum Submenu { kNoSubmenu = 0, kOnlineOffline = 1, kEvent = 2 };
    struct MenuEntry {
        int code;
        int submenu;
    };
    // The alarm types one source offers and the one chosen first. A device of a type the editor does
    // not serve gets no menu (supported false).
    struct TypeMenu {
        bool supported = false;
        QList<MenuEntry> entries;
        int defaultCode = kNoType;
    };
    // The menu of a camera whose device has this type code: a camera of type 33 or 49 offers neither
    // "Device Online" nor the audio types and starts on "Device Offline".
    static TypeMenu CameraMenu(int deviceType);
    // The menu of a device: types 0, 16, 32 and 48; a type-48 device offers the alarm-input types only
    // when it lists at least one input (inputCount, 0 when the list could not be read).
    static TypeMenu DeviceMenu(int deviceType, int inputCount);
    // The device types the device editor serves: 0, 16, 32, 48.
    static bool IsDeviceMenuKind(int deviceType);
    // Alarm types whose parameters are configured on the device ("Alarm Parameters" tab).
    static bool HasAlarmParameters(int alarmType);

    // States 0 and 2014.
    static bool IsReachable(int state);
    // Whether a device is offered by the source chooser or the copy dialog: reachable, not of type 99
    // or 113, and not in `excluded`.
    static bool IsOffered(const CDeviceBean& device, const QList<int>& excluded);
    // Whether the alarm configuration page lists a camera of this device at all (not type 99 or 113).
    static bool IsListedCameraKind(int deviceType);

    // The device ids of chosen camera ids and then of chosen device ids (the low 32 bits), each once,
    // in the order first seen.
    static QList<int> MergeIds(const QList<unsigned long long>& first, const QList<unsigned long long>& second);

    // The choices of the live-view box: text and seconds, " " (-1) first.
    static QList<QPair<QString, int>> DurationChoices();
    // The text of a duration no choice holds.
    static QString DurationText(int seconds);
    // "%1[%2]": the number, then the name in square brackets.
    static QString FormatNumberName(const QString& number, const QString& name);
    // Splits "number[name]" at its first "[": the name ends at the last "]". False when the text holds
    // no "[".
    static bool ParseNumberName(const QString& text, QString& number, QString& name);

    // One row of the linked-action table as the operator left it.
    struct Row {
        int cameraId = -1;
        bool record = false;
        int duration = -1;  // the chosen item's seconds; 0 when no item is current
        bool hasPresetBox = true;
        int presetNumber = -1;
        std::string presetName;
        int outputNumber = -1;
        std::string outputName;
    };
    // The action record of a row (camera id included).
    static CAlarmLinkActBean RecordOf(const Row& row);
    // Whether a row triggers anything: its record differs from the default one.
    static bool HasAction(const Row& row);
    // The rows as a configuration: each row with an action under its camera id (the first row of an
    // id wins); with report, the first row without an action stops it (false, its index in
    // failedRow). Without report such rows are left out.
    static bool Collect(int mail, const QList<Row>& rows, bool report, CAlarmLinkActCfg& out, int& failedRow);
};
