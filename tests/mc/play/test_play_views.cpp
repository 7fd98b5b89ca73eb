// Saved views: the window text codec, the cache and its events, the all-or-nothing deletes, the
// facade's view reads with their name orders, and the screen layouts.

#include "api/api_greater.h"
#include "api/api_service.h"
#include "mc/play/mc_viewmanager.h"
#include "mc/device/test_device_manager_env.h"
#include "mc/groups/test_groups_env.h"
#include "support/vym_service_env.h"

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using WindowMap = std::map<int, unsigned long long>;
constexpr unsigned long long kEmpty = static_cast<unsigned long long>(-1);

// A manager whose static cache a test may empty, as a fresh process would have it.
class TestViewManager : public CViewManager
{
public:
    static void ClearCache()
    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        sm_oViewMap.clear();
    }
};

// Builds an unsaved user view with id -1 so that AddElement has to assign one, and the
// failed-insert test checks that the id is still -1 after a refusal. The other two constructor
// arguments are the same for every user view here.
CViewBean UserView(const std::string& name, const WindowMap& cameras, const WindowMap& streams = {})
{
    CViewBean view(-1, 1, 2);
    view.m_strName = name;
    view.m_oCameraMap = cameras;
    view.m_oStreamMap = streams;
    return view;
}

std::string StoredCameras(int id)
{
    IConnection* connection = CDbDriverManager::GetConnection();
    CDbStatementPtr statement(connection,
                              connection->OpenStatement("SELECT fl_view_cameras FROM tbl_view WHERE fl_view_id=$1"));
    statement->SetLong(1, id);
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    return rows && rows->Next() != 0 ? rows->GetString(0) : "<none>";
}

// Flattens a view list into its names in list order, so that sort orders can be compared as a
// whole.
std::vector<std::string> Names(const std::list<CViewBean>& views)
{
    std::vector<std::string> out;
    for (const CViewBean& view : views) {
        out.push_back(view.m_strName);
    }
    return out;
}

}  // namespace

// Each test gets a DeviceTest database, an emptied static cache and one manager that reports into
// m_oEvents. The fixture owns the manager.
class ViewTest : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // The rest is skipped when the base setup failed fatally, so no manager is built on a
        // half-prepared base.
        if (HasFatalFailure()) {
            return;
        }
        // The cache is emptied before the manager is constructed, as Restart also does, so no
        // views cached by an earlier test leak in.
        TestViewManager::ClearCache();
        m_pViews = std::make_unique<CViewManager>();
        ASSERT_EQ(m_pViews->AttachEvent(&m_oEvents), 0);
    }

    void TearDown() override
    {
        // The manager is destroyed before the cache is emptied and the base fixture tears down.
        m_pViews.reset();
        TestViewManager::ClearCache();
        DeviceTest::TearDown();
    }

    // The cache as a fresh process loads it from the table.
    void Restart()
    {
        // The old manager is detached from the log before it is replaced and the new one is
        // attached, so the same log keeps collecting events from a single source.
        m_pViews->DetachEvent(&m_oEvents);
        TestViewManager::ClearCache();
        m_pViews = std::make_unique<CViewManager>();
        m_pViews->AttachEvent(&m_oEvents);
    }

    // Reads the static list, so the count covers whatever the cache holds, whichever manager
    // instance filled it.
    static int CachedCount()
    {
        std::list<CViewBean> views;
        CViewManager::GetViewList(views);
        return static_cast<int>(views.size());
    }

    std::unique_ptr<CViewManager> m_pViews;
    EventLog m_oEvents;
};

