// The play manager: bindings of windows and screens, contents rectangles, several threads.

#include "mc/play/mc_multiplay.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"

#include <QRect>

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Fake window handles: only their values matter to the manager.
void* Wnd(quintptr n)
{
    // The handles are 16 apart from a nonzero base, so they are distinct and grow with n. The
    // smallest-window lookup depends on that order.
    return reinterpret_cast<void*>(0x70000 + n * 16);
}

// A screen play whose start and stop do nothing, used only to be bound, looked up and replaced.
class ScreenPlay : public CMultiPlay
{
public:
    ScreenPlay(int screen, const std::vector<void*>& windows)
    {
        // Slots beyond the given windows stay null. Windows past kWindowCount are ignored.
        void* table[kWindowCount] = {};
        for (std::size_t i = 0; i < windows.size() && i < kWindowCount; ++i) {
            table[i] = windows[i];
        }
        // Records the screen and its windows in the play itself. Binding it to the manager is a
        // separate AttachMultiPlay call.
        SetPlayWnd(screen, table);
    }
    int StartPlay() override { return 0; }
    int StopPlay() override { return 0; }
};

}  // namespace

// The manager is one per process: each test unbinds what it bound.
class PlayManagerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Detaches every window and screen the test recorded. Detaching one that is already
        // unbound is expected to be harmless; an unbound screen gives nullptr.
        for (void* window : m_oWindows) {
            Manager()->DetachPlayCtrl(window);
        }
        for (int screen : m_oScreens) {
            Manager()->DetachMultiPlay(screen);
        }
    }

    static CPlayManager* Manager() { return CPlayManager::GetInstance(); }

    void Bind(void* window, CPlayCtrl* playCtrl)
    {
        m_oWindows.push_back(window);
        Manager()->AttachPlayCtrl(window, playCtrl);
    }
    // Returns whatever AttachMultiPlay returns: the play bound to that screen before, or nullptr.
    std::shared_ptr<CMultiPlay> BindScreen(int screen, std::shared_ptr<CMultiPlay> play)
    {
        m_oScreens.push_back(screen);
        return Manager()->AttachMultiPlay(screen, std::move(play));
    }

    std::vector<void*> m_oWindows;
    std::vector<int> m_oScreens;
};

TEST_F(PlayManagerTest, OneInstanceForEveryThread)
{
    // Eight threads each ask for the instance. Every one must get the same pointer as the main
    // thread.
    std::vector<CPlayManager*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = CPlayManager::GetInstance(); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (CPlayManager* instance : seen) {
        EXPECT_EQ(instance, Manager());
    }
}

TEST_F(PlayManagerTest, ContentsRectangleReachesThePaneBeforeAndAfterBinding)
{
    const QRect first(0, 0, 320, 240);
    const QRect second(10, 20, 640, 480);
    CPlayCtrl paneA(0);
    CPlayCtrl paneB(0);
    CPlayCtrl paneC(0);
    // A rectangle stored before any pane is bound is kept by the manager and handed to the pane
    // when it binds.
    Manager()->SetContentsRectMap(Wnd(1), first);
    Bind(Wnd(1), &paneA);
    EXPECT_EQ(paneA.GetContentsRect(), first);
    // A change after binding reaches the bound pane at once.
    Manager()->SetContentsRectMap(Wnd(1), second);
    EXPECT_EQ(paneA.GetContentsRect(), second);

    // A second binding replaces the first, which is left as it is.
    Bind(Wnd(1), &paneB);
    EXPECT_EQ(Manager()->GetPlayCtrl(Wnd(1)), &paneB);
    EXPECT_EQ(paneB.GetContentsRect(), second);
    EXPECT_EQ(paneA.GetContentsRect(), second);

    // Unbinding forgets the rectangle too.
    Manager()->DetachPlayCtrl(Wnd(1));
    EXPECT_EQ(Manager()->GetPlayCtrl(Wnd(1)), nullptr);
    Bind(Wnd(1), &paneC);
    // After the detach the stored rectangle is gone, so the next pane bound to that window gets a
    // null QRect.
    EXPECT_TRUE(paneC.GetContentsRect().isNull());
}

