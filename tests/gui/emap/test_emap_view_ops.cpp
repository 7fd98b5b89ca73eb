// The map view's editing, hot-spot drops, alarm marks, live video and locating, offscreen, on the
// real service and the device stand-in.
#include "emap_edit_env.h"

#include "api/api_service.h"
#include "common/common_observer.h"
#include "common/common_pooljob.h"
#include "gui/common/tree_item_bean.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/emap/map_chosen.h"
#include "gui/emap/map_graphics_item.h"
#include "gui/emap/map_tree_wdt.h"
#include "gui/emap/map_widget.h"
#include "gui/pane/video_play_dlg.h"
#include "gui/pane/widget_form.h"
#include "records/api_data_alarm.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "ui_map_chosen.h"
#include "util/api_util.h"
#include "vodrel_sim.h"

#include <QDialog>
#include <QDir>
#include <QDrag>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <list>
#include <memory>

namespace {

// Counts the service's alarm notices; attached after the view, so the view has its copy first.
class AlarmWatch : public IObserver<CEmapAlarmBean>
{
public:
    // Only counts the notices, so a test can wait until a notice has been delivered even when no
    // item changes. The counter is atomic, so the test's wait loop can read it without a lock.
    void Update(const CEmapAlarmBean&) override { ++count; }
    std::atomic<int> count{0};
};

// Depth-first, in row order: each row is checked before its children, so the first match in that
// order is returned. An invalid index means no row matched. The user-type check matters because
// QVariant equality converts between numeric types. A group id stored as int 5 would otherwise
// match a camera id stored as unsigned long long 5.
QModelIndex FindRow(TreeModel* model, const QVariant& value, const QModelIndex& parent)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        const QVariant own = model->GetNode(index)->GetBean().m_oValue;
        if (own == value && own.userType() == value.userType()) {
            return index;
        }
        const QModelIndex below = FindRow(model, value, index);
        if (below.isValid()) {
            return below;
        }
    }
    return QModelIndex();
}

class MapViewOpsTest : public EmapEditTest
{
protected:
    // If the base setup failed fatally, no view is built over the missing environment. The file
    // chooser is replaced so the dialog's path button returns m_strChosen without opening a native
    // dialog. The view starts in edit mode at 800 x 600, and the scene-to-viewport mapping used by
    // the drops depends on that size.
    void SetUp() override
    {
        EmapEditTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        MapChosen::SetFileChooser(
            [this](QWidget*, const QString&, const QString&, const QString&) { return m_strChosen; });
        m_pView = std::make_unique<MapWidget>();
        m_pView->resize(800, 600);
        m_pView->setReviewMode(false);
        m_pView->show();
    }
    // The view goes first, before the chooser is reset and the environment is torn down. The view
    // must not outlive what it uses, and the chooser lambda captures this.
    void TearDown() override
    {
        m_pView.reset();
        MapChosen::SetFileChooser(nullptr);
        EmapEditTest::TearDown();
    }