// Window positions count only the fields that are not empty. A "-1" field takes a window but
// stores nothing, while an empty field takes no window, so ",5,,7," gives windows 0 and 1. Text
// that does not parse, a lone "-" or a number wider than 64 bits reads as 0. "12x" keeps its
// leading 12, and "-2" wraps to the unsigned value.
TEST(ViewText, ReadsFieldsPerWindow)
{
    struct Case {
        const char* text;
        WindowMap expected;
    };
    const Case cases[] = {
        {"5,-1,7,-1", {{0, 5}, {2, 7}}},
        {",5,,7,", {{0, 5}, {1, 7}}},
        {"abc,7", {{0, 0}, {1, 7}}},
        {"", {}},
        {",,,", {}},
        {"99999999999999999999999,3", {{0, 0}, {1, 3}}},  // too large for 64 bits
        {"-2,4", {{0, static_cast<unsigned long long>(-2)}, {1, 4}}},
        {"12x,-", {{0, 12}, {1, 0}}},
    };
    for (const Case& c : cases) {
        WindowMap cameras;
        // Window 9 is beyond every case's text, so finding it afterwards shows that the stream
        // reader did not clear the map.
        WindowMap streams{{9, 1}};
        EXPECT_EQ(CViewManager::GetWndIdDevIdMapByViewCameras(c.text, cameras), 0);
        EXPECT_EQ(cameras, c.expected) << c.text;
        // Readers add to what the map holds.
        CViewManager::GetStreamTypeMapByViewStream(c.text, streams);
        // The stream reader parses the same text, so the expected map is the camera result plus
        // the seeded window 9.
        WindowMap withOld = c.expected;
        withOld.emplace(9, 1);
        EXPECT_EQ(streams, withOld) << c.text;
    }
}

// The writer emits one field for each window index from 0 to the largest. Gaps are filled with 0
// and are also written back into the caller's map, so {0:5, 3:7} becomes "5,0,0,7" and the map
// gains 1:0 and 2:0. kEmpty is written as "-1".
TEST(ViewText, WritesEveryWindowUpToTheHighest)
{
    struct Case {
        WindowMap map;
        const char* text;
        WindowMap after;
    };
    const Case cases[] = {
        {{{0, 5}, {1, kEmpty}, {2, 7}, {3, kEmpty}}, "5,-1,7,-1", {{0, 5}, {1, kEmpty}, {2, 7}, {3, kEmpty}}},
        {{{0, 5}, {3, 7}}, "5,0,0,7", {{0, 5}, {1, 0}, {2, 0}, {3, 7}}},
        {{}, "", {}},
        // A negative window is not stored but stays with its caller.
        {{{-3, 4}, {1, 6}}, "0,6", {{-3, 4}, {0, 0}, {1, 6}}},
    };
    for (const Case& c : cases) {
        WindowMap map = c.map;
        // Starting from "old" shows that the output replaces the text instead of appending to it,
        // down to "" for an empty map.
        std::string text = "old";
        EXPECT_EQ(CViewManager::MakeupViewCamerasByWndIdDevIdMap(map, text), 0);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(map, c.after) << c.text;
    }
}

TEST_F(ViewTest, ChangesAreStoredCachedAndAnnounced)
{
    CViewBean view = UserView("Lobby", {{0, 5}, {1, kEmpty}, {2, 7}, {3, kEmpty}});
    ASSERT_EQ(m_pViews->AddElement(view), 0);
    // New ids land beyond the database's starting rows: five views of type 0, and the facade test
    // counts 9 after four adds.
    ASSERT_GT(view.m_nViewId, 5);
    EXPECT_EQ(StoredCameras(view.m_nViewId), "5,-1,7,-1");
    CViewBean cached;
    ASSERT_EQ(CViewManager::GetView(view.m_nViewId, cached), 0);
    EXPECT_EQ(cached.m_oCameraMap.at(1), kEmpty);  // as the caller passed it

    // Names are unique, except for the default views; the defaults' empty names count too.
    CViewBean twin = UserView("Lobby", {});
    EXPECT_EQ(m_pViews->AddElement(twin), CViewManager::kNameExist);
    // A refused add leaves the caller's id untouched.
    EXPECT_EQ(twin.m_nViewId, -1);
    CViewBean unnamed = UserView("", {});
    EXPECT_EQ(m_pViews->AddElement(unnamed), CViewManager::kNameExist);
    EXPECT_EQ(m_pViews->ModifyElement(view.m_nViewId, view), 0);  // under its own name
    CViewBean third;
    // View 3 is one of the default views. It may take the user view's name, but the reverse is
    // refused below.
    ASSERT_EQ(CViewManager::GetView(3, third), 0);
    third.m_strName = "Lobby";
    EXPECT_EQ(m_pViews->ModifyElement(99, third), 0);  // the record's own id selects the row
    // A user view may not take a name a default view bears now.
    EXPECT_EQ(m_pViews->ModifyElement(view.m_nViewId, view), CViewManager::kNameExist);

    const std::string id = std::to_string(view.m_nViewId);
    // Type-22 events read "id:value". The add gave ":2" and each accepted modify gave ":1". The
    // refused add and the refused modify produced no event at all.
    EXPECT_EQ(m_oEvents.OfType(22), (std::vector<std::string>{id + ":2", id + ":1", "3:1"}));
    for (const CEventBean& event : m_oEvents.Events()) {
        // Every event recorded so far carries -1 in both of these parameters.
        EXPECT_EQ(event.m_llParam2, -1);
        EXPECT_EQ(event.m_llParam3, -1);
    }

    // Loaded again, the empty windows are gone.
    Restart();
    ASSERT_EQ(CViewManager::GetView(view.m_nViewId, cached), 0);
    // The stored "5,-1,7,-1" reads back without windows 1 and 3, because the reader skips "-1"
    // fields.
    EXPECT_EQ(cached.m_oCameraMap, (WindowMap{{0, 5}, {2, 7}}));
    EXPECT_EQ(cached.m_strName, "Lobby");
    ASSERT_EQ(CViewManager::GetView(3, cached), 0);
    // The rename of default view 3 also survives the reload from the table.
    EXPECT_EQ(cached.m_strName, "Lobby");

    EXPECT_EQ(m_pViews->DelElement(view.m_nViewId), 0);
    EXPECT_EQ(CViewManager::GetView(view.m_nViewId, cached), CViewManager::kNotFound);
    EXPECT_EQ(m_pViews->DelElement(4242), 0);  // no row: still announced
    EXPECT_EQ(m_oEvents.OfType(22).back(), "4242:2");
}