TEST_F(PlayManagerTest, StreamLookupFindsThePaneOfTheSmallestWindow)
{
    // Panes are bound out of window order. The long long overload looks up by stream handle, while
    // the pointer overload looks up by window.
    CPlayCtrl panes[3] = {CPlayCtrl(0), CPlayCtrl(0), CPlayCtrl(0)};
    Bind(Wnd(3), &panes[0]);
    Bind(Wnd(1), &panes[1]);
    Bind(Wnd(2), &panes[2]);
    // Idle panes all carry -1: asking for -1 gives the first idle pane by window handle.
    EXPECT_EQ(Manager()->GetPlayCtrl(-1LL), &panes[1]);
    // No pane carries handle 42, and Wnd(9) was never bound, so both lookups return nullptr.
    EXPECT_EQ(Manager()->GetPlayCtrl(42LL), nullptr);
    EXPECT_EQ(Manager()->GetPlayCtrl(Wnd(9)), nullptr);
}

TEST_F(PlayManagerTest, ScreensAreFoundByScreenAndByWindow)
{
    // Wnd(21) belongs to both screen 1 and screen 3. The third play also claims screen 3 but stays
    // unbound until the end.
    const auto low = std::make_shared<ScreenPlay>(1, std::vector<void*>{Wnd(20), Wnd(21)});
    const auto high = std::make_shared<ScreenPlay>(3, std::vector<void*>{Wnd(21), Wnd(22)});
    const auto other = std::make_shared<ScreenPlay>(3, std::vector<void*>{Wnd(23)});
    int screen = 77;
    // With nothing bound, the lookup returns 8 and leaves the out value at 77.
    EXPECT_EQ(Manager()->GetMultiplayScreenId(Wnd(21), &screen), 8);
    EXPECT_EQ(screen, 77);

    EXPECT_EQ(BindScreen(3, high), nullptr);
    EXPECT_EQ(BindScreen(1, low), nullptr);
    EXPECT_EQ(Manager()->GetMultiPlay(3), high);
    // With both screens bound, Wnd(21) resolves to screen 1. Once screen 1 is detached it resolves
    // to screen 3.
    EXPECT_EQ(Manager()->GetMultiPlay(Wnd(21)), low);
    EXPECT_EQ(Manager()->GetMultiplayScreenId(Wnd(21), &screen), 0);
    EXPECT_EQ(screen, 1);
    EXPECT_EQ(Manager()->GetMultiPlay(Wnd(22)), high);
    EXPECT_EQ(Manager()->GetMultiPlay(Wnd(29)), nullptr);
    EXPECT_EQ(Manager()->GetMultiPlay(static_cast<void*>(nullptr)), nullptr);

    // Detaching a screen that was never bound returns nullptr and leaves the other bindings in
    // place.
    EXPECT_EQ(Manager()->DetachMultiPlay(5), nullptr);
    EXPECT_EQ(Manager()->GetMultiPlay(1), low);
    EXPECT_EQ(Manager()->DetachMultiPlay(1), low);
    EXPECT_EQ(Manager()->GetMultiPlay(1), nullptr);
    EXPECT_EQ(Manager()->GetMultiplayScreenId(Wnd(21), &screen), 0);
    EXPECT_EQ(screen, 3);

    // A replaced play comes back to the caller, who stops it.
    EXPECT_EQ(BindScreen(3, other), high);
    // Wnd(22) belonged only to the replaced play, so no bound screen claims it any more.
    EXPECT_EQ(Manager()->GetMultiPlay(Wnd(22)), nullptr);
    EXPECT_EQ(Manager()->GetMultiPlay(Wnd(23)), other);
}

TEST_F(PlayManagerTest, AHandedOutPlayOutlivesItsDetach)
{
    // The weak pointer watches the play's lifetime without owning it. After the block, the manager
    // holds the only owner.
    std::weak_ptr<CMultiPlay> watch;
    {
        auto play = std::make_shared<ScreenPlay>(4, std::vector<void*>{Wnd(30)});
        watch = play;
        BindScreen(4, std::move(play));
    }
    std::shared_ptr<CMultiPlay> held = Manager()->GetMultiPlay(Wnd(30));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(Manager()->DetachMultiPlay(4), held);
    // The detach returns the play the caller still holds, and the play stays alive while any
    // caller keeps a shared pointer to it.
    EXPECT_FALSE(watch.expired());
    // The play's own window table does not change when it is detached from the manager.
    EXPECT_EQ(held->CheckPlayWnd(Wnd(30)), 1);
    held.reset();
    // Releasing the last caller's pointer destroys the play, so the manager kept no other
    // reference after the detach.
    EXPECT_TRUE(watch.expired());
}

