// The pane's pointer: PTZ by mouse over a PTZ camera of the stand-in (zones, patrol, right 101,
// smart PTZ), entering and leaving, pane drags and drops of cameras, groups, files and panes, and
// the one-second rule after a resize.
#include "gui/pane/video_play_pointer_env.h"

#include "gui/common/pop_info.h"
#include "gui/pane/video_play_ctrl.h"
#include "gui/pane/video_play_geometry.h"
#include "gui/pane/video_play_status.h"

#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <utility>

namespace {

using Strings = std::vector<std::string>;

// Fixture on top of PanePointerTest. Its tests send synthetic pointer and drag events straight to
// a pane or its frame widget, then check the journal through PtzCommands, the cursor and the
// pane's signals. The inherited helpers used here are AddDevices, MakePane, PlayLive, Move, Press
// and Release.
class PaneMouseTest : public PanePointerTest
{
protected:
    // A live pane on screen 2 playing the PTZ camera.
    VideoPlay* PtzPane()
    {
        AddDevices();
        VideoPlay* pane = MakePane();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void and this helper returns the pane; a failed check still hands back the
        // pane.
        EXPECT_TRUE(PlayLive(pane, m_ullPtz));
        EXPECT_NE(pane->GetPtzCap(), 0);
        // Clearing the journal after playback has started drops whatever starting the camera
        // logged, so PtzCommands in the tests holds only codes caused by the pointer.
        VSIM_ClearJournal();
        return pane;
    }

    // True only for a bitmap cursor with hotspot (16,16) whose pixels equal ZoneCursorImage for
    // that zone. The images are compared through QImage, so the check works on pixels rather than
    // on cursor identity.
    static bool ShowsZoneCursor(const QWidget* pane, int zone)
    {
        const QCursor cursor = pane->cursor();
        const QPixmap image(VideoPlay::ZoneCursorImage(zone));
        return cursor.shape() == Qt::BitmapCursor && cursor.hotSpot() == QPoint(16, 16) &&
               cursor.pixmap().toImage() == image.toImage();
    }

    // The screen and index travel as dynamic QObject properties with no MIME format set. The
    // pane-drag test below checks that the pane's own drag puts the same three properties on its
    // QMimeData.
    static std::unique_ptr<QMimeData> PanePayload(int screen, int index)
    {
        auto data = std::make_unique<QMimeData>();
        data->setProperty("type", 1001);
        data->setProperty("screenId", screen);
        data->setProperty("id", index);
        return data;
    }
    // Tree-node payload. In the tests below, kind 0 goes with a camera id and kind 1 with a group
    // id. nCount reaches play_group together with the group id when a group is dropped.
    static std::unique_ptr<QMimeData> NodePayload(int kind, const QVariant& id, int count = 0)
    {
        auto data = std::make_unique<QMimeData>();
        data->setProperty("type", 1002);
        data->setProperty("lNodeType", kind);
        data->setProperty("id", id);
        data->setProperty("nCount", count);
        return data;
    }
    // Plain paths become file URLs. A string containing "://" is parsed as a URL as it stands, so
    // the web-address case stays a non-local URL and the pane refuses it.
    static std::unique_ptr<QMimeData> FilePayload(const QStringList& paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls.append(path.contains(QLatin1String("://")) ? QUrl(path) : QUrl::fromLocalFile(path));
        }
        data->setUrls(urls);
        return data;
    }

    // A synthetic drag entering the pane: whether it was taken, and the action it was given.
    static std::pair<bool, Qt::DropAction> Enter(VideoPlay* pane, const QMimeData* data)
    {
        // Both copy and move are offered at (100,100). The enter test expects the pane to settle
        // on MoveAction whether or not it takes the payload.
        QDragEnterEvent event(QPoint(100, 100), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane, &event);
        return {event.isAccepted(), event.dropAction()};
    }
    // Enter, then drop when taken; whether the drop was taken.
    static bool Drop(VideoPlay* pane, const QMimeData* data)
    {
        // As with a real drag, no QDropEvent is sent unless the enter was accepted, so a refused
        // payload returns false.
        if (!Enter(pane, data).first) {
            return false;
        }
        QDropEvent event(QPointF(100, 100), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane, &event);
        return event.isAccepted();
    }
};

