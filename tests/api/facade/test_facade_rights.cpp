// The rights check of the facade's exported operations.

#include "api/api_service_rights.h"
#include "test_facade_env.h"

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
