#pragma once

#include "gui/discovery/on_line_dev_info.h"

#include <QList>

#include <string>

// What the discovery panel lists, apart from its widgets: the shown rows and the distinct devices that
// answered since the last tick or refresh, reconciled at every tick. After a refresh each new answer
// is shown at once (live-add); from the first tick on, the rows change only at ticks: a device that
// did not answer during the interval goes, a new one is appended, the others keep their place and
// their check. Two answers are the same device only when every text and the port are equal.
class DevSearchLists
{
public:
    static constexpr int kEncodeMode = 0;  // cameras, recorders, encoders
    static constexpr int kDecodeMode = 80;

    // The device class the discovery reports for decoders.
    static const char* const kDecoderClass;

    static bool IsMode(int mode) { return mode == kEncodeMode || mode == kDecodeMode; }
    // Mode 80 lists only decoders, mode 0 everything else; another mode lists nothing.
    static bool Accepts(int mode, const std::string& deviceClass);
    // The position of an equal device in the list, -1 when there is none.
    static int IndexOf(const QList<OnLineDevInfo>& list, const CDiscoveryBean& device);

    // Empties both lists and shows every new answer at once until the next tick.
    void Refresh();
    // One answer (already accepted by the mode): remembered once per interval and, while live-add is
    // on, shown at once when no row shows it yet. True when a row was appended.
    bool Intake(const CDiscoveryBean& device);
    // The interval ended: live-add goes off, rows that did not answer go, new answers are appended in
    // the order they came, and the answers are forgotten for the next interval.
    void Tick();

    bool IsLiveAdd() const { return m_bLiveAdd; }
    QList<OnLineDevInfo>& Shown() { return m_oShown; }
    const QList<OnLineDevInfo>& Shown() const { return m_oShown; }
    const QList<OnLineDevInfo>& Found() const { return m_oFound; }

    // Unchecks every row showing one of these devices, wherever it stands now.
    void Uncheck(const QList<CDiscoveryBean>& devices);
    // The check column's header. visible[i] tells whether row i shows (missing entries count as
    // shown): when every visible row is checked all checks go, otherwise exactly the visible rows
    // are checked. Rows the filter hides always end unchecked.
    static void ToggleCheckAll(QList<OnLineDevInfo>& rows, const QList<bool>& visible);

private:
    QList<OnLineDevInfo> m_oShown;
    QList<OnLineDevInfo> m_oFound;
    bool m_bLiveAdd = false;
};
