// Zoom modes, the drawing geometry of a pane and the digital zoom that reaches the player.

#include "records/api_data_stream.h"
#include "test_play_pane_env.h"

#include <string>

namespace {

// A value no mapping writes, so an output still equal to it afterwards shows that the call left
// the rectangle untouched, as the 4-wide and zero-sized cases expect.
constexpr tagVyRect kUnchanged{-7, -7, -7, -7};

bool Same(const tagVyRect& a, const tagVyRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Formats a rectangle as (left,top,right,bottom) so that a failed comparison prints the actual
// value.
std::string Text(const tagVyRect& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

class ZoomTest : public PaneTest
{
protected:
    // Gives every test pane 1 playing live from a logged-in camera, and keeps its stream handle so
    // that the zoom the player received can be read back through HandleInfo.
    void SetUp() override
    {
        PaneTest::SetUp();
        // After a fatal failure in the base setup no pane is fetched, so m_pPane stays null and
        // TearDown skips StopPlay.
        if (HasFatalFailure()) {
            return;
        }
        LoggedInCamera(1, kCamId);
        m_pPane = LivePane(1);
        m_llHandle = m_pPane->GetCurrentStreamHandle();
    }

    void TearDown() override
    {
        if (m_pPane != nullptr) {
            EXPECT_EQ(m_pPane->StopPlay(1), 0);
        }
        PaneTest::TearDown();
    }

    // The whole picture of a window of that size: the geometry starts again from its client area.
    void WholePicture(const QRect& contents)
    {
        m_pPane->SetContentsRect(contents);
        tagVyRect any{0, 0, 1, 1};
        // The cases that follow expect the whole picture shown after this call, so with 1 as the
        // first argument the rectangle passed does not set the zoom.
        ASSERT_EQ(m_pPane->DigitalZoom(1, &any), 0);
    }

    // Draws a rectangle and zooms to it; the zoom the player got, in 1/10000 of the window.
    tagVODRELRect ZoomTo(const tagVyRect& drawn)
    {
        tagVyRect mapped{};
        // The rectangle is drawn first and then zoomed to with 0, the same two steps the
        // refused-zoom check takes; the mapped output is not used.
        EXPECT_EQ(m_pPane->SetDrawWndSize(drawn, mapped), 0);
        EXPECT_EQ(m_pPane->DigitalZoom(0, &drawn), 0);
        return HandleInfo(m_llHandle).stZoom;
    }

    // The shown zoom rectangle, seen through a drawing of the whole window.
    tagVyRect Shown(int width, int height)
    {
        // Drawing the whole window maps to the part shown, kept one pixel off the window's edges,
        // so with no zoom an 800x600 window gives (1,1,799,599) rather than (0,0,800,600).
        tagVyRect out = kUnchanged;
        EXPECT_EQ(m_pPane->SetDrawWndSize(tagVyRect{0, 0, width, height}, out), 0);
        return out;
    }

    CPlayCtrl* m_pPane = nullptr;
    long long m_llHandle = -1;
};

TEST_F(ZoomTest, ClientRectIsTheOwnWindowsContentsWithExclusiveEdges)
{
    // Contents at (10,20) of size 800x600 give (10,20,810,620): right is left plus width and
    // bottom is top plus height, one past the last pixel.
    m_pPane->SetContentsRect(QRect(10, 20, 800, 600));
    tagVyRect rect = kUnchanged;
    EXPECT_EQ(m_pPane->NativeGetClientRect(Window(1), &rect), 1);
    EXPECT_TRUE(Same(rect, tagVyRect{10, 20, 810, 620})) << Text(rect);
    rect = kUnchanged;
    // Any window but the pane's own, or a null window, yields 0 and zeroes the output instead of
    // leaving it as it was.
    EXPECT_EQ(m_pPane->NativeGetClientRect(Window(2), &rect), 0);
    EXPECT_TRUE(Same(rect, tagVyRect{})) << Text(rect);
    rect = kUnchanged;
    EXPECT_EQ(m_pPane->NativeGetClientRect(nullptr, &rect), 0);
    EXPECT_TRUE(Same(rect, tagVyRect{})) << Text(rect);
    // A null output pointer is refused with 0 as well.
    EXPECT_EQ(m_pPane->NativeGetClientRect(Window(1), nullptr), 0);
}

TEST_F(ZoomTest, DrawnRectanglesMapIntoThePartShown)
{
    struct Case {
        const char* name;
        QRect contents;
        tagVyRect firstZoom;  // all zero: the whole picture is shown
        bool zoomOut;
        tagVyRect drawn;
        tagVyRect expected;
    };
    // Zoomed to (200,150,600,450), the shown part is 400x300 of the 800x600 window, so drawn x 100
    // maps to 200 + 100 x 400 / 800 = 250 and drawn y 400 to 150 + 400 x 300 / 600 = 350.
    const Case cases[] = {
        {"whole picture", QRect(0, 0, 800, 600), {}, false, {100, 100, 500, 400}, {100, 100, 500, 400}},
        {"zoomed in", QRect(0, 0, 800, 600), {200, 150, 600, 450}, false, {100, 100, 500, 400}, {250, 200, 450, 350}},
        {"kept off the edges", QRect(0, 0, 800, 600), {}, false, {0, 0, 800, 600}, {1, 1, 799, 599}},
        // 4 x 400 / 640 and 4 x 300 / 480 are 2.5: rounded up to 3.
        {"rounded half away",
         QRect(0, 0, 640, 480),
         {200, 150, 600, 450},
         false,
         {4, 4, 639, 479},
         {203, 153, 599, 449}},
        {"4 wide", QRect(0, 0, 800, 600), {}, false, {100, 100, 104, 400}, kUnchanged},
        {"4 high", QRect(0, 0, 800, 600), {}, false, {100, 100, 500, 104}, kUnchanged},
        {"no window width", QRect(0, 0, 0, 600), {}, false, {100, 100, 500, 400}, kUnchanged},
        {"no window height", QRect(0, 0, 800, 0), {}, false, {100, 100, 500, 400}, kUnchanged},
        {"zoom out", QRect(0, 0, 800, 600), {200, 150, 600, 450}, true, {0, 0, 800, 600}, {1, 1, 799, 599}},
        {"zoom out 4 wide", QRect(0, 0, 800, 600), {}, true, {100, 100, 104, 400}, kUnchanged},
        {"zoom out, no window", QRect(0, 0, 0, 0), {}, true, {100, 100, 500, 400}, kUnchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the whole picture of an 800x600 window, so an earlier case's zoom
        // cannot carry over; the case's own contents rect is set only after its first zoom.
        WholePicture(QRect(0, 0, 800, 600));
        if (!Same(c.firstZoom, tagVyRect{})) {
            ZoomTo(c.firstZoom);
        }
        m_pPane->SetContentsRect(c.contents);
        tagVyRect out = kUnchanged;
        // SetZoomOutDrawWndSize does not map through the earlier zoom: in "zoom out" the whole
        // drawn window gives (1,1,799,599) although (200,150,600,450) is shown. Both calls return
        // 0 even when they leave the output at kUnchanged.
        EXPECT_EQ(c.zoomOut ? m_pPane->SetZoomOutDrawWndSize(c.drawn, out) : m_pPane->SetDrawWndSize(c.drawn, out), 0);
        EXPECT_TRUE(Same(out, c.expected)) << Text(out);
    }
}

TEST_F(ZoomTest, DigitalZoomFitsShiftsAndReachesThePlayer)
{
    struct Case {
        const char* name;
        tagVyRect drawn;
        tagVODRELRect sent;  // 1/10000 of the 800 x 600 window
    };
    // The drawn rectangle is grown to the window's 4:3 about its centre, moved back inside if it
    // crosses an edge, and converted to 1/10000 by truncation: 100 / 600 x 10000 = 1666.7 is sent
    // as 1666, and 1 / 800 x 10000 = 12.5 as 12.
    const Case cases[] = {
        // (100,100,300,400) widened to the window's 4:3: (0,100,400,400).
        {"widened", {100, 100, 300, 400}, {0, 1666, 5000, 6666}},
        // (100,200,500,260) made taller: (100,80,500,380).
        {"heightened", {100, 200, 500, 260}, {1250, 1333, 6250, 6333}},
        // Widened past the right edge, shifted back: (400,100,800,400).
        {"shifted left", {700, 100, 790, 400}, {5000, 1666, 10000, 6666}},
        // Made taller past the top, shifted down: (10,0,790,584).
        {"shifted down", {10, 250, 790, 260}, {125, 0, 9875, 9733}},
        // The whole window, kept off its edges: (1,1,799,599).
        {"clamped", {0, 0, 800, 600}, {12, 16, 9987, 9983}},
        // Same aspect as the window: sent as drawn.
        {"as drawn", {200, 150, 600, 450}, {2500, 2500, 7500, 7500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WholePicture(QRect(0, 0, 800, 600));
        const tagVODRELRect sent = ZoomTo(c.drawn);
        EXPECT_EQ(sent.nLeft, c.sent.nLeft);
        EXPECT_EQ(sent.nTop, c.sent.nTop);
        EXPECT_EQ(sent.nRight, c.sent.nRight);
        EXPECT_EQ(sent.nBottom, c.sent.nBottom);
    }
    // The accepted zoom is the part shown: a second drawing zooms further into it.
    EXPECT_TRUE(Same(Shown(800, 600), tagVyRect{200, 150, 600, 450}));

    // A refused zoom keeps the part shown.
    FailSdk("SetDigitalZoom", 1);
    tagVyRect mapped{};
    const tagVyRect drawn{100, 100, 500, 400};
    ASSERT_EQ(m_pPane->SetDrawWndSize(drawn, mapped), 0);
    // The refusal shows as a nonzero return; the next line checks that the earlier zoom is still
    // the one shown.
    EXPECT_NE(m_pPane->DigitalZoom(0, &drawn), 0);
    EXPECT_TRUE(Same(Shown(800, 600), tagVyRect{200, 150, 600, 450}));

    // No rectangle: the whole picture.
    EXPECT_EQ(m_pPane->DigitalZoom(0, nullptr), 0);
    // Only left and right are checked here: 0 and 10000 span the whole width.
    const tagVODRELRect whole = HandleInfo(m_llHandle).stZoom;
    EXPECT_EQ(whole.nLeft, 0);
    EXPECT_EQ(whole.nRight, 10000);
}

TEST_F(ZoomTest, ClientSizeChangesRescaleTheZoomShown)
{
    WholePicture(QRect(0, 0, 800, 600));
    // (3,150,603,450) made taller to 4:3: (3,75,603,525).
    ZoomTo(tagVyRect{3, 150, 603, 450});
    ASSERT_TRUE(Same(Shown(800, 600), tagVyRect{3, 75, 603, 525}));

    struct Step {
        const char* name;
        tagVyRect client;
        tagVyRect shown;  // seen in a window of the client's size, or 800 x 600 for empty clients
    };
    // A new client size rescales the shown zoom by new over old size, rounding halves away: at
    // half the width 3 becomes 1.5, shown as 2, and 603 becomes 301.5, shown as 302. A size with a
    // zero side leaves the zoom alone, and the next size is taken as the new reference without
    // rescaling, so 400x300 keeps (2,75,302,525) and the later 800x600 doubles it to
    // (4,150,604,1050).
    const Step steps[] = {
        {"same size", {0, 0, 800, 600}, {3, 75, 603, 525}},
        {"half the width: 1.5 rounds to 2", {0, 0, 400, 600}, {2, 75, 302, 525}},
        {"no width: kept", {0, 0, 0, 600}, {2, 75, 302, 525}},
        {"from no width: kept", {0, 0, 400, 600}, {2, 75, 302, 525}},
        {"no height: kept", {0, 0, 400, 0}, {2, 75, 302, 525}},
        {"back to no height: kept", {0, 0, 400, 300}, {2, 75, 302, 525}},
        {"double both", {0, 0, 800, 600}, {4, 150, 604, 1050}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(m_pPane->SetDrawClientSize(s.client), 0);
        // Seen through a drawing of the whole window; values beyond it are clamped.
        m_pPane->SetContentsRect(QRect(0, 0, 2000, 2000));
        EXPECT_TRUE(Same(Shown(2000, 2000), s.shown)) << Text(Shown(2000, 2000));
    }
}

TEST_F(ZoomTest, ModeTogglesAndTheirZoomKind)
{
    int value = 0;
    CPlayCtrl* idle = Pane(2);
    // The idle pane 2 refuses digital mode with 8, and its zoom kind starts at -1.
    EXPECT_EQ(idle->SetDigitalStatus(), 8);
    EXPECT_EQ(idle->SetOpticsStatus(), 0);  // no device: nothing changes
    EXPECT_EQ(idle->GetOpticsStatus(value), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(idle->GetAreaZoomStatus(value), 0);
    EXPECT_EQ(value, -1);

    struct Step {
        bool optics;  // else digital
        int kind, opticsFlag, digitalFlag;
    };
    // Each call toggles its own flag. The zoom kind is 0 for optics and 1 for digital, and follows
    // the mode switched on last while that mode stays on. It falls back to the other mode if that
    // one is still on, and is -1 once both are off. In step three, optics goes off while digital
    // stays on, which gives 1.
    const Step steps[] = {
        {false, 1, 0, 1}, {true, 0, 1, 1},  {true, 1, 0, 1},  {false, -1, 0, 0},
        {true, 0, 1, 0},  {false, 1, 1, 1}, {false, 0, 1, 0}, {true, -1, 0, 0},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        EXPECT_EQ(s.optics ? m_pPane->SetOpticsStatus() : m_pPane->SetDigitalStatus(), 0);
        EXPECT_EQ(m_pPane->GetAreaZoomStatus(value), 0);
        EXPECT_EQ(value, s.kind);
        EXPECT_EQ(m_pPane->GetOpticsStatus(value), 0);
        EXPECT_EQ(value, s.opticsFlag);
        EXPECT_EQ(m_pPane->GetDigitalStatus(value), 0);
        EXPECT_EQ(value, s.digitalFlag);
    }
}

TEST_F(ZoomTest, LeavingDigitalZoomShowsTheWholePictureAgain)
{
    ASSERT_EQ(m_pPane->SetDigitalStatus(), 0);
    WholePicture(QRect(0, 0, 800, 600));
    ZoomTo(tagVyRect{200, 150, 600, 450});
    // StopDigital sends the whole picture to the player and resets the shown part, but the zoom
    // kind stays 1, so digital mode is still on.
    m_pPane->StopDigital();
    tagVODRELRect zoom = HandleInfo(m_llHandle).stZoom;
    EXPECT_EQ(zoom.nLeft, 0);
    EXPECT_EQ(zoom.nRight, 10000);
    EXPECT_TRUE(Same(Shown(800, 600), tagVyRect{1, 1, 799, 599}));
    int kind = 0;
    m_pPane->GetAreaZoomStatus(kind);
    EXPECT_EQ(kind, 1);

    ZoomTo(tagVyRect{200, 150, 600, 450});
    // Digital mode was still on, so this call turns it off, and that also sends the whole picture.
    ASSERT_EQ(m_pPane->SetDigitalStatus(), 0);
    zoom = HandleInfo(m_llHandle).stZoom;
    EXPECT_EQ(zoom.nLeft, 0);
    EXPECT_EQ(zoom.nBottom, 10000);
    EXPECT_TRUE(Same(Shown(800, 600), tagVyRect{1, 1, 799, 599}));
}

TEST_F(ZoomTest, ResetsOfDigitalZoomDrawFromTheWholeWindowAgain)
{
    ASSERT_EQ(m_pPane->SetDigitalStatus(), 0);
    struct Case {
        const char* name;
        void (*reset)(CPlayCtrl*);
        bool whole;  // else the zoomed part stays shown
    };
    // Only a render scale other than the current one resets the zoom; setting the scale already in
    // force keeps (200,150,600,450), which is 2500 to 7500 in 1/10000.
    const Case cases[] = {
        {"stop digital", [](CPlayCtrl* pane) { pane->StopDigital(); }, true},
        {"another render scale", [](CPlayCtrl* pane) { EXPECT_EQ(pane->SetRenderScale(1), 0); }, true},
        {"the same render scale", [](CPlayCtrl* pane) { EXPECT_EQ(pane->SetRenderScale(0), 0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Scale 0 is set before each case, so the second case's 1 is a change and the third case's
        // 0 is not.
        ASSERT_EQ(m_pPane->SetRenderScale(0), 0);
        WholePicture(QRect(0, 0, 800, 600));
        ZoomTo(tagVyRect{200, 150, 600, 450});
        c.reset(m_pPane);
        const tagVODRELRect zoom = HandleInfo(m_llHandle).stZoom;
        EXPECT_EQ(zoom.nLeft, c.whole ? 0 : 2500);
        EXPECT_EQ(zoom.nRight, c.whole ? 10000 : 7500);
        const tagVyRect shown = Shown(800, 600);
        EXPECT_TRUE(Same(shown, c.whole ? tagVyRect{1, 1, 799, 599} : tagVyRect{200, 150, 600, 450})) << Text(shown);
    }
}

TEST_F(ZoomTest, ZoomIntoAnotherWindowAndAreaZoomOfTheCamera)
{
    EXPECT_EQ(Pane(3)->NvrDigitalZoom(Window(9), nullptr, 0), 8);
    m_pPane->SetContentsRect(QRect(0, 0, 800, 600));
    const tagVyRect part{1000, 2000, 6000, 7000};
    // The part is given in 1/10000 already and reaches the player unconverted: 1000 and 7000 come
    // back as sent.
    ASSERT_EQ(m_pPane->NvrDigitalZoom(Window(9), &part, 1), 0);
    const tagVODRELRect zoom = HandleInfo(m_llHandle).stZoom;
    EXPECT_EQ(zoom.nLeft, 1000);
    EXPECT_EQ(zoom.nBottom, 7000);

    // No camera behind the pane: nothing reaches a device.
    const CZoomAreaBean area(400, 300, 200, 100, 800, 600);
    // Counting the simulator's PTZSelZoomIn_Other calls before and after shows that the refused
    // AreaZoom sent nothing to a device.
    const long long before = VSIM_GetCallCount("PTZSelZoomIn_Other");
    EXPECT_EQ(Pane(4)->AreaZoom(0, area), 8);
    EXPECT_EQ(VSIM_GetCallCount("PTZSelZoomIn_Other"), before);

    // The PTZ camera of channel 2, shown to an administrator.
    constexpr int kPtzCamId = 11;
    AddCamera(kPtzCamId, 2);
    CUserBean admin;
    admin.m_nUserId = 1;
    admin.m_strName = "admin";
    admin.m_nLevel = 0;
    CSession::SetCurrentUser(admin);
    CPlayCtrl* ptz = Pane(5);
    // The device is logged in before StartMonitor so that pane 5, unlike pane 4, has a camera
    // behind it.
    ASSERT_EQ(CDevManager::GetDevice(kPtzCamId)->Login(), 0);
    ASSERT_EQ(ptz->StartMonitor(kGroup, kPtzCamId, Window(5), MURV_PLAY_LIVE, 0, 1), 0);
    struct Case {
        int action;
        int beginX, endX;
    };
    // 300 to 500 of 800 wide; zooming out draws from the other corner.
    const Case cases[] = {{0, 3750, 6250}, {1, 6250, 3750}, {2, 3750, 6250}};
    // Action 1 swaps begin and end on the x axis, 6250 to 3750, while actions 0 and 2 keep 3750 to
    // 6250; each result is read from the simulated NVR's channel 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        ASSERT_EQ(ptz->AreaZoom(c.action, area), 0);
        VSIM_PtzState state{};
        ASSERT_EQ(VSIM_GetPtzState("nvr", 2, &state), 1);
        EXPECT_EQ(state.stLastArea.nBeginX, c.beginX);
        EXPECT_EQ(state.stLastArea.nEndX, c.endX);
    }
    EXPECT_EQ(ptz->StopPlay(1), 0);
    int motion = 3;
    // The motion area status is stored as given and read back: 3 in, 3 out.
    EXPECT_EQ(m_pPane->SetMotionAreaStatus(motion), 0);
    EXPECT_EQ(m_pPane->GetMotionAreaStatus(), 3);
}

}  // namespace