// The zone comes from the quarter lines. For example (310,40) has x beyond 300 and y under 75, so
// it is right-up. A point lying exactly on a line, such as (100,40) or (50,75), counts as no zone,
// just like the centre.
TEST_F(PaneMouseTest, ZonesAtBordersAndCentre)
{
    VideoPlay* pane = PtzPane();
    QWidget* frame = pane->GetFrameWidget();
    // The pane's quarter lines: x 100 and 300, y 75 and 225.
    const struct {
        QPoint p;
        int zone;
        const char* press;
    } cases[] = {
        {{50, 40}, VideoPlay::kZoneLeftUp, "0x0702"},      {{200, 40}, VideoPlay::kZoneUp, "0x0402"},
        {{310, 40}, VideoPlay::kZoneRightUp, "0x0802"},    {{350, 150}, VideoPlay::kZoneRight, "0x0502"},
        {{350, 240}, VideoPlay::kZoneRightDown, "0x0804"}, {{200, 240}, VideoPlay::kZoneDown, "0x0404"},
        {{50, 240}, VideoPlay::kZoneLeftDown, "0x0704"},   {{50, 150}, VideoPlay::kZoneLeft, "0x0504"},
        {{200, 150}, VideoPlay::kZoneNone, "0x0901"},      {{100, 40}, VideoPlay::kZoneNone, "0x0901"},
        {{300, 150}, VideoPlay::kZoneNone, "0x0901"},      {{50, 75}, VideoPlay::kZoneNone, "0x0901"},
        {{200, 225}, VideoPlay::kZoneNone, "0x0901"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x() << "," << c.p.y());
        // Resetting to the arrow means a zone cursor left by the previous case cannot carry over
        // into this case's arrow check.
        pane->setCursor(Qt::ArrowCursor);
        Move(frame, c.p);
        if (c.zone == VideoPlay::kZoneNone) {
            EXPECT_EQ(pane->cursor().shape(), Qt::ArrowCursor);
        } else {
            EXPECT_TRUE(ShowsZoneCursor(pane, c.zone));
        }

        VSIM_ClearJournal();
        // A press logs exactly one code: the zone's own code, or 0x0901 outside the zones, where
        // it also shows the closed hand. The release then appends 0x0901 in every case.
        Press(frame, c.p);
        EXPECT_EQ(PtzCommands(), Strings{c.press});
        if (c.zone == VideoPlay::kZoneNone) {
            EXPECT_EQ(pane->cursor().shape(), Qt::ClosedHandCursor);
        }
        Release(frame, c.p);
        EXPECT_EQ(PtzCommands(), (Strings{c.press, "0x0901"}));
    }
    // The right button turns nothing, but its release stops.
    VSIM_ClearJournal();
    Press(frame, {50, 40}, Qt::RightButton);
    Release(frame, {50, 40}, Qt::RightButton);
    EXPECT_EQ(PtzCommands(), Strings{"0x0901"});
    // The wheel does nothing over a pane outside the drawing modes.
    QWheelEvent wheel(QPointF(50, 40), QPointF(frame->mapToGlobal(QPoint(50, 40))), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // An angle delta of 120 is one wheel notch. Afterwards the journal still holds only the code
    // from the right-button release.
    QApplication::sendEvent(frame, &wheel);
    EXPECT_EQ(PtzCommands(), Strings{"0x0901"});
}

// PtzGotoCruise starts a patrol, and ptzOpenedSlot is what puts the pane into smart PTZ here.
// While the patrol runs, none of the pointer and drag steps may log a code or leave the closed
// hand behind.
TEST_F(PaneMouseTest, ARunningPatrolIsNeverStoppedButADirectionStillGoes)
{
    VideoPlay* pane = PtzPane();
    QWidget* frame = pane->GetFrameWidget();
    const int device = DeviceOf(m_ullPtz);
    ASSERT_EQ(Service()->PtzGotoCruise(device, 1, 1), 0);
    pane->ptzOpenedSlot();
    ASSERT_TRUE(pane->IsSmartPtz());
    VSIM_ClearJournal();

    // The steps run in order on one pane, so each sees the state left by the earlier ones; for
    // example, the release comes after a press and a held-button move out of the frame.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"press in the centre",
         [&] {
             Press(frame, {200, 150});
         }},
        {"move out with the button held",
         [&] {
             Move(frame, {-20, 150}, Qt::LeftButton);
         }},
        {"release",
         [&] {
             Release(frame, {200, 150});
         }},
        {"drag leaves",
         [&] {
             QDragLeaveEvent leave;
             QApplication::sendEvent(pane, &leave);
         }},
        {"dropped on itself", [&] { EXPECT_TRUE(Drop(pane, PanePayload(2, 3).get())); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.first);
        step.second();
        // The journal stays empty after every step. This includes the release, which in the zone
        // test always logs 0x0901.
        EXPECT_EQ(PtzCommands(), Strings{});
        EXPECT_NE(pane->cursor().shape(), Qt::ClosedHandCursor);
    }
    // A press in the left-up zone still sends that zone's code while the patrol is running.
    Press(frame, {50, 40});
    EXPECT_EQ(PtzCommands(), Strings{"0x0702"});
}