    // Shows the map with its stored view (full size for a new one).
    void Show(int mapId)
    {
        // Any map id is opened through the back-to-parent slot. The assertion makes a wrong map
        // fatal inside the helper, so callers that must stop wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        m_pView->backParentMapSlot(mapId);
        ASSERT_EQ(m_pView->currentMapId(), mapId);
    }
    // The map "Site" with a hot spot of Gate, shown with its item.
    void ShowSiteWithGate(int* site, int* gate)
    {
        *site = AddMap("Site", 0);
        *gate = AddSpot(*site, m_ullGate);
        // The item lookup below needs the map to be shown, so a failure to show it ends the helper
        // here.
        ASSERT_NO_FATAL_FAILURE(Show(*site));
        ASSERT_NE(Spot(*gate), nullptr);
    }
    // The map dialog as the operator fills it: a chosen picture, a name, OK.
    void Submit(const QString& name, const QString& picture)
    {
        // Requires the dialog to be opened already by an add or modify click. m_strChosen is set
        // before the path button is clicked because the replaced chooser reads it at click time.
        // The order is picture, then name, then OK.
        MapChosen* dialog = m_pView->mapChosen();
        ASSERT_TRUE(dialog->isVisible());
        m_strChosen = picture;
        dialog->GetUi()->pathBtn->click();
        dialog->GetUi()->mapNameEdit->setText(name);
        dialog->GetUi()->okBtn->click();
    }
    // The copies in the map folder (named by time), not the view's own files.
    QStringList Copies() const
    {
        // Names of digits, an optional dash with digits, and an extension match: "123.png" and
        // "123-2.jpg" do, "site.plan.png" does not. Pictures written by the tests are therefore
        // not counted as copies. The expression is static, so it is compiled once.
        static const QRegularExpression copy(QStringLiteral("^\\d+(-\\d+)?\\.\\w+$"));
        QStringList names;
        for (const QString& name : QDir(MapFolder()).entryList(QDir::Files)) {
            if (copy.match(name).hasMatch()) {
                names.append(name);
            }
        }
        return names;
    }
    std::list<CEmapBean> Maps() const
    {
        std::list<CEmapBean> maps;
        Service()->EmapQueryElement(maps);
        return maps;
    }
    // The first stored map with that name. -1 when none is stored, which the tests use to prove
    // that a map was not stored or was deleted.
    int MapId(const std::string& name) const
    {
        for (const CEmapBean& map : Maps()) {
            if (map.m_strName == name) {
                return map.m_nEmapId;
            }
        }
        return -1;
    }
    // Searches only the items the view shows, not the service. A null result is how the tests
    // prove an item was removed from the scene.
    MapGraphicsItem* Spot(int id) const
    {
        for (MapGraphicsItem* item : m_pView->spotItems()) {
            if (item->getId() == id) {
                return item;
            }
        }
        return nullptr;
    }
    // Same as Spot, over the hot-zone items.
    MapGraphicsItem* Zone(int id) const
    {
        for (MapGraphicsItem* item : m_pView->zoneItems()) {
            if (item->getId() == id) {
                return item;
            }
        }
        return nullptr;
    }
    // Raises stand-in alarms on the recorder's channel 1 (Gate) until `done`, bounded.
    bool RaiseUntil(const std::function<bool()>& done)
    {
        QElapsedTimer since;
        since.start();
        VSIM_RaiseAlarm("nvr", 1, 1, "");
        return WaitUntil(
            [&] {
                VSIM_Advance(10);
                if (!done() && since.elapsed() > 500) {
                    VSIM_RaiseAlarm("nvr", 1, 1, "");
                    since.restart();
                }
                return done();
            },
            30000);
    }
    // A camera of the recorder's second channel in a group of its own, "Alpha"; the group also holds
    // the first channel (Gate's device) as "Charlie".
    void AddTrio()
    {
        // A group with device id -1, imported with two cameras by code "<recorder>#2" and
        // "<recorder>#1", where the recorder number comes from Gate's channel device.
        CGroupBean group;
        group.m_nDevId = -1;
        group.m_strName = "Trio";
        ASSERT_EQ(Service()->GroupAddElement(group), 0);
        m_nTrio = group.m_nGroupId;
        const int recorder = ParentOf(CCommonUtil::DevIdOfCameraId(m_ullGate));
        CCameraInfo second;
        second.m_strCode = std::to_string(recorder) + "#2";
        second.m_strName = "Alpha";
        CCameraInfo first;
        first.m_strCode = std::to_string(recorder) + "#1";
        first.m_strName = "Charlie";
        std::list<CCameraInfo> cameras{first, second};
        ASSERT_EQ(Service()->GroupImportCamera(m_nTrio, cameras), 0);
        // The member list is read only after the global pool has drained, so jobs queued there are
        // finished first.
        ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
        std::list<CCameraBean> members;
        ASSERT_EQ(Service()->GroupGetCameraList(m_nTrio, members, 1), 0);
        ASSERT_EQ(members.size(), 2U);
        // Each member is renamed by device: the member on Gate's device becomes Charlie and the
        // other becomes Alpha. Alpha's camera id is kept for the drops.
        for (const CCameraBean& member : members) {
            CCameraBean named = member;
            named.m_strName =
                CCommonUtil::DevIdOfCameraId(member.m_ullCameraId) == CCommonUtil::DevIdOfCameraId(m_ullGate)
                    ? "Charlie"
                    : "Alpha";
            ASSERT_EQ(Service()->GroupSetCamera(member.m_ullCameraId, named), 0);
            if (named.m_strName == "Alpha") {
                m_ullAlpha = member.m_ullCameraId;
            }
        }
    }
    static int ParentOf(int channelDevice)
    {
        CDeviceBean channel;
        CServiceManager::GetInstance()->DevGetElement(channelDevice, channel);
        const std::string code = channel.m_strDevCode;
        return std::stoi(code.substr(0, code.find('#')));
    }
    // Drops a tree-row payload at a scene point of the shown map.
    Qt::DropAction DropAt(const QPointF& scenePoint, int nodeType, const QVariant& id, int type = 1002)
    {
        // A non-zero type sends the three properties the view reads from a tree row. Type 0 sends
        // a local file URL instead, as a desktop drag would. The mime data is allocated with new
        // because QDrag takes ownership of it.
        auto data = new QMimeData;
        if (type != 0) {
            data->setProperty("type", type);
            data->setProperty("lNodeType", nodeType);
            data->setProperty("id", id);
        } else {
            data->setUrls({QUrl::fromLocalFile(AppPath(QStringLiteral("pictures/site.png")))});
        }
        QDrag drag(m_pView->viewport());
        drag.setMimeData(data);
        // The scene point is mapped to viewport coordinates, so the drop lands on that scene point
        // at the view's current zoom and scroll.
        return DropOn(m_pView->viewport(), &drag, m_pView->mapFromScene(scenePoint));
    }

    std::unique_ptr<MapWidget> m_pView;
    // Returned by the replaced file chooser each time the dialog's path button is clicked.
    QString m_strChosen;
    // -1 and 0 until AddTrio has run. Only tests that call AddTrio may use these two fields.
    int m_nTrio = -1;
    unsigned long long m_ullAlpha = 0;
};

