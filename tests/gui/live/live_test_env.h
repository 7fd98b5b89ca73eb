#pragma once

#include "records/api_data_record.h"
#include "support/vym_gui_env.h"

#include <string>
#include <vector>

// The live tests' program: the fixture's service with the simulated recorder (two channels, two
// streams each) added to a group of its own, its cameras online.
class LiveTest : public GuiTest
{
protected:
    // The service's saved views as this test's store holds them: the view cache outlives a service
    // restart within the process, so it is filled afresh.
    void SetUp() override;

    // Logs the administrator in and adds the recorder to a new group of that name. The group's
    // cameras in the group's order, empty when they did not come online.
    std::vector<unsigned long long> AddRecorderGroup(const std::string& name);
    // A group without cameras; its id, -1 on failure.
    int AddEmptyGroup(const std::string& name);

    // A made-up table of 64 pane handles for a screen, as a page would send it; no two screens
    // share a handle.
    static std::vector<void*> FakeRow(int screen);
    // Hands the screen its made-up table.
    void UseFakeRow(int screen);

    // Names the stored custom layout id in custom slot (0 to 4) of config.ini.
    static void UseCustomSlot(int slot, int id);
    // Writes a window count into a stored custom layout straight into the store, past the
    // facade's checks, as a damaged database would hold it; 0 on success.
    static int SetStoredWindowCount(int id, int count);

    // The screen's panes as the service reports them.
    std::vector<CLiveStatus> LiveStatus(int screen) const;
    // The play state of one window (0 idle, 2 live, 6 sequence display).
    int PlayState(void* window) const;

    int m_nGroupId = -1;
};