// With smart PTZ on and the left button held, leaving the frame logs one 0x0901 per excursion, not
// one per move.
TEST_F(PaneMouseTest, SmartPtzStopsOncePerExcursion)
{
    VideoPlay* pane = PtzPane();
    QWidget* frame = pane->GetFrameWidget();
    pane->ptzOpenedSlot();
    ASSERT_TRUE(pane->IsSmartPtz());
    Press(frame, {200, 150});
    VSIM_ClearJournal();

    // Three moves outside at x -5, -30 and -60 make a single excursion, so they give one code.
    for (int x : {-5, -30, -60}) {
        Move(frame, {x, 150}, Qt::LeftButton);
    }
    EXPECT_EQ(PtzCommands(), Strings{"0x0901"});
    // Back inside and out again: the next excursion stops once more.
    Move(frame, {200, 150}, Qt::LeftButton);
    Move(frame, {200, 400}, Qt::LeftButton);
    Move(frame, {200, 500}, Qt::LeftButton);
    EXPECT_EQ(PtzCommands(), (Strings{"0x0901", "0x0901"}));
    // So does one after the next press.
    Press(frame, {200, 150});
    Move(frame, {500, 150}, Qt::LeftButton);
    // The centre press logs its own 0x0901, as in the zone test, and the move to x 500 logs
    // another one, so the list grows from two entries to four.
    EXPECT_EQ(PtzCommands(), (Strings{"0x0901", "0x0901", "0x0901", "0x0901"}));
    // Without the left button, or without smart PTZ, a move outside sends nothing.
    VSIM_ClearJournal();
    Move(frame, {200, 150});
    Move(frame, {-40, 150});
    // After onSmartPtzOff, even a held-button excursion sends nothing.
    pane->onSmartPtzOff();
    Move(frame, {200, 150}, Qt::LeftButton);
    Move(frame, {-40, 150}, Qt::LeftButton);
    EXPECT_EQ(PtzCommands(), Strings{});
}

TEST_F(PaneMouseTest, NoDirectionWithoutRight101ButTheStopOnRelease)
{
    AddDevices();
    // The PTZ camera in a second group too. Live video of the camera, and right 101 on its key in
    // that other group only: the facade's PTZ check passes (it asks every group's key of the
    // device), the pane's check on the camera it plays does not.
    CGroupBean second;
    second.m_strName = "Second";
    ASSERT_EQ(Service()->GroupAddElement(second), 0);
    CDeviceBean device;
    ASSERT_EQ(Service()->DevGetElement(DeviceOf(m_ullPtz), device), 0);
    CCameraInfo entry;
    entry.m_strCode = device.m_strDevCode;
    entry.m_strName = device.m_strName;
    std::list<CCameraInfo> entries{entry};
    ASSERT_EQ(Service()->GroupImportCamera(second.m_nGroupId, entries), 0);
    CUserBean user;
    user.m_strName = "watcher";
    user.m_nLevel = 2;
    // Right 100 covers m_ullPtz itself. Right 101 covers only the id that MakeCameraId builds from
    // the second group and the device.
    CUserPermissionParam live(100);
    live.m_oResourceList.push_back(m_ullPtz);
    CUserPermissionParam ptz(101);
    ptz.m_oResourceList.push_back(CCommonUtil::MakeCameraId(second.m_nGroupId, DeviceOf(m_ullPtz)));
    user.m_oPermissionMap[100] = live;
    user.m_oPermissionMap[101] = ptz;
    ASSERT_EQ(CCommonUtil::Encrypt("Watch-2026", user.m_strPassword), 0);
    ASSERT_EQ(Service()->UserAddElement(user), 0);
    ASSERT_EQ(LoginAs("watcher", "Watch-2026"), 0);
    // This check through the service passes for m_ullPtz, which shows the setup is in place; the
    // pane's own check below still fails.
    ASSERT_EQ(Service()->SessionQueryUserPermission(101, m_ullPtz), 0);

    VideoPlay* pane = MakePane();
    ASSERT_TRUE(PlayLive(pane, m_ullPtz));
    QWidget* frame = pane->GetFrameWidget();
    // The zone cursor appears without right 101; only the commands are held back.
    Move(frame, {50, 40});
    EXPECT_TRUE(ShowsZoneCursor(pane, VideoPlay::kZoneLeftUp));
    VSIM_ClearJournal();
    Press(frame, {50, 40});
    // Neither the zone press nor the centre press logs anything, yet the release still logs
    // 0x0901.
    Press(frame, {200, 150});
    EXPECT_EQ(PtzCommands(), Strings{});
    Release(frame, {200, 150});
    EXPECT_EQ(PtzCommands(), Strings{"0x0901"});
}

