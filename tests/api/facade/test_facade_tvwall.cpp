// The TV-wall and network-keyboard families: fixed answers, out-parameters left as given.

#include "api/api_service.h"
#include "records/api_data_misc.h"
#include "records/api_data_record.h"
#include "support/vym_test_env.h"

#include <functional>
#include <list>
#include <string>

#include <gtest/gtest.h>

namespace {

// Values the caller put in before the call; the call must leave them.
struct OutParams {
    // Checks that every TV-wall call of CServiceManager answers 4 and every network-keyboard call
    // answers 1. None of them may write to the arguments it gets by reference. OutParams holds one
    // pre-filled argument of each kind, and Untouched compares them with a freshly built
    // OutParams. Each case gets its own OutParams, so a write by one call cannot carry over into
    // the next. The calls run on the singleton before any service start-up, without a fixture.
    std::list<CTvwallBean> walls{CTvwallBean()};
    CTvwallBean wall;
    // key, first, second and count start at odd values, so a call that zeroes or fills them is
    // noticed.
    unsigned long long key = 0x1234;
    int first = -7;
    int second = -8;
    unsigned int count = 99;
    CTvwallPlayStatus status;
    CTvwallWndBean window;
    // Each keyboard list starts with one element, so a call that clears the list or appends to it
    // changes its contents and fails the comparison.
    std::list<CNetKBCameraInfo> cameras{CNetKBCameraInfo(3, 0x55, 1)};
    CNetKBCameraInfo camera{4, 0x66, 2};
    std::list<CNetKBChannelInfo> channels{CNetKBChannelInfo(5, 0x77)};
    CNetKBChannelInfo channel{6, 0x88};

    // The constructor marks one field in each bean; Untouched checks those fields by value.
    OutParams()
    {
        walls.front().m_strName = "wall";
        wall.m_nWallId = 12;
        status.m_nPlayType = 2;
        window.m_nWndId = 9;
    }

    // The wall, status and window beans are compared only by the field the constructor set. The
    // scalars and keyboard objects are compared in full with a fresh instance.
    bool Untouched() const
    {
        // The fresh instance supplies the starting values, so none of them is written out twice.
        const OutParams fresh;
        // walls must still hold exactly one element named "wall", so a call that empties or
        // extends the list fails.
        return walls.size() == 1 && walls.front().m_strName == "wall" && wall.m_nWallId == 12 && key == fresh.key &&
               first == fresh.first && second == fresh.second && count == fresh.count && status.m_nPlayType == 2 &&
               window.m_nWndId == 9 && cameras == fresh.cameras && camera == fresh.camera &&
               channels == fresh.channels && channel == fresh.channel;
    }
};

}  // namespace

