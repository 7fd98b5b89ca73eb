/*
 * Unit tests for user, view, group, e-map, PTZ and permission records from records/api_data.h.
 * They check defaults, constructor argument order, which fields operator== compares, deep copies,
 * the image-parameter reset and the permission table. FieldCase and ExpectComparisons change one
 * field on a copy of a base record and check ==, its mirror and != against the expected
 * difference, with SCOPED_TRACE naming the field. SampleEmap, SampleHotzone and SampleHotspot
 * return bases whose fields are set away from the defaults, so each one-field change is a real
 * change.
 */
#include "records/api_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// All 64 bits set: the camera id a default hotspot holds.
constexpr unsigned long long kAllOnes = ~0ULL;

// The group id goes in the high 32 bits and the device id in the low 32. The cast comes first
// because shifting a 32-bit unsigned by 32 is undefined. Example: CameraId(2, 11) = 2 * 2^32 + 11
// = 8589934603.
constexpr unsigned long long CameraId(unsigned groupId, unsigned devId)
{
    return (static_cast<unsigned long long>(groupId) << 32) | devId;
}

// One field changed on a copy of a base record, and whether that makes the two differ.
template <typename T>
struct FieldCase {
    const char* field;
    std::function<void(T&)> change;
    // True when the changed copy must compare unequal to the base.
    bool differs;
};

template <typename T>
void ExpectComparisons(const T& base, const std::vector<FieldCase<T>>& cases)
{
    for (const auto& c : cases) {
        // Attaches the field name to every failure raised in this iteration.
        SCOPED_TRACE(c.field);
        // A fresh copy for each case, so changes never pile up.
        T changed = base;
        c.change(changed);
        EXPECT_EQ(base == changed, !c.differs);
        EXPECT_EQ(changed == base, !c.differs);
        EXPECT_EQ(base != changed, c.differs);
    }
}

CEmapBean SampleEmap()
{
    CEmapBean m;
    m.m_nEmapId = 4;
    m.m_strName = "Floor 1";
    m.m_nGroupId = 2;
    m.m_nParentId = 1;
    m.m_strPicSrc = "floor1.png";
    m.m_nXPos = 10;
    m.m_nYPos = 20;
    m.m_dScale = 1.5;
    m.m_nDisplayPicture = 1;
    m.m_nDisplayColor = 0xff0000;
    return m;
}

CHotzoneBean SampleHotzone()
{
    CHotzoneBean z;
    z.m_nHotzoneId = 7;
    z.m_strName = "Hall";
    z.m_nEmapId = 5;
    z.m_nParentEmapId = 4;
    z.m_nXPos = 30;
    z.m_nYPos = 40;
    z.m_nDisplayPicture = 2;
    z.m_nDisplayColor = 3;
    return z;
}

CHotspotBean SampleHotspot()
{
    CHotspotBean s;
    s.m_nHotspotId = 9;
    s.m_strName = "Door";
    s.m_nEmapId = 4;
    s.m_ullCameraId = CameraId(2, 11);
    s.m_nXPos = 50;
    s.m_nYPos = 60;
    s.m_nDisplayPicture = 1;
    s.m_nDisplayColor = 6;
    return s;
}

}  // namespace

// Pins default values and constructor argument order. CUserPermissionParam(201) sets only the
// right. CViewBean(3, 1, 9u) maps to id, type and layout in that order, leaving the name and
// camera map empty.
TEST(UserRecords, Defaults)
{
    const CUserBean user;
    EXPECT_EQ(user.m_nUserId, -1);
    EXPECT_EQ(user.m_nLevel, -1);
    EXPECT_TRUE(user.m_strName.empty());
    EXPECT_TRUE(user.m_strPassword.empty());
    EXPECT_TRUE(user.m_oPermissionMap.empty());

    EXPECT_EQ(CUserPermissionParam().m_nRight, 0);
    const CUserPermissionParam right(201);
    EXPECT_EQ(right.m_nRight, 201);
    EXPECT_TRUE(right.m_oResourceList.empty());

    const CViewBean blankView;
    EXPECT_EQ(blankView.m_nViewId, -1);
    EXPECT_EQ(blankView.m_nViewType, 0);
    EXPECT_EQ(blankView.m_nLayout, 0);
    const CViewBean view(3, 1, 9u);
    EXPECT_EQ(view.m_nViewId, 3);
    EXPECT_EQ(view.m_nViewType, 1);
    EXPECT_EQ(view.m_nLayout, 9);
    EXPECT_TRUE(view.m_strName.empty());
    EXPECT_TRUE(view.m_oCameraMap.empty());

    const CGroupBean group;
    EXPECT_EQ(group.m_nGroupId, -1);
    EXPECT_EQ(group.m_nDevId, -1);
    EXPECT_TRUE(group.m_oCameraList.empty());
}

