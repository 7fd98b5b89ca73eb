/*
 * Keeps two lists of answering devices for one panel: the shown list that the table displays and
 * the found list gathered since the last tick. After Refresh, answers go straight into the shown
 * list. Once Tick has run, new answers join only the found list. Each Tick makes the shown list
 * hold exactly the found devices while keeping surviving rows, with their marks, in place. Devices
 * are compared with the record's operator==, so a repeated answer never adds a second row.
 */
#include "gui/discovery/dev_search_lists.h"

const char* const DevSearchLists::kDecoderClass = "DC";

bool DevSearchLists::Accepts(int mode, const std::string& deviceClass)
{
    // A device is a decoder only when its class is exactly "DC". Mode 80 accepts only decoders,
    // mode 0 only non-decoders, and any other mode accepts nothing.
    const bool decoder = deviceClass == kDecoderClass;
    if (mode == kDecodeMode) {
        return decoder;
    }
    return mode == kEncodeMode && !decoder;
}

int DevSearchLists::IndexOf(const QList<OnLineDevInfo>& list, const CDiscoveryBean& device)
{
    // A linear search that returns the first equal row, or -1 when none matches.
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).m_oDevice == device) {
            return i;
        }
    }
    return -1;
}

void DevSearchLists::Refresh()
{
    m_bLiveAdd = true;
    m_oShown.clear();
    m_oFound.clear();
}

bool DevSearchLists::Intake(const CDiscoveryBean& device)
{
    bool appended = false;
    // While live adding, a new device joins the shown list at once. It also joins the found list,
    // so the next Tick keeps it.
    if (m_bLiveAdd && IndexOf(m_oShown, device) < 0) {
        m_oShown.append(OnLineDevInfo(device));
        appended = true;
    }
    if (IndexOf(m_oFound, device) < 0) {
        m_oFound.append(OnLineDevInfo(device));
    }
    return appended;
}

void DevSearchLists::Tick()
{
    m_bLiveAdd = false;
    // Walks backwards, so removeAt leaves the indices still to visit unchanged.
    for (int i = m_oShown.size() - 1; i >= 0; --i) {
        if (IndexOf(m_oFound, m_oShown.at(i).m_oDevice) < 0) {
            m_oShown.removeAt(i);
        }
    }
    // Found devices not yet shown are appended at the end, after the surviving rows.
    for (const OnLineDevInfo& found : m_oFound) {
        if (IndexOf(m_oShown, found.m_oDevice) < 0) {
            m_oShown.append(OnLineDevInfo(found.m_oDevice));
        }
    }
    // The next interval collects from empty, so a device silent for a whole interval drops out at
    // the following tick.
    m_oFound.clear();
}

void DevSearchLists::Uncheck(const QList<CDiscoveryBean>& devices)
{
    for (OnLineDevInfo& row : m_oShown) {
        for (const CDiscoveryBean& device : devices) {
            if (row.m_oDevice == device) {
                row.m_bChecked = false;
                break;
            }
        }
    }
}

void DevSearchLists::ToggleCheckAll(QList<OnLineDevInfo>& rows, const QList<bool>& visible)
{
    // Rows beyond the visibility list count as visible.
    auto shows = [&visible](int row) { return row >= visible.size() || visible.at(row); };
    // Only the rows the operator sees count, so with a filter repeated presses alternate too.
    bool all = true;
    // all stays true only while every visible row is checked. For example, visible rows that are
    // checked, checked and unchecked give false, so the next loop checks all three; a second press
    // unchecks them.
    for (int row = 0; row < rows.size() && all; ++row) {
        all = !shows(row) || rows.at(row).m_bChecked;
    }
    for (int row = 0; row < rows.size(); ++row) {
        // Rows hidden by the filter always end up unchecked.
        rows[row].m_bChecked = shows(row) && !all;
    }
}