TEST_F(MapViewOpsTest, AddingAMapCopiesItsPictureAndAFailureLeavesNothing)
{
    // The spy is made before the first add, so its count covers only this test's maps.
    QSignalSpy added(m_pView.get(), &MapWidget::mainMapAdded);
    const QString plan = WritePicture(QStringLiteral("site.plan.png"));
    m_pView->addMapBtnClick();
    Submit(QStringLiteral("Site"), plan);
    const int site = MapId("Site");
    ASSERT_NE(site, -1);
    EXPECT_EQ(m_pView->currentMapId(), site);
    EXPECT_EQ(added.count(), 1);
    EXPECT_FALSE(m_pView->mapChosen()->isVisible());
    CEmapBean record;
    ASSERT_EQ(Service()->EmapGetElement(site, record), 0);
    // The stored path must be absolute and inside the map folder. The suffix is the source's last
    // one: "site.plan.png" gives "png".
    const QFileInfo copy(QString::fromStdString(record.m_strPicSrc));
    EXPECT_TRUE(copy.isAbsolute());
    EXPECT_TRUE(copy.exists());
    EXPECT_EQ(copy.absolutePath(), QFileInfo(MapFolder()).absoluteFilePath());
    EXPECT_EQ(copy.suffix(), QStringLiteral("png"));
    EXPECT_EQ(Copies().size(), 1);

    // The same name again (2028): no second copy, the dialog stays open.
    m_pView->addMapBtnClick();
    Submit(QStringLiteral("Site"), plan);
    EXPECT_EQ(PopTexts(), QStringList{QStringLiteral("The e-map name already exists.")});
    EXPECT_TRUE(m_pView->mapChosen()->isVisible());
    EXPECT_EQ(Copies().size(), 1);
    ClearPops();

    // A file that is no picture: the text of code 6, nothing copied or stored.
    QFile notes(AppPath(QStringLiteral("pictures/notes.png")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture at all");
    notes.close();
    // The dialog is still open from the refused duplicate, so Submit can fill it again without a
    // new click.
    Submit(QStringLiteral("Yard"), notes.fileName());
    EXPECT_EQ(PopTexts(), QStringList{QStringLiteral("I/O failed.")});
    EXPECT_EQ(MapId("Yard"), -1);
    EXPECT_EQ(Copies().size(), 1);
    EXPECT_TRUE(m_pView->mapChosen()->isVisible());
}

TEST_F(MapViewOpsTest, ACopyThatCannotBeMadeStoresNothing)
{
    // A file where the map folder should be.
    QFile blocker(MapFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_pView->addMapBtnClick();
    Submit(QStringLiteral("Site"), WritePicture(QStringLiteral("site.png")));
    EXPECT_EQ(PopTexts(), QStringList{QStringLiteral("I/O failed.")});
    EXPECT_TRUE(Maps().empty());
    // -1: no map was stored, so none is shown.
    EXPECT_EQ(m_pView->currentMapId(), -1);
    EXPECT_TRUE(m_pView->mapChosen()->isVisible());
}

TEST_F(MapViewOpsTest, HotZonesAddedAtTheCentreAndAFailedZoneLeavesNoChildMap)
{
    const int site = AddMap("Site", 0);
    const int annexHolder = AddMap("Holder", site);
    // An existing zone named "Annex", used later for the duplicate-name case.
    AddZone(site, annexHolder, "Annex");
    Show(site);
    const int copiesBefore = Copies().size();

    m_pView->onAddAreaClick();
    Submit(QStringLiteral("North"), WritePicture(QStringLiteral("north.jpg"), QSize(320, 240), "JPG"));
    const int north = MapId("North");
    ASSERT_NE(north, -1);
    std::list<CHotzoneBean> zones;
    ASSERT_EQ(Service()->HotzoneQueryElement(zones), 0);
    const auto zone =
        std::find_if(zones.begin(), zones.end(), [north](const CHotzoneBean& z) { return z.m_nEmapId == north; });
    ASSERT_NE(zone, zones.end());
    EXPECT_EQ(zone->m_strName, "North");
    EXPECT_EQ(zone->m_nParentEmapId, site);
    // The new zone sits at the scene point under the viewport's centre. Its coordinates are
    // truncated towards zero by static_cast, which the two checks below repeat.
    const QPointF centre = m_pView->mapToScene(QPoint(m_pView->width() / 2, m_pView->height() / 2));
    EXPECT_EQ(zone->m_nXPos, static_cast<int>(centre.x()));
    EXPECT_EQ(zone->m_nYPos, static_cast<int>(centre.y()));
    ASSERT_NE(Zone(zone->m_nHotzoneId), nullptr);
    EXPECT_EQ(Copies().size(), copiesBefore + 1);
    CEmapBean child;
    ASSERT_EQ(Service()->EmapGetElement(north, child), 0);
    EXPECT_EQ(QFileInfo(QString::fromStdString(child.m_strPicSrc)).suffix(), QStringLiteral("jpg"));

    // A zone name already used (2030): the child map made for it and its copy go again.
    const size_t maps = Maps().size();
    m_pView->onAddAreaClick();
    Submit(QStringLiteral("Annex"), WritePicture(QStringLiteral("annex.png")));
    EXPECT_EQ(PopTexts(), QStringList{QStringLiteral("The hot zone name already exists.")});
    EXPECT_EQ(MapId("Annex"), -1);
    EXPECT_EQ(Maps().size(), maps);
    EXPECT_EQ(Copies().size(), copiesBefore + 1);
    EXPECT_TRUE(m_pView->mapChosen()->isVisible());
}

TEST_F(MapViewOpsTest, SevenLevelsAtMost)
{
    QList<int> chain;
    int parent = 0;
    // Each level is a child of the previous one and is reached from it by a zone. The chain holds
    // seven map ids, with chain[0] at the top.
    for (int level = 1; level <= 7; ++level) {
        parent = AddMap("Level " + std::to_string(level), parent);
        if (!chain.isEmpty()) {
            AddZone(chain.last(), parent, "To level " + std::to_string(level));
        }
        chain.append(parent);
    }
    Show(chain[6]);
    // Six ancestors put the shown map at level seven, so one more child zone is refused.
    EXPECT_EQ(m_pView->parentMapIds().size(), 6);
    m_pView->onAddAreaClick();
    EXPECT_FALSE(m_pView->mapChosen()->isVisible());
    EXPECT_EQ(PopTexts(), QStringList{QStringLiteral("Up to seven layers of maps are allowed.")});
    // Kind 1 here, while the hot-zone selection refusal in the next test has kind 0.
    EXPECT_EQ(PopKinds(), QList<int>{1});
    ClearPops();
    Show(chain[5]);
    m_pView->onAddAreaClick();
    EXPECT_TRUE(m_pView->mapChosen()->isVisible());
    EXPECT_TRUE(PopTexts().isEmpty());
}

TEST_F(MapViewOpsTest, ModifyingAMapRenamesItsZonesAndReplacesItsPicture)
{
    const int site = AddMap("Site", 0);
    const int north = AddMap("North", site);
    const int zone = AddZone(site, north, "North");
    Show(north);
    CEmapBean before;
    ASSERT_EQ(Service()->EmapGetElement(north, before), 0);
    m_pView->onModMapClick();
    EXPECT_EQ(m_pView->mapChosen()->GetName(), QStringLiteral("North"));
    EXPECT_EQ(m_pView->mapChosen()->GetPath(), QString::fromStdString(before.m_strPicSrc));
    // The stored picture kept: copied again under a new name, the old one deleted.
    m_strChosen.clear();
    m_pView->mapChosen()->GetUi()->mapNameEdit->setText(QStringLiteral("North wing"));
    m_pView->mapChosen()->GetUi()->okBtn->click();
    CEmapBean after;
    ASSERT_EQ(Service()->EmapGetElement(north, after), 0);
    EXPECT_EQ(after.m_strName, "North wing");
    EXPECT_NE(after.m_strPicSrc, before.m_strPicSrc);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(after.m_strPicSrc)));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(before.m_strPicSrc)));
    CHotzoneBean renamed;
    ASSERT_EQ(Service()->HotzoneGetElement(zone, renamed), 0);
    EXPECT_EQ(renamed.m_strName, "North wing");
    EXPECT_FALSE(m_pView->mapChosen()->isVisible());
    EXPECT_EQ(m_pView->currentMapId(), north);
}