// E-map and hot zone numbers default to 0. Hotspot numbers default to -1 and its camera id to all
// ones, so a default hotspot is told apart from one with real zero values.
TEST(UserRecords, EmapDefaultsAreZeroHotspotDefaultsAreNotSet)
{
    const CEmapBean map;
    for (int v : {map.m_nEmapId, map.m_nGroupId, map.m_nParentId, map.m_nXPos, map.m_nYPos, map.m_nDisplayPicture,
                  map.m_nDisplayColor}) {
        EXPECT_EQ(v, 0);
    }
    EXPECT_EQ(map.m_dScale, 0.0);

    const CHotzoneBean zone;
    for (int v : {zone.m_nHotzoneId, zone.m_nEmapId, zone.m_nParentEmapId, zone.m_nXPos, zone.m_nYPos,
                  zone.m_nDisplayPicture, zone.m_nDisplayColor}) {
        EXPECT_EQ(v, 0);
    }

    const CHotspotBean spot;
    EXPECT_EQ(spot.m_ullCameraId, kAllOnes);
    for (int v : {spot.m_nHotspotId, spot.m_nEmapId, spot.m_nXPos, spot.m_nYPos, spot.m_nDisplayPicture,
                  spot.m_nDisplayColor}) {
        EXPECT_EQ(v, -1);
    }

    EXPECT_EQ(CEmapSpotBean().m_nKind, -1);
    EXPECT_TRUE(CEmapAlarmBean().m_oHotspotList.empty());
}

// SampleEmap's scale of 1.5 changed to 3.0 leaves the maps equal. Every other field's change makes
// them differ.
TEST(UserRecords, EmapComparisonLeavesOutOnlyTheScale)
{
    ExpectComparisons<CEmapBean>(SampleEmap(), {
                                                   {"id", [](CEmapBean& m) { m.m_nEmapId = 5; }, true},
                                                   {"name", [](CEmapBean& m) { m.m_strName = "Floor 2"; }, true},
                                                   {"group", [](CEmapBean& m) { m.m_nGroupId = 3; }, true},
                                                   {"parent", [](CEmapBean& m) { m.m_nParentId = 0; }, true},
                                                   {"picture", [](CEmapBean& m) { m.m_strPicSrc = "x.png"; }, true},
                                                   {"x", [](CEmapBean& m) { m.m_nXPos = 11; }, true},
                                                   {"y", [](CEmapBean& m) { m.m_nYPos = 21; }, true},
                                                   {"scale", [](CEmapBean& m) { m.m_dScale = 3.0; }, false},
                                                   {"display", [](CEmapBean& m) { m.m_nDisplayPicture = 0; }, true},
                                                   {"colour", [](CEmapBean& m) { m.m_nDisplayColor = 1; }, true},
                                               });
}

TEST(UserRecords, HotzoneComparisonTakesEveryField)
{
    ExpectComparisons<CHotzoneBean>(SampleHotzone(),
                                    {
                                        {"id", [](CHotzoneBean& z) { z.m_nHotzoneId = 8; }, true},
                                        {"name", [](CHotzoneBean& z) { z.m_strName = "Lobby"; }, true},
                                        {"emap", [](CHotzoneBean& z) { z.m_nEmapId = 6; }, true},
                                        {"parent", [](CHotzoneBean& z) { z.m_nParentEmapId = 3; }, true},
                                        {"x", [](CHotzoneBean& z) { z.m_nXPos = 31; }, true},
                                        {"y", [](CHotzoneBean& z) { z.m_nYPos = 41; }, true},
                                        {"display", [](CHotzoneBean& z) { z.m_nDisplayPicture = 0; }, true},
                                        {"colour", [](CHotzoneBean& z) { z.m_nDisplayColor = 0; }, true},
                                    });
}