TEST(FacadeTvwall, EveryWallCallAnswersFourAndEveryKeyboardCallOne)
{
    CServiceManager* s = CServiceManager::GetInstance();
    // Two default records feed RecordPlay, and keys feeds the overloads that take a key list.
    const std::list<CRecordBean> records(2);
    const std::list<unsigned long long> keys{1, 2};
    using Call = std::function<int(CServiceManager*, OutParams&)>;
    const struct {
        const char* name;
        Call call;
        // 4 for every Tvwall call and 1 for every NetKB call; the names in parentheses tell
        // overloads apart in failure messages.
        int expected;
    } cases[] = {
        {"QueryElement", [](CServiceManager* m, OutParams& o) { return m->TvwallQueryElement(o.walls); }, 4},
        {"AddElement", [](CServiceManager* m, OutParams& o) { return m->TvwallAddElement(o.wall); }, 4},
        {"ModifyElement", [](CServiceManager* m, OutParams& o) { return m->TvwallModifyElement(o.wall); }, 4},
        {"DelElement", [](CServiceManager* m, OutParams&) { return m->TvwallDelElement(1); }, 4},
        {"BindChannel", [](CServiceManager* m, OutParams&) { return m->TvwallBindChannel(1, 2, 3); }, 4},
        {"UnbindChannel", [](CServiceManager* m, OutParams&) { return m->TvwallUnbindChannel(1, 2); }, 4},
        {"GetBindChannel", [](CServiceManager* m, OutParams& o) { return m->TvwallGetBindChannel(1, 2, o.key); }, 4},
        {"SetSpliceScreen", [](CServiceManager* m, OutParams&) { return m->TvwallSetSpliceScreen(1, 2, 3, 4); }, 4},
        {"DelSpliceScreen", [](CServiceManager* m, OutParams&) { return m->TvwallDelSpliceScreen(1, 2); }, 4},
        {"GetSpliceScreen",
         [](CServiceManager* m, OutParams& o) { return m->TvwallGetSpliceScreen(1, 2, o.first, o.second); }, 4},
        {"Pause", [](CServiceManager* m, OutParams&) { return m->TvwallPause(1, 2, 3); }, 4},
        {"Resume", [](CServiceManager* m, OutParams&) { return m->TvwallResume(1, 2, 3); }, 4},
        {"BindCamera", [](CServiceManager* m, OutParams&) { return m->TvwallBindCamera(1, 2, 3, 4); }, 4},
        {"UnbindCamera", [](CServiceManager* m, OutParams&) { return m->TvwallUnbindCamera(1, 2, 3); }, 4},
        {"GetBindCamera", [](CServiceManager* m, OutParams& o) { return m->TvwallGetBindCamera(1, 2, 3, o.key); }, 4},
        {"SetLayout", [](CServiceManager* m, OutParams&) { return m->TvwallSetLayout(1, 2, 3); }, 4},
        {"GetLayout", [](CServiceManager* m, OutParams& o) { return m->TvwallGetLayout(1, 2, o.first); }, 4},
        {"SetAlarmChannel", [](CServiceManager* m, OutParams&) { return m->TvwallSetAlarmChannel(5); }, 4},
        {"GetAlarmChannel", [](CServiceManager* m, OutParams& o) { return m->TvwallGetAlarmChannel(o.key); }, 4},
        {"RealPlay", [](CServiceManager* m, OutParams&) { return m->TvwallRealPlay(1, 2, 3, 0); }, 4},
        {"AlarmPlay", [](CServiceManager* m, OutParams&) { return m->TvwallAlarmPlay(0x100000002ULL, 3); }, 4},
        {"RecordPlay", [&records](CServiceManager* m, OutParams&) { return m->TvwallRecordPlay(1, 2, 3, records, 1); },
         4},
        {"Seqdisplay", [](CServiceManager* m, OutParams&) { return m->TvwallSeqdisplay(1, 2, 3, 4, 5); }, 4},
        {"ChlSeqdisplay", [](CServiceManager* m, OutParams&) { return m->TvwallChlSeqdisplay(1, 2, 3, 4); }, 4},
        {"SeqdisplaySetStreamType",
         [](CServiceManager* m, OutParams&) { return m->TvwallSeqdisplaySetStreamType(1, 2, 3, 1); }, 4},
        {"Seqdisplay (screen)", [](CServiceManager* m, OutParams&) { return m->TvwallSeqdisplay(1, 2); }, 4},
        {"StopPlay", [](CServiceManager* m, OutParams&) { return m->TvwallStopPlay(1, 2, 3); }, 4},
        {"GetPlayStatus", [](CServiceManager* m, OutParams& o) { return m->TvwallGetPlayStatus(1, 2, 3, o.status); },
         4},
        {"Prev", [](CServiceManager* m, OutParams&) { return m->TvwallPrev(1, 2, 3); }, 4},
        {"Next", [](CServiceManager* m, OutParams&) { return m->TvwallNext(1, 2, 3); }, 4},
        {"ZoomIn", [](CServiceManager* m, OutParams&) { return m->TvwallZoomIn(1, 2, 3); }, 4},
        {"IsZoomIn", [](CServiceManager* m, OutParams&) { return m->TvwallIsZoomIn(1, 2); }, 4},
        {"ZoomOut", [](CServiceManager* m, OutParams&) { return m->TvwallZoomOut(1, 2); }, 4},
        {"SetSpeed", [](CServiceManager* m, OutParams&) { return m->TvwallSetSpeed(1, 2, 3, 4); }, 4},
        {"GetSpeed", [](CServiceManager* m, OutParams& o) { return m->TvwallGetSpeed(1, 2, 3, o.count); }, 4},
        {"SetInterval", [](CServiceManager* m, OutParams&) { return m->TvwallSetInterval(1, 2, 3, 4); }, 4},
        {"GetInterval", [](CServiceManager* m, OutParams& o) { return m->TvwallGetInterval(1, 2, 3, o.count); }, 4},
        {"GetTvwallWndByChlId", [](CServiceManager* m, OutParams& o) { return m->TvwallGetTvwallWndByChlId(o.window); },
         4},
        {"CleanSeqDisplayInfo", [](CServiceManager* m, OutParams&) { return m->TvwallCleanSeqDisplayInfo(1); }, 4},
        {"NetKBSetCamera", [](CServiceManager* m, OutParams& o) { return m->NetKBSetCamera(o.camera); }, 1},
        {"NetKBSetCamera (keys)", [&keys](CServiceManager* m, OutParams&) { return m->NetKBSetCamera(keys); }, 1},
        {"NetKBGetCamera", [](CServiceManager* m, OutParams& o) { return m->NetKBGetCamera(o.cameras); }, 1},
        {"NetKBGetCamera (one)", [](CServiceManager* m, OutParams& o) { return m->NetKBGetCamera(4, o.camera); }, 1},
        {"NetKBModifyCamera", [](CServiceManager* m, OutParams& o) { return m->NetKBModifyCamera(o.camera); }, 1},
        {"NetKBRemoveCamera", [](CServiceManager* m, OutParams&) { return m->NetKBRemoveCamera(4); }, 1},
        {"NetKBSetChannel", [](CServiceManager* m, OutParams& o) { return m->NetKBSetChannel(o.channel); }, 1},
        {"NetKBSetChannel (keys)", [&keys](CServiceManager* m, OutParams&) { return m->NetKBSetChannel(keys); }, 1},
        {"NetKBGetChannel", [](CServiceManager* m, OutParams& o) { return m->NetKBGetChannel(o.channels); }, 1},
        {"NetKBGetChannel (one)", [](CServiceManager* m, OutParams& o) { return m->NetKBGetChannel(6, o.channel); }, 1},
        {"NetKBModifyChannel", [](CServiceManager* m, OutParams& o) { return m->NetKBModifyChannel(o.channel); }, 1},
        {"NetKBRemoveChannel", [](CServiceManager* m, OutParams&) { return m->NetKBRemoveChannel(6); }, 1},
    };
    // Before any start-up: these calls need none.
    for (const auto& c : cases) {
        // A new OutParams per case, so Untouched judges only the call just made.
        OutParams out;
        // The case name goes with each failure message, because the loop has no SCOPED_TRACE.
        EXPECT_EQ(c.call(s, out), c.expected) << c.name;
        EXPECT_TRUE(out.Untouched()) << c.name;
    }
}
