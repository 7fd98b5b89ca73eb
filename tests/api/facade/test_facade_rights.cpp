// The rights check of the facade's exported operations.

#include "api/api_service_rights.h"
#include "records/api_data_stream.h"
#include "test_facade_live_env.h"

#include <gtest/gtest.h>

TEST_F(FacadeTest, RightsAreCheckedPerCameraAndAListIsRefusedWhole)
{
    const unsigned long long held = CamKey(kFacadeCam1);
    const unsigned long long other = CamKey(kFacadeCam2);
    LogInOperator({{102, {held}}, {501, {held}}});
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
        SCOPED_TRACE(std::to_string(c.right) + " " + std::to_string(c.key));
        EXPECT_EQ(CFacadeRights::CheckCamera(c.right, c.key, "test"), c.result);
    }
    EXPECT_EQ(CFacadeRights::CheckCameras(501, {}, "test"), 0);
    EXPECT_EQ(CFacadeRights::CheckCameras(501, {held}, "test"), 0);
    EXPECT_EQ(CFacadeRights::CheckCameras(501, {held, other}, "test"), 2026);
    EXPECT_EQ(CFacadeRights::CheckShared(501, "test"), 0);
    EXPECT_EQ(CFacadeRights::CheckShared(800, "test"), 2026);

    // Level 0 passes everything, nobody logged in nothing.
    LogInAdministrator();
    EXPECT_EQ(CFacadeRights::CheckCameras(103, {held, other}, "test"), 0);
    CSession::ClearCurrentUser();
    EXPECT_EQ(CFacadeRights::CheckCamera(102, held, "test"), 2026);
}

namespace {

class PaneRightsTest : public LiveTest
{};

}  // namespace

TEST_F(PaneRightsTest, PaneOperationsAreRefusedWithoutTheRightOnThePanesCamera)
{
    const unsigned long long cam = CamKey(kFacadeCam1);
    const unsigned long long other = CamKey(kFacadeCam2);
    void* const live = Wnd(0, 0);
    void* const playback = Wnd(1, 0);  // one of the 16 playback windows
    ASSERT_EQ(Play(kFacadeCam1, live), 0);
    ASSERT_EQ(Play(kFacadeCam1, playback), 0);
    enum Op { kSnapshot, kStartRecord, kAreaZoom, kStopRecord };
    const struct {
        const char* name;
        std::map<int, std::vector<unsigned long long>> rights;  // empty: the administrator
        Op op;
        void* window;
        bool refused;
    } cases[] = {
        {"snapshot without rights", {{100, {cam}}}, kSnapshot, live, true},
        {"snapshot, right held on another camera", {{102, {other}}}, kSnapshot, live, true},
        {"snapshot", {{102, {cam}}}, kSnapshot, live, false},
        {"snapshot with smart search alone on a live page", {{201, {cam}}}, kSnapshot, live, true},
        {"snapshot with smart search alone on a playback window", {{201, {cam}}}, kSnapshot, playback, false},
        {"snapshot on a playback window, held on another camera",
         {{201, {other}}, {102, {other}}},
         kSnapshot,
         playback,
         true},
        {"recording, another right", {{102, {cam}}}, kStartRecord, live, true},
        {"recording, right held on another camera", {{103, {other}}}, kStartRecord, live, true},
        {"recording", {{103, {cam}}}, kStartRecord, live, false},
        {"stopping a recording is open", {{100, {cam}}}, kStopRecord, live, false},
        {"area zoom, right held on another camera", {{101, {other}}}, kAreaZoom, live, true},
        {"area zoom", {{101, {cam}}}, kAreaZoom, live, false},
        {"level 0: snapshot", {}, kSnapshot, playback, false},
        {"level 0: recording", {}, kStartRecord, live, false},
        {"level 0: area zoom", {}, kAreaZoom, live, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rights.empty()) {
            LogInAdministrator();
        } else {
            LogInOperator(c.rights);
        }
        std::string file = "kept";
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
        if (c.refused) {
            EXPECT_EQ(result, 2026);
            EXPECT_EQ(Stats().llCalls, calls);  // the stand-in was not reached
            EXPECT_EQ(file, "kept");
            EXPECT_EQ(PaneOf(c.window)->GetLocalRecordStatus(), 0);
        } else {
            EXPECT_NE(result, 2026);
        }
        if (PaneOf(c.window)->GetLocalRecordStatus() != 0) {
            Service()->AvStopRecord(c.window);
        }
    }
}