TEST(UserRecords, HotspotComparisonTakesEveryField)
{
    // CameraId(3, 11) keeps the device of CameraId(2, 11) and changes only the high 32 bits, so
    // equality must compare the whole id.
    ExpectComparisons<CHotspotBean>(SampleHotspot(),
                                    {
                                        {"id", [](CHotspotBean& s) { s.m_nHotspotId = 10; }, true},
                                        {"name", [](CHotspotBean& s) { s.m_strName = "Gate"; }, true},
                                        {"emap", [](CHotspotBean& s) { s.m_nEmapId = 5; }, true},
                                        // Same device in another group is another camera.
                                        {"camera", [](CHotspotBean& s) { s.m_ullCameraId = CameraId(3, 11); }, true},
                                        {"x", [](CHotspotBean& s) { s.m_nXPos = 51; }, true},
                                        {"y", [](CHotspotBean& s) { s.m_nYPos = 61; }, true},
                                        {"display", [](CHotspotBean& s) { s.m_nDisplayPicture = 0; }, true},
                                        {"colour", [](CHotspotBean& s) { s.m_nDisplayColor = 0; }, true},
                                    });
}

// Changes the original after each copy or assignment and checks that the copy's nested containers
// kept their old contents.
TEST(UserRecords, CopiesAreDeep)
{
    CUserBean user;
    user.m_nUserId = 2;
    user.m_strName = "op";
    user.m_nLevel = 2;
    // operator[] default-constructs the entry, which is then replaced by a permission for right
    // 100.
    user.m_oPermissionMap[100] = CUserPermissionParam(100);
    user.m_oPermissionMap[100].m_oResourceList = {CameraId(1, 2), CameraId(1, 3)};
    CUserBean userCopy(user);
    // The list is cleared before the entry is erased, so both the inner list and the map entry are
    // shown to be copies.
    user.m_oPermissionMap[100].m_oResourceList.clear();
    user.m_oPermissionMap.erase(100);
    // ASSERT stops before operator[] on the copy, which would otherwise insert an empty entry and
    // report a misleading list mismatch.
    ASSERT_EQ(userCopy.m_oPermissionMap.count(100), 1u);
    EXPECT_EQ(userCopy.m_oPermissionMap[100].m_oResourceList,
              (std::list<unsigned long long>{CameraId(1, 2), CameraId(1, 3)}));
    EXPECT_EQ(userCopy.m_strName, "op");

    CViewBean view(1, 0, 4u);
    view.m_oCameraMap[0] = CameraId(1, 7);
    view.m_oStreamMap[0] = 1;
    CViewBean viewCopy;
    // Assignment rather than copy construction, on a default view.
    viewCopy = view;
    view.m_oCameraMap.clear();
    EXPECT_EQ(viewCopy.m_oCameraMap.at(0), CameraId(1, 7));
    EXPECT_EQ(viewCopy.m_oStreamMap.at(0), 1u);

    CGroupBean group;
    group.m_nGroupId = 1;
    group.m_strName = "Entrance";
    CCameraBean camera;
    camera.m_ullCameraId = CameraId(1, 7);
    camera.m_strName = "cam 7";
    group.m_oCameraList.push_back(camera);
    CGroupBean groupCopy;
    groupCopy = group;
    // Renaming the original's camera must not reach the camera inside groupCopy's list.
    group.m_oCameraList.front().m_strName = "renamed";
    ASSERT_EQ(groupCopy.m_oCameraList.size(), 1u);
    EXPECT_EQ(groupCopy.m_oCameraList.front().m_strName, "cam 7");
    EXPECT_EQ(groupCopy.m_oCameraList.front().m_ullCameraId, CameraId(1, 7));

    CIpcCruiseStatus status;
    status.m_nRunning = 1;
    status.m_nCruiseId = 2;
    status.m_oCruise.m_nCruiseId = 2;
    // Track arguments: action 3, pause 5000, duration 0, speed 0, following the order checked in
    // the PTZ constructor test.
    status.m_oCruise.m_oTrackList.emplace_back(3, 5000, 0, 0);
    const CIpcCruiseStatus statusCopy(status);
    status.m_oCruise.m_oTrackList.clear();
    ASSERT_EQ(statusCopy.m_oCruise.m_oTrackList.size(), 1u);
    EXPECT_EQ(statusCopy.m_oCruise.m_oTrackList.front().m_nPause, 5000);
    EXPECT_EQ(statusCopy.m_nRunning, 1);
    // Never set on the original, so the copy keeps the default -1.
    EXPECT_EQ(statusCopy.m_nRecordTrackId, -1);
}