TEST_F(ViewTest, AFailedInsertKeepsTheIdAndTheCache)
{
    // The trigger aborts every insert into tbl_view until it is dropped.
    Exec("CREATE TRIGGER t_refuse BEFORE INSERT ON tbl_view BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const int before = CachedCount();
    CViewBean view = UserView("Hall", {{0, 5}});
    view.m_nViewId = -1;
    // On failure the caller's id stays -1, the cache keeps its size and no event is sent.
    EXPECT_NE(m_pViews->AddElement(view), 0);
    EXPECT_EQ(view.m_nViewId, -1);
    EXPECT_EQ(CachedCount(), before);
    EXPECT_TRUE(m_oEvents.OfType(22).empty());

    // The next insert that succeeds takes the database's row id, not a guess.
    Exec("DROP TRIGGER t_refuse");
    // Row 500 is written directly and never enters the cache, so only the table knows it. Getting
    // 501 afterwards shows that the next id does not come from the cached views.
    Exec(
        "INSERT INTO tbl_view(fl_view_id, fl_view_name, fl_view_type, fl_view_layout, fl_view_cameras) "
        "VALUES(500, 'elsewhere', 1, 2, '')");
    ASSERT_EQ(m_pViews->AddElement(view), 0);
    EXPECT_EQ(view.m_nViewId, 501);
}

TEST_F(ViewTest, DeletingSeveralIsAllOrNothing)
{
    // Sixty views are enough for the delete to go past a first batch before reaching the last id,
    // which the trigger protects.
    std::list<int> ids;
    for (int n = 0; n < 60; ++n) {
        CViewBean view = UserView("v" + std::to_string(n), {{0, static_cast<unsigned long long>(n)}});
        ASSERT_EQ(m_pViews->AddElement(view), 0);
        ids.push_back(view.m_nViewId);
    }
    const int count = CachedCount();
    // The delete fails on a late id, after the first batch went through.
    Exec("CREATE TRIGGER t_keep BEFORE DELETE ON tbl_view WHEN OLD.fl_view_id=" + std::to_string(ids.back()) +
         " BEGIN SELECT RAISE(ABORT, 'kept'); END");
    const size_t events = m_oEvents.Events().size();
    // The delete fails, yet the cache keeps every view, the table still holds as many rows as the
    // cache, and no event is sent. So the rows deleted before the protected id were rolled back as
    // well.
    EXPECT_NE(m_pViews->DelElements(ids), 0);
    EXPECT_EQ(CachedCount(), count);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_view"), count);
    EXPECT_EQ(m_oEvents.Events().size(), events);

    Exec("DROP TRIGGER t_keep");
    // With the trigger gone, all sixty are removed and each id is announced once, in list order,
    // starting with the first.
    EXPECT_EQ(m_pViews->DelElements(ids), 0);
    EXPECT_EQ(CachedCount(), count - 60);
    const std::vector<std::string> seen = m_oEvents.OfType(22);
    ASSERT_EQ(seen.size(), events + 60);
    EXPECT_EQ(seen[events], std::to_string(ids.front()) + ":2");
    // An empty list succeeds and announces nothing.
    EXPECT_EQ(m_pViews->DelElements({}), 0);
    EXPECT_EQ(m_oEvents.OfType(22).size(), events + 60);
}

TEST_F(ViewTest, ConcurrentAddsGetOneNameOnceAndTheirOwnIds)
{
    constexpr int kThreads = 8;
    // Slots start at -1. A thread whose own add failed leaves -1, which the GetView check below
    // then rejects.
    std::vector<int> sameResult(kThreads, -1);
    std::vector<int> ownIds(kThreads, -1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread writes only its own slots, and all threads are joined before the slots are
        // read, so the vectors need no lock.
        threads.emplace_back([this, t, &sameResult, &ownIds] {
            CViewBean same = UserView("Same", {});
            sameResult[t] = m_pViews->AddElement(same);
            CViewBean own = UserView("own" + std::to_string(t), {{0, static_cast<unsigned long long>(t)}});
            if (m_pViews->AddElement(own) == 0) {
                ownIds[t] = own.m_nViewId;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Exactly one of the eight "Same" adds wins, and the other seven get kNameExist.
    EXPECT_EQ(std::count(sameResult.begin(), sameResult.end(), 0), 1);
    EXPECT_EQ(std::count(sameResult.begin(), sameResult.end(), CViewManager::kNameExist), kThreads - 1);
    EXPECT_EQ(std::set<int>(ownIds.begin(), ownIds.end()).size(), static_cast<size_t>(kThreads));
    for (int t = 0; t < kThreads; ++t) {
        CViewBean cached;
        ASSERT_EQ(CViewManager::GetView(ownIds[t], cached), 0) << t;
        EXPECT_EQ(cached.m_strName, "own" + std::to_string(t));
        // Each thread's window 0 camera is its own index, so the stored text shows that no
        // thread's data landed in another thread's row.
        EXPECT_EQ(StoredCameras(ownIds[t]), std::to_string(t));
    }
}

TEST_F(ViewTest, TheLoadConditionReadsOnlyTheViewTable)
{
    std::list<CViewBean> views;
    // The five type-0 rows are the default views.
    EXPECT_EQ(m_pViews->QueryElement("fl_view_type=0", &views), 0);
    EXPECT_EQ(views.size(), 5U);
    // The list is given an entry before the failing query to show that a refused condition empties
    // the output list.
    views.push_back(CViewBean());
    EXPECT_NE(m_pViews->QueryElement("fl_view_id IN (SELECT fl_group_id FROM tbl_group)", &views), 0);
    EXPECT_TRUE(views.empty());
}

// With order 0 the list keeps id order. Order 1 sorts by byte value, so empty names come first and
// upper case comes before lower case. Order 2 is the exact reverse of order 1.
TEST_F(ViewTest, TheFacadeListsViewsByName)
{
    for (const char* name : {"b", "A", "a", "B"}) {
        CViewBean view = UserView(name, {});
        ASSERT_EQ(m_pViews->AddElement(view), 0);
    }
    CServiceManager* service = CServiceManager::GetInstance();
    std::list<CViewBean> views;
    ASSERT_EQ(service->ViewQueryElement(views, 0), 0);
    ASSERT_EQ(views.size(), 9U);
    EXPECT_EQ(views.front().m_nViewId, 1);
    EXPECT_EQ(views.back().m_strName, "B");

    views.clear();
    ASSERT_EQ(service->ViewQueryElement(views, 1), 0);
    EXPECT_EQ(Names(views), (std::vector<std::string>{"", "", "", "", "", "A", "B", "a", "b"}));
    views.clear();
    ASSERT_EQ(service->ViewQueryElement(views, 2), 0);
    EXPECT_EQ(Names(views), (std::vector<std::string>{"b", "a", "B", "A", "", "", "", "", ""}));

    CViewBean one;
    EXPECT_EQ(service->ViewGetElement(2, one), 0);
    EXPECT_EQ(one.m_nLayout, 2);
    // An unknown id gives 8, not 0.
    EXPECT_EQ(service->ViewGetElement(777, one), 8);
}

TEST(NameOrder, AscendingStableAndItsReverse)
{
    struct Case {
        int order;
        std::vector<int> ids;  // of groups named Lobby 2, Lobby, "", Lobby, b (ids 1 to 5)
    };
    // Order 1 is ascending and stable: the two "Lobby" entries, ids 2 and 4, keep their input
    // order. Order 2 and -1 both give the exact reverse, so 4 comes before 2. Order 0 keeps the
    // input order. Groups and cameras sort the same way.
    const Case cases[] = {{1, {3, 2, 4, 1, 5}}, {2, {5, 1, 4, 2, 3}}, {-1, {5, 1, 4, 2, 3}}, {0, {1, 2, 3, 4, 5}}};
    const char* names[] = {"Lobby 2", "Lobby", "", "Lobby", "b"};
    for (const Case& c : cases) {
        std::list<CGroupBean> groups;
        std::list<CCameraBean> cameras;
        for (int n = 0; n < 5; ++n) {
            CGroupBean group;
            group.m_nGroupId = n + 1;
            group.m_strName = names[n];
            groups.push_back(group);
            CCameraBean camera;
            camera.m_ullCameraId = static_cast<unsigned long long>(n + 1);
            camera.m_strName = names[n];
            cameras.push_back(camera);
        }
        SortByName<CGroupBean, CGroupGreater>(groups, c.order);
        SortByName<CCameraBean, CCameraGreater>(cameras, c.order);
        std::vector<int> groupIds;
        std::vector<int> cameraIds;
        for (const CGroupBean& group : groups) {
            groupIds.push_back(group.m_nGroupId);
        }
        for (const CCameraBean& camera : cameras) {
            cameraIds.push_back(static_cast<int>(camera.m_ullCameraId));
        }
        EXPECT_EQ(groupIds, c.ids) << c.order;
        EXPECT_EQ(cameraIds, c.ids) << c.order;
    }
    // Bytes compare unsigned: a UTF-8 name goes after every ASCII one.
    EXPECT_TRUE(CViewGreater(1)(CViewBean(), CViewBean()) == false);
    EXPECT_TRUE(NameLess("Z", "\xC3\xA9"));
}

TEST(ScreenLayout, SixScreensStartAtTwo)
{
    CServiceManager* service = CServiceManager::GetInstance();
    struct Case {
        int screen;
        int result;
    };
    // Screens 0 to 5 are accepted. -1 and 6 give 5000, and a refused get leaves the output at 77.
    for (const Case& c : {Case{-1, 5000}, Case{0, 0}, Case{5, 0}, Case{6, 5000}}) {
        int layout = 77;
        EXPECT_EQ(service->AvSetLayout(c.screen, 14), c.result) << c.screen;
        EXPECT_EQ(service->AvGetLayout(c.screen, layout), c.result) << c.screen;
        EXPECT_EQ(layout, c.result == 0 ? 14 : 77) << c.screen;
        // Each tested screen is set back to 2 on the shared service instance.
        service->AvSetLayout(c.screen, 2);
    }
    int layout = 0;
    // The loop never sets screen 3, so reading 2 here shows the layout a screen starts with.
    EXPECT_EQ(service->AvGetLayout(3, layout), 0);
    EXPECT_EQ(layout, 2);
}

class ViewServiceTest : public ServiceTest
{};

TEST_F(ViewServiceTest, TheStartedServiceStoresAndAnnouncesViews)
{
    EventLog events;
    ASSERT_EQ(Service()->ViewAttachEvent(&events), 0);
    // Attaching the same log a second time gives 7, and detaching it a second time gives 8.
    EXPECT_EQ(Service()->ViewAttachEvent(&events), 7);
    CViewBean view = UserView("Gate", {{0, 5}});
    ASSERT_EQ(Service()->ViewAddElement(view), 0);
    // The modify adds window 1 and is announced as ":1", between the add's ":2" and the delete's
    // ":2".
    view.m_oCameraMap[1] = 9;
    EXPECT_EQ(Service()->ViewModifyElement(view), 0);
    std::list<int> ids{view.m_nViewId};
    EXPECT_EQ(Service()->ViewDelElements(ids), 0);
    const std::string id = std::to_string(view.m_nViewId);
    EXPECT_EQ(events.OfType(22), (std::vector<std::string>{id + ":2", id + ":1", id + ":2"}));
    EXPECT_EQ(Service()->ViewDetachEvent(&events), 0);
    EXPECT_EQ(Service()->ViewDetachEvent(&events), 8);
}