TEST_F(PaneMouseTest, EnteringShowsTheBarAndStartsOneWorkerLeavingStopsIt)
{
    AddDevices();
    // On an idle pane, entering neither shows the bar nor starts a worker.
    VideoPlay* idle = MakePane(true, 1);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(idle->GetFrameWidget(), &enter);
    EXPECT_TRUE(idle->GetCtrl()->isHidden());
    EXPECT_FALSE(idle->HasRunningWorker());

    VideoPlay* pane = MakePane();
    ASSERT_TRUE(PlayLive(pane, m_ullGate));
    QApplication::sendEvent(pane->GetFrameWidget(), &enter);
    // Enter is sent twice; WorkerCount of 1 shows that the second enter starts no extra worker.
    QApplication::sendEvent(pane->GetFrameWidget(), &enter);
    EXPECT_TRUE(pane->GetCtrl()->isVisible());
    QWidget* close = pane->GetStatusOverlay()->GetCloseButton();
    // The close button lives on the status overlay, which applies show requests only when its
    // timer runs, so the test waits for it.
    EXPECT_TRUE(WaitUntil([close] { return close->isVisible(); }));
    EXPECT_TRUE(pane->HasRunningWorker());
    EXPECT_EQ(pane->WorkerCount(), 1);

    // Leaving onto the pane's edge keeps the bar; beyond it the bar goes.
    const QPoint origin = pane->mapToGlobal(QPoint(0, 0));
    const struct {
        QPoint cursor;
        bool barKept;
    } leaves[] = {{origin + QPoint(kPaneWidth, 10), true}, {origin + QPoint(kPaneWidth + 1, 10), false}};
    for (const auto& c : leaves) {
        // Each case enters again and shows the bar again, so both leaves start from the same
        // state.
        QApplication::sendEvent(pane->GetFrameWidget(), &enter);
        pane->GetCtrl()->show();
        QCursor::setPos(c.cursor);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(pane, &leave);
        EXPECT_EQ(pane->GetCtrl()->isVisible(), c.barKept);
        // In both cases the close button goes and the worker stops; only the bar depends on where
        // the cursor is.
        EXPECT_TRUE(WaitUntil([close] { return !close->isVisible(); }));
        EXPECT_FALSE(pane->HasRunningWorker());
    }
}