// Track fields default to -1. The four-argument track constructor takes action, pause, duration
// and speed in that order. The command constructor takes the command and two parameters, leaving
// the third at 0.
TEST(PtzRecords, DefaultsAndConstructors)
{
    const CTrackBean blankTrack;
    for (int v : {blankTrack.m_nAction, blankTrack.m_nPause, blankTrack.m_nDuration, blankTrack.m_nSpeed}) {
        EXPECT_EQ(v, -1);
    }
    const CTrackBean track(0x0601, 1000, 2000, 5);
    EXPECT_EQ(track.m_nAction, 0x0601);
    EXPECT_EQ(track.m_nPause, 1000);
    EXPECT_EQ(track.m_nDuration, 2000);
    EXPECT_EQ(track.m_nSpeed, 5);

    const CCruiseBean cruise;
    EXPECT_EQ(cruise.m_nCruiseId, -1);
    EXPECT_TRUE(cruise.m_oTrackList.empty());

    const CIpcCruiseStatus status;
    EXPECT_EQ(status.m_nTrackRecording, 0);
    EXPECT_EQ(status.m_nRunning, 0);
    EXPECT_EQ(status.m_nRecordTrackId, -1);
    EXPECT_EQ(status.m_nCruiseId, -1);

    const CPtzCmdParam blankCmd;
    EXPECT_EQ(blankCmd.m_nCommand, -1);
    EXPECT_EQ(blankCmd.m_nParam3, 0);
    const CPtzCmdParam cmd(0xFE02, 7, 3);
    EXPECT_EQ(cmd.m_nCommand, 0xFE02);
    EXPECT_EQ(cmd.m_nParam1, 7);
    EXPECT_EQ(cmd.m_nParam2, 3);
    EXPECT_EQ(cmd.m_nParam3, 0);
}

TEST(PtzRecords, ImageParametersRestoreTheirDefaults)
{
    // Gathers the fifteen fields in a fixed order, so one vector comparison covers them all and a
    // failure prints every value.
    const auto values = [](const CImageParaBean& p) {
        return std::vector<int>{p.m_nAdjustImage, p.m_nBrightness,        p.m_nContrast,        p.m_nGamma,
                                p.m_nHue,         p.m_nSaturation,        p.m_nDynamicContrast, p.m_nDynamicIntensity,
                                p.m_nStaticClear, p.m_nStaticClearLevel,  p.m_nSharpness,       p.m_nSharpnessLevel,
                                p.m_nAntiShake,   p.m_nAntiShakeRefFrame, p.m_nAntiShakeFilter};
    };
    // The expected defaults, in the same order as values().
    const std::vector<int> defaults{0, 100, 100, 10, 0, 100, 0, 4, 0, 16, 0, 5, 0, 3, 12};

    CImageParaBean para;
    EXPECT_EQ(values(para), defaults);
    para.m_nBrightness = 1;
    para.m_nDynamicContrast = 2;
    para.m_nAntiShakeFilter = 99;
    // Three fields were changed. RestoreDefaultValue must bring back the whole default set, not
    // just those three.
    para.RestoreDefaultValue();
    EXPECT_EQ(values(para), defaults);
}

TEST(PermissionTable, HoldsTheEighteenRightsInOrder)
{
    // ASSERT ends the test before indexing 7, 8 and back() on a table of a different size.
    ASSERT_EQ(MURV_PERMISSION_CAPABILITY_COUNT, 18);
    const std::vector<int> rights(MURV_PERMISSION_CAPABILITY_SET,
                                  MURV_PERMISSION_CAPABILITY_SET + MURV_PERMISSION_CAPABILITY_COUNT);
    EXPECT_EQ(rights.front(), 100);
    EXPECT_EQ(rights[7], 500);  // two-way audio comes before e-map editing
    EXPECT_EQ(rights[8], 300);
    EXPECT_EQ(rights.back(), 1101);
    std::vector<int> sorted = rights;
    // After sorting, any duplicate code sits next to its twin. adjacent_find returns end() only
    // when no two neighbours are equal.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a right code is listed twice";
}