TEST_F(MapViewOpsTest, ModifyingAHotZoneRenamesItAndReplacesItsChildsPicture)
{
    const int site = AddMap("Site", 0);
    const int north = AddMap("North", site);
    const int zone = AddZone(site, north, "North");
    Show(site);
    CEmapBean before;
    ASSERT_EQ(Service()->EmapGetElement(north, before), 0);
    // None selected: a note; two selected: a refusal.
    m_pView->onModAreaClick();
    EXPECT_EQ(PopKinds(), QList<int>{1});
    ClearPops();
    AddZone(site, AddMap("South", site), "South");
    // Reloads the items so the new South zone is shown and can be selected together with North.
    m_pView->loadMapItems();
    for (MapGraphicsItem* item : m_pView->zoneItems()) {
        item->setSelected(true);
    }
    m_pView->onModAreaClick();
    EXPECT_EQ(PopTexts(), QStringList{QStringLiteral("Please select a hot zone.")});
    EXPECT_EQ(PopKinds(), QList<int>{0});
    EXPECT_FALSE(m_pView->mapChosen()->isVisible());
    ClearPops();
    for (MapGraphicsItem* item : m_pView->zoneItems()) {
        // Leaves exactly one zone selected, which the modify click below requires.
        item->setSelected(item->getId() == zone);
    }

    m_pView->onModAreaClick();
    EXPECT_EQ(m_pView->mapChosen()->GetName(), QStringLiteral("North"));
    Submit(QStringLiteral("North hall"), WritePicture(QStringLiteral("north-hall.bmp"), QSize(200, 100), "BMP"));
    CHotzoneBean renamed;
    ASSERT_EQ(Service()->HotzoneGetElement(zone, renamed), 0);
    EXPECT_EQ(renamed.m_strName, "North hall");
    CEmapBean after;
    ASSERT_EQ(Service()->EmapGetElement(north, after), 0);
    EXPECT_EQ(after.m_strName, "North hall");
    EXPECT_EQ(QFileInfo(QString::fromStdString(after.m_strPicSrc)).suffix(), QStringLiteral("bmp"));
    // The replaced picture goes, as for a map.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(before.m_strPicSrc)));
    EXPECT_EQ(Zone(zone)->getName(), QStringLiteral("North hall"));
    EXPECT_FALSE(m_pView->mapChosen()->isVisible());
}

TEST_F(MapViewOpsTest, DeletingAMapTakesItsSubtreeAndOnlyPicturesInTheMapFolder)
{
    const int site = AddMap("Site", 0);
    const int north = AddMap("North", site);
    const int deep = AddMap("Deep", north);
    AddZone(site, north, "North");
    AddZone(north, deep, "Deep");
    const int yard = AddMap("Yard", 0);
    // North's record names a picture outside the map folder: it stays.
    CEmapBean northRecord;
    ASSERT_EQ(Service()->EmapGetElement(north, northRecord), 0);
    const QString outside = WritePicture(QStringLiteral("north-own.png"));
    northRecord.m_strPicSrc = outside.toStdString();
    ASSERT_EQ(Service()->EmapModifyElement(northRecord, 1), 0);
    CEmapBean deepRecord;
    ASSERT_EQ(Service()->EmapGetElement(deep, deepRecord), 0);
    CEmapBean siteRecord;
    ASSERT_EQ(Service()->EmapGetElement(site, siteRecord), 0);

    Show(north);
    // The handler answers the next modal question with accept, which acts as Yes. Each delete
    // below needs its own handler.
    AnswerNextModal([](QWidget* box) { qobject_cast<QDialog*>(box)->accept(); });
    m_pView->onDelMapClick();
    EXPECT_EQ(MapId("North"), -1);
    EXPECT_EQ(MapId("Deep"), -1);
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(deepRecord.m_strPicSrc)));
    // The deleted map's parent is shown, and Site's only zone led to North, so no zone item is
    // left.
    EXPECT_EQ(m_pView->currentMapId(), site);
    EXPECT_TRUE(m_pView->zoneItems().isEmpty());

    // The main map: the first map that can be shown takes its place.
    QSignalSpy gone(m_pView.get(), &MapWidget::delMainMap);
    AnswerNextModal([](QWidget* box) { qobject_cast<QDialog*>(box)->accept(); });
    m_pView->onDelMapClick();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(siteRecord.m_strPicSrc)));
    // Deleting Site, a top-level map, shows the other top-level map, Yard. delMainMap is emitted
    // only when no map is left, as the next delete shows.
    EXPECT_EQ(m_pView->currentMapId(), yard);
    EXPECT_EQ(gone.count(), 0);
    AnswerNextModal([](QWidget* box) { qobject_cast<QDialog*>(box)->accept(); });
    m_pView->onDelMapClick();
    EXPECT_EQ(m_pView->currentMapId(), -1);
    EXPECT_EQ(gone.count(), 1);
    // With no map left, the add button is the view's visible control.
    EXPECT_TRUE(m_pView->addMapButton()->isVisibleTo(m_pView.get()));
    EXPECT_TRUE(Maps().empty());
}