TEST_F(PaneMouseTest, DragEnterTakesPanesOfItsScreenTreeNodesAndOneVideoFile)
{
    // Payload (2,3) is "the pane itself", so this live pane is index 3 on screen 2. The playback
    // pane refuses every case.
    VideoPlay* live = MakePane(true, 3, 2);
    VideoPlay* playback = MakePane(false, 3, -1);
    // The camera id is a qulonglong variant. The cases with a text id and a double id show that
    // kind 0 alone is not enough: the id's variant type must match.
    const QVariant camera = QVariant::fromValue<qulonglong>(0x100000002ULL);
    const struct {
        const char* name;
        std::function<std::unique_ptr<QMimeData>()> payload;
        bool taken;
    } cases[] = {
        {"pane of this screen", [] { return PanePayload(2, 5); }, true},
        {"the pane itself", [] { return PanePayload(2, 3); }, true},
        {"pane of another screen", [] { return PanePayload(0, 5); }, false},
        {"camera node", [&] { return NodePayload(0, camera); }, true},
        {"group node", [] { return NodePayload(1, 4, 2); }, true},
        {"node kind 2", [&] { return NodePayload(2, camera); }, false},
        {"node id as text", [] { return NodePayload(0, QStringLiteral("5")); }, false},
        {"node id as a double", [] { return NodePayload(0, 5.0); }, false},
        {"one ts file", [] { return FilePayload({"/data/a.ts"}); }, true},
        {"one MP4 file", [] { return FilePayload({"/data/a.MP4"}); }, true},
        {"one Ts file", [] { return FilePayload({"/data/a.Ts"}); }, true},
        {"two files",
         [] {
             return FilePayload({"/data/a.ts", "/data/b.ts"});
         },
         false},
        {"an avi file", [] { return FilePayload({"/data/a.avi"}); }, false},
        {"a web address", [] { return FilePayload({"https://127.0.0.1/a.ts"}); }, false},
        {"plain text",
         [] {
             auto data = std::make_unique<QMimeData>();
             data->setText(QStringLiteral("a.ts"));
             return data;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = c.payload();
        const auto taken = Enter(live, data.get());
        EXPECT_EQ(taken.first, c.taken);
        // The action is MoveAction even when the payload is refused.
        EXPECT_EQ(taken.second, Qt::MoveAction);
        EXPECT_FALSE(Enter(playback, data.get()).first);
    }
}

TEST_F(PaneMouseTest, DropsPlayCamerasGroupsAndFilesAndSwapPanes)
{
    AddDevices();
    VideoPlay* pane = MakePane(true, 3, 2);
    RegisterPopInfo(pane);
    QSignalSpy swaps(pane, &VideoPlay::swap_wnd);
    QSignalSpy groups(pane, &VideoPlay::play_group);
    QSignalSpy closeAll(pane, &VideoPlay::close_all);

    // Panes: another one swaps, the pane itself does not.
    EXPECT_TRUE(Drop(pane, PanePayload(2, 7).get()));
    // Dropping the pane on itself is accepted but emits no swap, so the count stays 1. The one
    // swap carries (dragged index 7, this pane's index 3).
    EXPECT_TRUE(Drop(pane, PanePayload(2, 3).get()));
    ASSERT_EQ(swaps.count(), 1);
    EXPECT_EQ(swaps.at(0), (QList<QVariant>{7, 3}));

    // A group goes to the page.
    EXPECT_TRUE(Drop(pane, NodePayload(1, m_nGroup, 3).get()));
    ASSERT_EQ(groups.count(), 1);
    EXPECT_EQ(groups.at(0), (QList<QVariant>{m_nGroup, 3}));

    // A camera of an unknown device leaves the pane idle without a word; a known one plays.
    const unsigned long long unknown = CCommonUtil::MakeCameraId(m_nGroup, 999);
    // The drop is accepted, but the pane stays idle with its bar hidden, and PopMessages stays
    // empty even after the known camera plays.
    EXPECT_TRUE(Drop(pane, NodePayload(0, QVariant::fromValue<qulonglong>(unknown)).get()));
    EXPECT_TRUE(pane->IsIdle());
    EXPECT_TRUE(pane->GetCtrl()->isHidden());
    EXPECT_TRUE(Drop(pane, NodePayload(0, QVariant::fromValue<qulonglong>(m_ullGate)).get()));
    EXPECT_FALSE(pane->IsIdle());
    EXPECT_TRUE(pane->GetCtrl()->isVisible());
    EXPECT_TRUE(WaitForState(pane, VideoPlay::kStateLive));
    EXPECT_EQ(pane->GetLiveCamera(), m_ullGate);
    EXPECT_TRUE(PopMessages().isEmpty());

    // A file during the page's sequence display: close all first, then the file plays.
    const QString clip = AppPath("clip.TS");
    {
        QFile file(clip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a clip");
    }
    // While the sequence runs, a file drop must emit close_all before the file starts. The
    // connected lambda checks this by reading the play status at the moment the signal fires.
    pane->SetSequenceRunning(1);
    bool playingWhenClosed = true;
    QObject::connect(pane, &VideoPlay::close_all, [&] {
        CPlayStatusBean status;
        Service()->AvPlayGetStatus(pane->GetPlayWnd(), status);
        playingWhenClosed = status.m_nPlayStatus == VideoPlay::kStateFile;
    });
    // The uppercase TS extension is accepted, as in the enter test.
    EXPECT_TRUE(Drop(pane, FilePayload({clip}).get()));
    EXPECT_EQ(closeAll.count(), 1);
    EXPECT_FALSE(playingWhenClosed);
    EXPECT_TRUE(WaitForState(pane, VideoPlay::kStateFile));
    // The file drop adds no swap to the one from the pane drop.
    EXPECT_EQ(swaps.count(), 1);
}

TEST_F(PaneMouseTest, APaneDragStartsOncePerPressAndSwapsWithThePaneItIsDroppedOn)
{
    AddDevices();
    VideoPlay* pane = MakePane(true, 3, 2);
    VideoPlay* target = MakePane(true, 5, 2);
    ASSERT_TRUE(PlayLive(pane, m_ullGate));
    QSignalSpy swaps(target, &VideoPlay::swap_wnd);
    int drags = 0;
    InterceptDrags([&](QDrag* drag) {
        ++drags;
        const QMimeData* data = drag->mimeData();
        EXPECT_EQ(data->property("type"), QVariant(1001));
        EXPECT_EQ(data->property("screenId"), QVariant(2));
        EXPECT_EQ(data->property("id"), QVariant(3));
        EXPECT_EQ(drag->pixmap().size(), QSize(24, 24));
        // DropOn performs the drop on the target while the drag is intercepted, so the target
        // emits swap_wnd with (source index 3, target index 5).
        return DropOn(target, drag, QPoint(50, 50));
    });
    QWidget* frame = pane->GetFrameWidget();
    const int distance = QApplication::startDragDistance();

    Press(frame, {100, 100});
    // One pixel short of startDragDistance starts nothing; reaching it exactly starts the drag.
    // With a distance of 10, x 109 does nothing and x 110 starts.
    Move(frame, {100 + distance - 1, 100}, Qt::LeftButton);
    EXPECT_EQ(drags, 0);
    Move(frame, {100 + distance, 100}, Qt::LeftButton);
    EXPECT_EQ(drags, 1);
    // Starting a drag disarms the pane, so further moves with the button still held start no
    // second drag.
    EXPECT_FALSE(pane->IsDragArmed());
    ASSERT_EQ(swaps.count(), 1);
    EXPECT_EQ(swaps.at(0), (QList<QVariant>{3, 5}));
    // The next drag needs a new press.
    Move(frame, {100 + 3 * distance, 100}, Qt::LeftButton);
    EXPECT_EQ(drags, 1);
    // A press at the corner never starts one.
    Press(frame, {0, 0});
    Move(frame, {3 * distance, 3 * distance}, Qt::LeftButton);
    EXPECT_EQ(drags, 1);
    Press(frame, {100, 100});
    // A vertical move of the full distance arms and starts a drag too.
    Move(frame, {100, 100 + distance}, Qt::LeftButton);
    EXPECT_EQ(drags, 2);
}

TEST_F(PaneMouseTest, MoveSignalIsHeldBackForASecondAfterEachResize)
{
    qint64 now = 50000;
    // SetMsecClock swaps in this counter as the pane's clock, so the test moves time by hand.
    VideoPlay::SetMsecClock([&now] { return now; });
    VideoPlay* pane = MakePane();
    QWidget* frame = pane->GetFrameWidget();
    QSignalSpy moves(pane, &VideoPlay::mouse_move_in_pane);
    // The pane's first layout resized the frame widget already.
    now += 1001;
    Move(frame, {10, 10});
    EXPECT_EQ(moves.count(), 1);

    // Resizes of the frame widget as its layout sends them.
    QResizeEvent resize(QSize(kPaneWidth, kPaneHeight), frame->size());
    QApplication::sendEvent(frame, &resize);
    // Each step moves once over the frame widget and once through the slot.
    const struct {
        qint64 after;
        int signalsSoFar;
    } steps[] = {{0, 1}, {500, 1}, {500, 1}, {1, 3}, {10000, 5}};
    for (const auto& s : steps) {
        now += s.after;
        Move(frame, {10, 10});
        pane->mouseMoveSlot(QPoint(10, 10));
        EXPECT_EQ(moves.count(), s.signalsSoFar) << "after " << s.after;
    }
}

}  // namespace
