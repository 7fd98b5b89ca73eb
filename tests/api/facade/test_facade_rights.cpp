// The rights check of the facade's exported operations.

#include "api/api_service_rights.h"
#include "records/api_data_stream.h"
#include "test_facade_live_env.h"

#include <gtest/gtest.h>

// Logs in an operator who holds rights 102 and 501 on the first camera's key only, then checks
// that CheckCamera needs both the right and that exact key, and that CheckCameras refuses a whole
// list when any one key in it lacks the right.
TEST_F(FacadeTest, RightsAreCheckedPerCameraAndAListIsRefusedWhole)
{
    // `held` is the only key the operator is granted; `other` is a second camera's key that no
    // right names.
    const unsigned long long held = CamKey(kFacadeCam1);
    const unsigned long long other = CamKey(kFacadeCam2);
    // Each map entry pairs a right number with the keys it is granted on.
    LogInOperator({{102, {held}}, {501, {held}}});
    // Each case gives the right asked for, the key asked about and the expected code: 0 passes and
    // 2026 refuses.
    const struct {
        int right;
        unsigned long long key;
        int result;
    } cases[] = {
        {102, held, 0},
        {102, other, 2026},                   // held on another camera only
        {103, held, 2026},                    // another right
        {102, CSession::ANY_RESOURCE, 2026},  // a key is never widened to "any camera"
    };
    for (const auto& c : cases) {
        // All cases share one EXPECT, so the trace names the right and key of a failing case.
        SCOPED_TRACE(std::to_string(c.right) + " " + std::to_string(c.key));
        EXPECT_EQ(CFacadeRights::CheckCamera(c.right, c.key, "test"), c.result);
    }
    // An empty list has no key to refuse, so it passes.
    EXPECT_EQ(CFacadeRights::CheckCameras(501, {}, "test"), 0);
    EXPECT_EQ(CFacadeRights::CheckCameras(501, {held}, "test"), 0);
    // `held` alone passes, but adding the ungranted `other` turns the whole list into a 2026
    // refusal.
    EXPECT_EQ(CFacadeRights::CheckCameras(501, {held, other}, "test"), 2026);
    // CheckShared takes no key: 501, held on a camera, passes, while 800 was never granted
    // anywhere and is refused.
    EXPECT_EQ(CFacadeRights::CheckShared(501, "test"), 0);
    EXPECT_EQ(CFacadeRights::CheckShared(800, "test"), 2026);

    // Level 0 passes everything, nobody logged in nothing.
    LogInAdministrator();
    // At administrator level 0, right 103 was never granted, yet it passes on both keys.
    EXPECT_EQ(CFacadeRights::CheckCameras(103, {held, other}, "test"), 0);
    CSession::ClearCurrentUser();
    EXPECT_EQ(CFacadeRights::CheckCamera(102, held, "test"), 2026);
}

// CheckDeviceCamera takes a device id and tests the right against that device's camera keys, one
// per group membership. A device in no group is tested by its bare id. At level 2 one granted key
// is enough. At level 1 the device is refused only when every one of its keys is excluded.
TEST_F(FacadeTest, ADeviceCameraRightIsAskedOfTheDevicesCameraKeys)
{
    // The device needs at least two keys so that a case can name just one of its memberships.
    const std::vector<unsigned long long> cam2 = KeysOf(kFacadeCam2);
    ASSERT_GE(cam2.size(), 2U) << "the camera is a member of more than one group";
    const unsigned long long other = CamKey(kFacadeCam1);
    // A grouped device's bare id cast to a key; the level-2 case with it shows that a grant on the
    // bare id does not count while the device has group keys.
    const unsigned long long cam2Alone = static_cast<unsigned long long>(kFacadeCam2);
    const unsigned long long recorder = static_cast<unsigned long long>(kFacadeRec);
    // With no group keys, the recorder's own id is the key that is checked.
    ASSERT_TRUE(KeysOf(kFacadeRec).empty()) << "the recorder is in no group";
    // `rights` holds grants at level 2 and exclusions at level 1. The level-1 case with right 800
    // only shows that a right missing from the map is not held at that level.
    const struct {
        const char* name;
        int level;
        std::map<int, std::vector<unsigned long long>> rights;
        int device;
        int result;
    } cases[] = {
        {"level 1, excluded from every key of the device", 1, {{101, cam2}}, kFacadeCam2, 2026},
        {"level 1, excluded from one membership of two", 1, {{101, {cam2.front()}}}, kFacadeCam2, 0},
        {"level 1, excluded from another camera", 1, {{101, {other}}}, kFacadeCam2, 0},
        {"level 1, another right", 1, {{800, {}}}, kFacadeCam2, 2026},
        {"level 1, device in no group, excluded", 1, {{101, {recorder}}}, kFacadeRec, 2026},
        {"level 1, device in no group, not excluded", 1, {{101, cam2}}, kFacadeRec, 0},
        {"level 2, granted one membership", 2, {{101, {cam2.back()}}}, kFacadeCam2, 0},
        {"level 2, granted another camera", 2, {{101, {other}}}, kFacadeCam2, 2026},
        {"level 2, the bare id of a device in a group", 2, {{101, {cam2Alone}}}, kFacadeCam2, 2026},
        {"level 2, device in no group, granted its id", 2, {{101, {recorder}}}, kFacadeRec, 0},
        {"level 2, device in no group, not granted", 2, {{101, cam2}}, kFacadeRec, 2026},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case logs in again, so rights never carry over from one case to the next.
        LogInAtLevel(c.level, c.rights);
        EXPECT_EQ(CFacadeRights::CheckDeviceCamera(101, c.device, "test"), c.result);
    }
}