TEST_F(MapViewOpsTest, ZoneItemGoesWithItsRecordAndTheMapsBelow)
{
    const int site = AddMap("Site", 0);
    const int north = AddMap("North", site);
    const int deep = AddMap("Deep", north);
    const int zone = AddZone(site, north, "North");
    AddZone(north, deep, "Deep");
    Show(site);
    ASSERT_NE(Zone(zone), nullptr);
    // Exactly one zone is selected, so the delete applies to it alone.
    Zone(zone)->setSelected(true);
    AnswerNextModal([](QWidget* box) { qobject_cast<QDialog*>(box)->accept(); });
    m_pView->onDelAreaClick();
    EXPECT_EQ(Zone(zone), nullptr);
    EXPECT_EQ(MapId("North"), -1);
    EXPECT_EQ(MapId("Deep"), -1);
    EXPECT_EQ(m_pView->currentMapId(), site);
    // Nothing selected: the hint, no question.
    m_pView->onDelAreaClick();
    EXPECT_EQ(PopTexts(), QStringList{QStringLiteral("Please select a hot zone.")});
}

TEST_F(MapViewOpsTest, DropTable)
{
    ASSERT_NO_FATAL_FAILURE(AddTrio());
    // A 640 x 480 picture: rows on its edge, at x 320 or y -240, place nothing, just like the rows
    // outside it.
    const int site = AddMap("Site", 0, QSize(640, 480));
    Show(site);
    const struct {
        const char* what;
        QPointF at;
        int type;  // 0: a file from the desktop
        int nodeType;
        bool camera;
        int spots;
    } rows[] = {
        {"camera inside", {-200, 100}, 1002, 1, true, 1}, {"camera on the border", {320, 0}, 1002, 1, true, 0},
        {"camera outside", {330, 0}, 1002, 1, true, 0},   {"group on the border", {0, -240}, 1002, 0, false, 0},
        {"group outside", {-400, 0}, 1002, 0, false, 0},  {"desktop file", {0, 0}, 0, 0, false, 0},
        {"other drag", {0, 0}, 1001, 1, true, 0},         {"decoder row", {0, 0}, 1002, 2, true, 0},
    };
    for (const auto& row : rows) {
        const int before = m_pView->spotItems().size();
        // Camera rows carry Alpha's id as unsigned long long and group rows the group id as int,
        // so the view sees different QVariant types.
        const QVariant id = row.camera ? QVariant(m_ullAlpha) : QVariant(m_nTrio);
        const Qt::DropAction action = DropAt(row.at, row.nodeType, id, row.type);
        EXPECT_EQ(m_pView->spotItems().size() - before, row.spots) << row.what;
        // The drop action is checked only for rows of another drag type and for the decoder row.
        // The remaining rows are checked only by their item count.
        if (row.type != 1002 || row.nodeType == 2) {
            EXPECT_EQ(action, Qt::IgnoreAction) << row.what;
        }
        if (row.spots == 1) {
            CHotspotBean spot;
            ASSERT_EQ(Service()->HotspotGetElement(m_pView->spotItems().last()->getId(), spot), 0);
            EXPECT_EQ(spot.m_nXPos, -200) << row.what;
            EXPECT_EQ(spot.m_nYPos, 100) << row.what;
            EXPECT_EQ(spot.m_ullCameraId, m_ullAlpha);
            EXPECT_EQ(spot.m_strName, "Alpha");
            EXPECT_EQ(spot.m_nEmapId, site);
            // Take it away again for the next rows.
            ASSERT_EQ(Service()->HotspotDelElement(spot.m_nHotspotId), 0);
            m_pView->loadMapItems();
        }
    }
    EXPECT_TRUE(PopTexts().isEmpty());
}

TEST_F(MapViewOpsTest, GroupDropsStepInNameOrderAndPlaceADeviceOnce)
{
    ASSERT_NO_FATAL_FAILURE(AddTrio());
    const int site = AddMap("Site", 0, QSize(640, 480));
    Show(site);
    // Left of the centre: to the right, in name order (Alpha, then Charlie).
    EXPECT_NE(DropAt(QPointF(-100, 20), 0, QVariant(m_nTrio)), Qt::IgnoreAction);
    ASSERT_EQ(m_pView->spotItems().size(), 2);
    std::list<CHotspotBean> spots;
    ASSERT_EQ(Service()->HotspotQueryElement(spots), 0);
    ASSERT_EQ(spots.size(), 2U);
    EXPECT_EQ(spots.front().m_strName, "Alpha");
    EXPECT_EQ(spots.front().m_nXPos, -100);
    EXPECT_EQ(spots.back().m_strName, "Charlie");
    EXPECT_EQ(spots.back().m_nXPos, -50);
    EXPECT_EQ(spots.back().m_nYPos, 20);

    // Gate is Charlie's device through another group: selected, nothing added, one message.
    for (MapGraphicsItem* item : m_pView->spotItems()) {
        item->setSelected(false);
    }
    // Gate's camera id differs from Charlie's, but both share a device, so the drop selects the
    // existing item and adds nothing.
    DropAt(QPointF(150, 0), 1, QVariant(m_ullGate));
    EXPECT_EQ(m_pView->spotItems().size(), 2);
    EXPECT_EQ(PopTexts(), QStringList{QStringLiteral("The camera already exists on the map.")});
    EXPECT_TRUE(m_pView->spotItems().last()->isSelected());
    EXPECT_FALSE(m_pView->spotItems().first()->isSelected());
    ClearPops();
    // The whole group again, right of the centre: nothing new, no message.
    DropAt(QPointF(200, 0), 0, QVariant(m_nTrio));
    EXPECT_EQ(m_pView->spotItems().size(), 2);
    EXPECT_TRUE(PopTexts().isEmpty());

    // Right of the centre a new group steps to the left.
    const int yard = AddMap("Yard", 0, QSize(640, 480));
    Show(yard);
    // A drop right of the centre steps to the left: 100, then 50. The list follows the service's
    // query order for Yard's spots.
    DropAt(QPointF(100, 0), 0, QVariant(m_nTrio));
    spots.clear();
    ASSERT_EQ(Service()->HotspotQueryElement(spots), 0);
    QList<int> xs;
    for (const CHotspotBean& spot : spots) {
        if (spot.m_nEmapId == yard) {
            xs.append(spot.m_nXPos);
        }
    }
    EXPECT_EQ(xs, (QList<int>{100, 50}));
}