TEST_F(PlayManagerTest, GetOrCreateGivesEveryThreadTheSamePane)
{
    constexpr int kWindows = 16;
    constexpr int kThreads = 8;
    for (int w = 0; w < kWindows; ++w) {
        // The windows are recorded up front, so TearDown unbinds the panes the threads create.
        m_oWindows.push_back(Wnd(100 + static_cast<quintptr>(w)));
    }
    const QRect rect(0, 0, 100, 100);
    // The rectangle is set before any pane exists. The pane created later for Wnd(100) must pick
    // it up.
    Manager()->SetContentsRectMap(Wnd(100), rect);
    std::vector<std::vector<CPlayCtrl*>> got(kThreads, std::vector<CPlayCtrl*>(kWindows, nullptr));
    // Every thread spins until the flag is set, so their calls overlap as much as possible.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            for (int w = 0; w < kWindows; ++w) {
                got[t][w] = Manager()->GetOrCreatePlayCtrl(Wnd(100 + static_cast<quintptr>(w)));
            }
        });
    }
    go = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::set<CPlayCtrl*> distinct;
    for (int w = 0; w < kWindows; ++w) {
        CPlayCtrl* bound = Manager()->GetPlayCtrl(Wnd(100 + static_cast<quintptr>(w)));
        ASSERT_NE(bound, nullptr);
        EXPECT_EQ(bound->GetOutputKind(), 0);
        for (int t = 0; t < kThreads; ++t) {
            EXPECT_EQ(got[t][w], bound) << w;
        }
        distinct.insert(bound);
    }
    // One pane per window: 16 windows give 16 different panes, and every thread saw the same one
    // for each window.
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kWindows));
    EXPECT_EQ(Manager()->GetPlayCtrl(Wnd(100))->GetContentsRect(), rect);
}

TEST_F(PlayManagerTest, BindingsFromSeveralThreads)
{
    constexpr int kRounds = 300;
    CPlayCtrl shared(0);
    // One window is shared by the rebinding thread and the rectangle thread. Each of the other
    // three threads owns one window and one screen, so any mismatch it sees counts as wrong.
    m_oWindows.push_back(Wnd(200));
    std::vector<std::unique_ptr<CPlayCtrl>> own;
    for (int t = 0; t < 3; ++t) {
        own.push_back(std::make_unique<CPlayCtrl>(0));
        m_oWindows.push_back(Wnd(210 + static_cast<quintptr>(t)));
    }
    std::vector<std::shared_ptr<CMultiPlay>> plays;
    for (int t = 0; t < 3; ++t) {
        plays.push_back(std::make_shared<ScreenPlay>(40 + t, std::vector<void*>{Wnd(220 + static_cast<quintptr>(t))}));
        m_oScreens.push_back(40 + t);
    }
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // Rebinding the shared window while its rectangle keeps changing.
    threads.emplace_back([&] {
        for (int i = 0; i < kRounds; ++i) {
            // Rebinds the same pane 300 times while the next thread keeps changing that window's
            // rectangle.
            Manager()->AttachPlayCtrl(Wnd(200), &shared);
        }
    });
    threads.emplace_back([&] {
        for (int i = 1; i <= kRounds; ++i) {
            // Writes rectangles 1 by 1 up to 300 by 300, so the last value stored is 300 by 300.
            Manager()->SetContentsRectMap(Wnd(200), QRect(0, 0, i, i));
        }
    });
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&, t] {
            void* window = Wnd(210 + static_cast<quintptr>(t));
            void* screenWindow = Wnd(220 + static_cast<quintptr>(t));
            for (int i = 0; i < kRounds; ++i) {
                Manager()->AttachPlayCtrl(window, own[t].get());
                Manager()->AttachMultiPlay(40 + t, plays[t]);
                if (Manager()->GetPlayCtrl(window) != own[t].get() ||
                    Manager()->GetMultiPlay(screenWindow) != plays[t]) {
                    ++wrong;
                }
                // The handle lookup scans all panes while other threads attach and detach theirs.
                Manager()->GetPlayCtrl(-1LL);
                Manager()->DetachPlayCtrl(window);
                if (Manager()->DetachMultiPlay(40 + t) != plays[t]) {
                    ++wrong;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
    // Whatever the interleaving, the pane ends with the rectangle stored last.
    EXPECT_EQ(shared.GetContentsRect(), QRect(0, 0, kRounds, kRounds));
    // The rebinding thread never detaches, so the shared window stays bound to the shared pane.
    EXPECT_EQ(Manager()->GetPlayCtrl(Wnd(200)), &shared);
}