namespace {

class PaneRightsTest : public LiveTest
{};

}  // namespace

// Plays the first camera in a live window and in a playback window. For each case it logs in and
// calls one pane operation, then checks that a refusal happens before the device is reached. From
// the cases: a snapshot needs 102 on the pane's camera (201 is enough on a playback window),
// recording needs 103, area zoom needs 101, and stopping needs no right.
TEST_F(PaneRightsTest, PaneOperationsAreRefusedWithoutTheRightOnThePanesCamera)
{
    const unsigned long long cam = CamKey(kFacadeCam1);
    const unsigned long long other = CamKey(kFacadeCam2);
    void* const live = Wnd(0, 0);
    void* const playback = Wnd(1, 0);  // one of the 16 playback windows
    ASSERT_EQ(Play(kFacadeCam1, live), 0);
    ASSERT_EQ(Play(kFacadeCam1, playback), 0);
    constexpr int kNoRight = CFacadeRights::kNoRight;
    constexpr int kNoZoom = 1;  // the first camera has no zoom: the device refuses
    enum Op { kSnapshot, kStartRecord, kAreaZoom, kStopRecord };
    const struct {
        const char* name;
        std::map<int, std::vector<unsigned long long>> rights;  // empty: the administrator
        Op op;
        void* window;
        int result;
        // Most cases leave this at 2 and list grants; only the level-1 cases set it.
        int level = 2;  // 1: the rights list names exclusions
    } cases[] = {
        {"snapshot without rights", {{100, {cam}}}, kSnapshot, live, kNoRight},
        {"snapshot, right held on another camera", {{102, {other}}}, kSnapshot, live, kNoRight},
        {"snapshot", {{102, {cam}}}, kSnapshot, live, 0},
        {"snapshot with smart search alone on a live page", {{201, {cam}}}, kSnapshot, live, kNoRight},
        {"snapshot with smart search alone on a playback window", {{201, {cam}}}, kSnapshot, playback, 0},
        {"snapshot on a playback window, held on another camera",
         {{201, {other}}, {102, {other}}},
         kSnapshot,
         playback,
         kNoRight},
        {"recording, another right", {{102, {cam}}}, kStartRecord, live, kNoRight},
        {"recording, right held on another camera", {{103, {other}}}, kStartRecord, live, kNoRight},
        {"recording", {{103, {cam}}}, kStartRecord, live, 0},
        {"stopping a recording is open", {{100, {cam}}}, kStopRecord, live, 0},
        {"area zoom, right held on another camera", {{101, {other}}}, kAreaZoom, live, kNoRight},
        {"area zoom", {{101, {cam}}}, kAreaZoom, live, kNoZoom},
        {"level 1: snapshot, excluded from another camera", {{102, {other}}}, kSnapshot, live, 0, 1},
        {"level 1: snapshot, excluded from the camera", {{102, {cam}}}, kSnapshot, live, kNoRight, 1},
        {"level 1: recording, excluded from another camera", {{103, {other}}}, kStartRecord, live, 0, 1},
        {"level 1: recording, excluded from the camera", {{103, {cam}}}, kStartRecord, live, kNoRight, 1},
        {"level 1: area zoom without the right", {{102, {}}}, kAreaZoom, live, kNoRight, 1},
        {"level 1: area zoom, excluded from the camera", {{101, {cam}}}, kAreaZoom, live, kNoRight, 1},
        {"level 1: area zoom, excluded from another camera", {{101, {other}}}, kAreaZoom, live, kNoZoom, 1},
        {"level 0: snapshot", {}, kSnapshot, playback, 0},
        {"level 0: recording", {}, kStartRecord, live, 0},
        {"level 0: area zoom", {}, kAreaZoom, live, kNoZoom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stop case needs a recording already running, so it is started as administrator,
        // before the case's own rights apply.
        if (c.op == kStopRecord) {
            LogInAdministrator();
            ASSERT_EQ(Service()->AvStartRecord(c.window), 0);
        }
        // An empty rights map stands for the administrator, level 0.
        if (c.rights.empty()) {
            LogInAdministrator();
        } else {
            LogInAtLevel(c.level, c.rights);
        }
        // `file` starts non-empty, so a refused snapshot can be seen to leave it untouched.
        std::string file = "kept";
        // A refusal must leave this call count unchanged, which shows the rights check runs before
        // any device call.
        const long long calls = Stats().llCalls;
        int result = 0;
        switch (c.op) {
            case kSnapshot:
                result = Service()->AvSnapshot(c.window, file);
                break;
            case kStartRecord:
                result = Service()->AvStartRecord(c.window);
                break;
            case kAreaZoom:
                result = Service()->AvAreaZoom(c.window, 0, CZoomAreaBean(60, 40, 20, 10, 120, 80));
                break;
            case kStopRecord:
                result = Service()->AvStopRecord(c.window);
                break;
        }
        EXPECT_EQ(result, c.result);
        // A refusal must also start no local recording on the pane.
        if (c.result == kNoRight) {
            EXPECT_EQ(Stats().llCalls, calls);  // the stand-in was not reached
            EXPECT_EQ(file, "kept");
            EXPECT_EQ(PaneOf(c.window)->GetLocalRecordStatus(), 0);
        }
        if (c.op == kStopRecord) {
            EXPECT_EQ(PaneOf(c.window)->GetLocalRecordStatus(), 0);
        }
        if (PaneOf(c.window)->GetLocalRecordStatus() != 0) {
            Service()->AvStopRecord(c.window);
        }
    }
}