TEST_F(MapViewOpsTest, NoDropIsPlacedWhileTheMapsHotSpotsCannotBeRead)
{
    ASSERT_NO_FATAL_FAILURE(AddTrio());
    const int site = AddMap("Site", 0, QSize(640, 480));
    const int gate = AddSpot(site, m_ullGate);
    Show(site);
    ASSERT_NE(Spot(gate), nullptr);
    // Its record goes past the view: the item stays and cannot be read.
    ASSERT_EQ(Service()->HotspotDelElement(gate), 0);
    CHotspotBean gone;
    const int unreadable = Service()->HotspotGetElement(gate, gone);
    ASSERT_NE(unreadable, 0);
    ClearPops();
    const struct {
        const char* what;
        int nodeType;
        QVariant id;
    } drops[] = {{"camera", 1, QVariant(m_ullAlpha)}, {"group", 0, QVariant(m_nTrio)}};
    for (const auto& d : drops) {
        DropAt(QPointF(-100, 20), d.nodeType, d.id);
        EXPECT_EQ(m_pView->spotItems().size(), 1) << d.what;
        // Both the camera drop and the group drop show the text of that read's code and place
        // nothing.
        EXPECT_EQ(PopTexts(), QStringList{TxtErrCode::GetInstance()->GetText(unreadable)}) << d.what;
        ClearPops();
    }
    std::list<CHotspotBean> spots;
    ASSERT_EQ(Service()->HotspotQueryElement(spots), 0);
    EXPECT_TRUE(spots.empty());
}

TEST_F(MapViewOpsTest, DeletingAHotSpotTakesItsItemAndRecordAfterYes)
{
    int site = -1;
    int gate = -1;
    ASSERT_NO_FATAL_FAILURE(ShowSiteWithGate(&site, &gate));
    CHotspotBean spot;

    // "No" keeps it.
    AnswerNextModal([](QWidget* box) { qobject_cast<QDialog*>(box)->reject(); });
    m_pView->onDelGrapItem(Spot(gate));
    ASSERT_NE(Spot(gate), nullptr);
    EXPECT_EQ(Service()->HotspotGetElement(gate, spot), 0);

    // From its own menu, after "Yes".
    AnswerNextModal([](QWidget* box) { qobject_cast<QDialog*>(box)->accept(); });
    m_pView->onDelGrapItem(Spot(gate));
    EXPECT_EQ(Spot(gate), nullptr);
    EXPECT_NE(Service()->HotspotGetElement(gate, spot), 0);

    // The tool button takes the selected one.
    const int again = AddSpot(site, m_ullGate);
    // The spot was added through the service, so the items are reloaded before the tool button can
    // find it selected.
    m_pView->loadMapItems();
    ASSERT_NE(Spot(again), nullptr);
    Spot(again)->setSelected(true);
    AnswerNextModal([](QWidget* box) { qobject_cast<QDialog*>(box)->accept(); });
    m_pView->onDelSpotClick();
    EXPECT_EQ(Spot(again), nullptr);
    EXPECT_NE(Service()->HotspotGetElement(again, spot), 0);
    EXPECT_TRUE(m_pView->spotItems().isEmpty());
    EXPECT_TRUE(PopTexts().isEmpty());
}

TEST_F(MapViewOpsTest, TheCameraTreeDragsOntoTheMap)
{
    const int site = AddMap("Site", 0, QSize(640, 480));
    Show(site);
    // The view must accept drops for the intercepted drag to be delivered.
    m_pView->setAcceptDrops(true);
    MapTreeWdt tree;
    tree.resize(262, 434);
    tree.show();
    TreeViewEx* view = tree.GetTreeView();
    view->expandAll();
    // Searching by an unsigned long long id finds Gate's camera row and not a group row with an
    // equal number.
    const QModelIndex gate = FindRow(tree.GetModel(), QVariant(m_ullGate), QModelIndex());
    ASSERT_TRUE(gate.isValid());
    view->scrollTo(gate);
    view->setCurrentIndex(gate);
    const QRect cell = view->visualRect(gate);
    const QPoint target = m_pView->mapFromScene(QPointF(10, 10));
    // Each drag the tree starts is replaced by a drop at scene point (10, 10) of the view's
    // viewport, so no drag loop runs.
    InterceptDrags([&](QDrag* drag) { return DropOn(m_pView->viewport(), drag, target); });
    // The press lands 30 pixels into the row's cell, on its text, so the drag starts from Gate's
    // row.
    DragRow(view, QPoint(cell.left() + 30, cell.center().y()));
    ASSERT_EQ(m_pView->spotItems().size(), 1);
    CHotspotBean spot;
    ASSERT_EQ(Service()->HotspotGetElement(m_pView->spotItems().first()->getId(), spot), 0);
    EXPECT_EQ(spot.m_ullCameraId, m_ullGate);
    EXPECT_EQ(spot.m_strName, "Gate");
}

