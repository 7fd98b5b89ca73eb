/*
 * LiveTest extends FacadeTest: SetUp registers 64 pane windows on each of six screens, and
 * TearDown stops every screen, detaches every control and resets saved screen state, so each test
 * starts with idle screens. Wnd gives every screen and pane a distinct address, which Play and
 * PaneOf hand to the service and the play manager. Stats and LiveOpen read VSIM's open counters,
 * so tests can check which streams are still open after a play or a stop.
 */
#pragma once

// The started facade with the six screens' panes registered: helpers to play cameras into panes
// and read what the stand-in has open.

#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "test_facade_env.h"

#include <array>

class LiveTest : public FacadeTest
{
protected:
    static constexpr int kScreens = 6;
    static constexpr int kPanes = 64;

    // If the base setup failed fatally, registration is skipped, because the service it would call
    // may not be usable.
    void SetUp() override
    {
        FacadeTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        for (int screen = 0; screen < kScreens; ++screen) {
            RegisterScreen(screen);
        }
    }

    // Screens are stopped before their controls are detached. Each screen's saved state is then
    // set back to layout 2 and view -1, which is the starting layout that the layout change test
    // plays into.
    void TearDown() override
    {
        LogInAdministrator();
        for (int screen = 0; screen < kScreens; ++screen) {
            Service()->AvStopPlay(screen);
        }
        for (int screen = 0; screen < kScreens; ++screen) {
            for (int pane = 0; pane < kPanes; ++pane) {
                CPlayManager::GetInstance()->DetachPlayCtrl(Wnd(screen, pane));
            }
        }
        CPlayManager::GetInstance()->DetachPlayCtrl(kLoneWindow);
        for (int screen = 0; screen < kScreens; ++screen) {
            Service()->SetLastScreenState(screen, 2, -1);
        }
        FacadeTest::TearDown();
    }

    // Pane handles: plain addresses, distinct per screen and pane.
    static void* Wnd(int screen, int pane)
    {
        // The screen goes in the high part and the pane in the low part. For example, screen 0
        // pane 0 is 0x1000100 and screen 2 pane 5 is 0x3000600. No value for a non-negative screen
        // can equal kLoneWindow.
        return reinterpret_cast<void*>(static_cast<quintptr>(0x1000000 * (screen + 1) + 0x100 * (pane + 1)));
    }
    // A window the program registered on no screen.
    static inline void* const kLoneWindow = reinterpret_cast<void*>(static_cast<quintptr>(0x7700));

    void RegisterScreen(int screen)
    {
        std::array<void*, kPanes> row{};
        for (int pane = 0; pane < kPanes; ++pane) {
            row[static_cast<size_t>(pane)] = Wnd(screen, pane);
        }
        Service()->AvSetScreenWnd(screen, row.data());
    }

    // A request of 255 is the default and leaves the stream choice to the facade, as the stream
    // test's cases show.
    int Play(int dev, void* window, int stream = 255) { return Service()->AvRealPlay(CamKey(dev), window, stream); }
    static CPlayCtrl* PaneOf(void* window) { return CPlayManager::GetInstance()->GetPlayCtrl(window); }

    static VSIM_Stats Stats()
    {
        VSIM_Stats stats{};
        VSIM_GetStats(&stats);
        return stats;
    }
    static int LiveOpen() { return Stats().nLiveOpen; }
};