TEST_F(MapViewOpsTest, AlarmMarksFollowTheServiceInViewModeOnly)
{
    // Site (level 1) leads to North (2), North to Deep (3); Gate and another camera lie on Deep.
    const int site = AddMap("Site", 0);
    const int north = AddMap("North", site);
    const int deep = AddMap("Deep", north);
    const int toNorth = AddZone(site, north, "North");
    const int toDeep = AddZone(north, deep, "Deep");
    const int gate = AddSpot(deep, m_ullGate, -100, 0);
    // A camera id on a channel no device has, placed on the same map. It must never be marked.
    const int quiet = AddSpot(deep, CCommonUtil::MakeCameraId(m_nHall, 999999), 100, 0);
    AlarmWatch watch;
    // Attached after the view, so the view has handled each notice before the count rises.
    ASSERT_EQ(Service()->EmapAlarmAttachEvent(&watch), 0);

    Show(deep);
    m_pView->setReviewMode(true);
    ASSERT_TRUE(RaiseUntil([&] { return Spot(gate) != nullptr && Spot(gate)->isAlarm(); }));
    EXPECT_TRUE(Spot(gate)->isAlarmPng());
    EXPECT_FALSE(Spot(quiet)->isAlarm());
    // The mark is carried up the chain: the zone leading to Deep on North, then the zone leading
    // to North on Site.
    Show(north);
    EXPECT_TRUE(Zone(toDeep)->isAlarm());
    Show(site);
    EXPECT_TRUE(Zone(toNorth)->isAlarm());

    // Edit mode: the blink stops, and a notice changes no item; view mode starts it again.
    Show(deep);
    m_pView->setReviewMode(false);
    EXPECT_FALSE(Spot(gate)->isAlarm());
    // Only notices counted after this point are awaited. processEvents then lets the view handle
    // anything queued before the item is checked in edit mode.
    const int notices = watch.count;
    ASSERT_TRUE(RaiseUntil([&] { return watch.count > notices; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(Spot(gate)->isAlarm());
    m_pView->setReviewMode(true);
    // Back in view mode Gate blinks again and the quiet spot does not.
    EXPECT_TRUE(Spot(gate)->isAlarm());
    EXPECT_FALSE(Spot(quiet)->isAlarm());

    // An empty notice stops every blink.
    m_pView->OnEventReport(CEmapAlarmBean());
    EXPECT_FALSE(Spot(gate)->isAlarm());

    // Two selected, one in alarm: both cleared through the service, one success message.
    ASSERT_TRUE(RaiseUntil([&] { return Spot(gate)->isAlarm(); }));
    ClearPops();
    Spot(gate)->setSelected(true);
    Spot(quiet)->setSelected(true);
    // Gate is in alarm and the quiet spot is not. Both are selected, and the clear gives exactly
    // one success message.
    m_pView->clearSelectedAlarms();
    EXPECT_EQ(PopTexts(), QStringList{QStringLiteral("Alarm cleared successfully.")});
    ASSERT_TRUE(WaitUntil([&] { return !Spot(gate)->isAlarm(); }));
    std::list<CAlarmTrapBean> pending;
    // The service must hold no pending alarm for Gate after the clear.
    Service()->EmapQueryHotsoptAlarmMess(gate, pending);
    EXPECT_TRUE(pending.empty());
    // Marked, but nothing pending in the service (8): no success claimed.
    ClearPops();
    CEmapAlarmBean stale;
    // A notice naming Gate marks it while the service holds nothing pending, so neither clear path
    // claims success.
    stale.m_oHotspotList.push_back(gate);
    m_pView->OnEventReport(stale);
    ASSERT_TRUE(Spot(gate)->isAlarm());
    m_pView->clearSelectedAlarms();
    EXPECT_TRUE(PopTexts().isEmpty());
    m_pView->clearAlarmSlot(Spot(gate), true);
    EXPECT_TRUE(PopTexts().isEmpty());
    // The empty notice clears the mark, so the next two clears find nothing in alarm and show the
    // hint.
    m_pView->OnEventReport(CEmapAlarmBean());
    // Nothing in alarm any more: the hint, no success.
    ClearPops();
    m_pView->clearSelectedAlarms();
    EXPECT_EQ(PopTexts(),
              QStringList{QStringLiteral("Please select the hot spot(s) where an alarm is being reported.")});
    ClearPops();
    m_pView->clearAlarmSlot(Spot(gate), true);
    EXPECT_EQ(PopTexts(),
              QStringList{QStringLiteral("Please select the hot spot(s) where an alarm is being reported.")});
    // The watch is a local, so it is detached before it goes out of scope.
    EXPECT_EQ(Service()->EmapAlarmDetachEvent(&watch), 0);
}

TEST_F(MapViewOpsTest, CameraRenamedAndRemovedInItsGroupAlsoWhileTheDeleteQuestionIsOpen)
{
    int site = -1;
    int gate = -1;
    ASSERT_NO_FATAL_FAILURE(ShowSiteWithGate(&site, &gate));

    CCameraBean renamed;
    ASSERT_EQ(Service()->GroupGetCamera(m_ullGate, renamed), 0);
    renamed.m_strName = "Gate east";
    ASSERT_EQ(Service()->GroupSetCamera(m_ullGate, renamed), 0);
    // The view takes up the new camera name after a delay, so the check polls.
    ASSERT_TRUE(WaitUntil([&] { return Spot(gate)->getName() == QStringLiteral("Gate east"); }));

    // The camera leaves its group while the operator is asked about deleting its hot spot.
    bool removedMeanwhile = false;
    // The camera is deleted from its group while the question is still open. The item is awaited
    // inside the handler, before the answer is given.
    AnswerNextModal([&](QWidget* box) {
        std::list<unsigned long long> cameras{m_ullGate};
        EXPECT_EQ(Service()->GroupDeleteCamera(cameras), 0);
        removedMeanwhile = WaitUntil([&] { return Spot(gate) == nullptr; });
        qobject_cast<QDialog*>(box)->accept();
    });
    m_pView->onDelGrapItem(Spot(gate));
    EXPECT_TRUE(removedMeanwhile);
    EXPECT_EQ(Spot(gate), nullptr);
    EXPECT_TRUE(PopTexts().isEmpty());
    // The item went later, out of the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_pView->spotItems().isEmpty());
}

TEST_F(MapViewOpsTest, LiveVideoFromAHotSpot)
{
    const int site = AddMap("Site", 0);
    const int gate = AddSpot(site, m_ullGate);
    Show(site);
    // Live video is exercised in view mode.
    m_pView->setReviewMode(true);
    MapGraphicsItem* item = Spot(gate);
    ASSERT_NE(item, nullptr);
    QSignalSpy opened(item, &MapGraphicsItem::openVideo);
    QSignalSpy placed(m_pView.get(), &MapWidget::openVideo);

    // "Live View" twice: one window, played and reported twice.
    item->preview(true);
    // The window is a Tool window parented to the view, titled with the hot spot's name.
    WidgetForm* window = item->getVideoWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTitle(), QStringLiteral("Gate"));
    EXPECT_EQ(window->parentWidget(), m_pView.get());
    EXPECT_TRUE(window->windowFlags() & Qt::Tool);
    item->preview(true);
    EXPECT_EQ(item->getVideoWindow(), window);
    EXPECT_EQ(opened.count(), 2);
    EXPECT_EQ(placed.count(), 2);
    EXPECT_TRUE(PopTexts().isEmpty());

    // The video drops: the disconnect text, the window closes.
    Q_EMIT window->GetPlayDlg()->closePlayView();
    EXPECT_EQ(PopTexts(), QStringList{QStringLiteral("Gate is disconnected from the network.")});
    EXPECT_EQ(PopKinds(), QList<int>{1});
    EXPECT_EQ(item->getVideoWindow(), nullptr);
    ClearPops();

    // A hot spot whose record is gone: the text of the code.
    const int stray = AddSpot(site, m_ullGate, 50, 50);
    // Reloading rebuilds the items, so Gate's item pointer is fetched again before it is used
    // below.
    m_pView->loadMapItems();
    item = Spot(gate);
    ASSERT_NE(Spot(stray), nullptr);
    MapGraphicsItem* strayItem = Spot(stray);
    // The record goes while the item stays, so preview shows the text of the failed read.
    ASSERT_EQ(Service()->HotspotDelElement(stray), 0);
    strayItem->preview(true);
    EXPECT_EQ(PopTexts(), QStringList{QStringLiteral("Object not found.")});
    EXPECT_EQ(PopKinds(), QList<int>{0});
    ClearPops();

    // Offline: the message, no window.
    VSIM_SetDeviceOnline("nvr", 0);
    ASSERT_TRUE(WaitUntil(
        [&] {
            VSIM_Advance(100);
            CDeviceBean device;
            Service()->DevGetElement(CCommonUtil::DevIdOfCameraId(m_ullGate), device);
            return !CTreeItemBean::IsOnlineState(device.m_nState);
        },
        30000));
    item->preview(true);
    EXPECT_EQ(PopTexts(), QStringList{QStringLiteral("The device is offline.")});
    EXPECT_EQ(item->getVideoWindow(), nullptr);
    VSIM_SetDeviceOnline("nvr", 1);
}

TEST_F(MapViewOpsTest, LocatingCyclesThroughTheMapsThatShowTheCamera)
{
    // Maps get ids in order: make the camera's maps 3rd and 7th stored.
    QList<int> maps;
    for (int i = 1; i <= 7; ++i) {
        maps.append(AddMap("Map " + std::to_string(i), 0));
    }
    const int low = maps[2];
    const int high = maps[6];
    // The higher map gets its spot first, so the cycle order below comes from the map ids and not
    // from the order the spots were added.
    AddSpot(high, m_ullGate, 10, 10);
    const int lowSpot = AddSpot(low, m_ullGate, 20, 20);
    Show(maps[0]);

    QList<int> shown;
    for (int i = 0; i < 3; ++i) {
        // Three clicks go low, high, then low again, and the located hot spot is selected.
        m_pView->leafClickSlot(m_ullGate);
        shown.append(m_pView->currentMapId());
    }
    EXPECT_EQ(shown, (QList<int>{low, high, low}));
    MapGraphicsItem* located = Spot(lowSpot);
    ASSERT_NE(located, nullptr);
    EXPECT_TRUE(located->isSelected());

    // The hot spot on the lower map moves: the next click starts again there.
    m_pView->leafClickSlot(m_ullGate);
    EXPECT_EQ(m_pView->currentMapId(), high);
    CHotspotBean moved;
    ASSERT_EQ(Service()->HotspotGetElement(lowSpot, moved), 0);
    moved.m_nXPos = 40;
    ASSERT_EQ(Service()->HotspotModifyElement(moved, 1), 0);
    // After Low's spot has moved, the next click shows Low.
    m_pView->leafClickSlot(m_ullGate);
    EXPECT_EQ(m_pView->currentMapId(), low);

    // The same device through another group is found too.
    m_pView->leafClickSlot(CCommonUtil::MakeCameraId(0, CCommonUtil::DevIdOfCameraId(m_ullGate)));
    EXPECT_EQ(m_pView->currentMapId(), high);

    // A camera on no map: the message, nothing opens.
    ClearPops();
    // A camera on a channel no device has, so it lies on no map.
    const unsigned long long nowhere = CCommonUtil::MakeCameraId(m_nHall, 999999);
    m_pView->leafDoubleClickSlot(nowhere);
    EXPECT_EQ(PopTexts(), QStringList{QStringLiteral("The camera has not been added on any map.")});
    for (MapGraphicsItem* item : m_pView->spotItems()) {
        EXPECT_EQ(item->getVideoWindow(), nullptr);
        EXPECT_FALSE(item->isSelected());
    }

    // A double click locates and opens the hot spot's video.
    m_pView->setReviewMode(true);
    // In view mode, a double click locates Gate's hot spot, opens its video window and selects the
    // item.
    m_pView->leafDoubleClickSlot(m_ullGate);
    MapGraphicsItem* opened = nullptr;
    for (MapGraphicsItem* item : m_pView->spotItems()) {
        if (item->getVideoWindow() != nullptr) {
            opened = item;
        }
    }
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->isSelected());
}

}  // namespace
