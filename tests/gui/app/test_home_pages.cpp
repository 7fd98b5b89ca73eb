// Both home pages: the tiles' tips, the rights step with users made through the facade, the tile
// page's hot copies (placement, one at a time, the only way in) and the module page's tiles.

#include "api/api_service.h"
#include "gui/app/custom_form.h"
#include "gui/app/home_btn.h"
#include "gui/app/home_form.h"
#include "gui/app/module_btn.h"
#include "records/api_data_user.h"
#include "support/vym_context_translator.h"
#include "support/vym_gui_env.h"
#include "util/api_util.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kSysConfigRight = 1100;
const std::vector<int> kModulePages = {1, 2, 3, 4, 5, 6, 7, 8, 9};

void Enter(QWidget* widget)
{
    QEvent event(QEvent::Enter);
    QApplication::sendEvent(widget, &event);
}

void Leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

class HomePagesTest : public GuiTest
{
protected:
    int AddUser(const std::string& name, int level, const std::vector<int>& rights)
    {
        return GuiTest::AddUser(name, kPassword, level, rights);
    }

    // Shown at a size that leaves the mosaic centred with room around it.
    static void ShowPage(QWidget& page)
    {
        // A failed ASSERT inside this void helper returns only from ShowPage, so the calling test
        // goes on running after a page that never got exposed.
        page.resize(1400, 900);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }

    // Copies are collected in kModulePages order, so comparing the result with a one-element
    // vector checks both which copy is shown and that no other one is.
    static std::vector<HomeBtn*> VisibleCopies(HomeForm& page)
    {
        std::vector<HomeBtn*> visible;
        for (int id : kModulePages) {
            if (page.GetTile(id)->GetHotBtn()->isVisible()) {
                visible.push_back(page.GetTile(id)->GetHotBtn());
            }
        }
        return visible;
    }

    // Every user made through AddUser shares this password, so any step can log in as any of them
    // with it.
    const std::string kPassword = "Tile-pass-29";
};

}  // namespace

// The translator is installed only while the pages are built and the rights are cleared. Removing
// it before the checks shows that the tip text is fixed when SetRight runs. The bracketed prefix
// shows which context each page looked the text up in.
TEST_F(HomePagesTest, TheNoRightsTipIsLookedUpInEachTileKindsContext)
{
    ContextTranslator translator;
    QApplication::installTranslator(&translator);
    HomeForm home;
    CustomForm custom;
    home.GetTile(7)->SetRight(false);
    custom.GetTile(7)->SetRight(false);
    QApplication::removeTranslator(&translator);
    EXPECT_EQ(home.GetTile(7)->toolTip().toStdString(), "[HomeBtn] No Rights");
    EXPECT_EQ(custom.GetTile(7)->toolTip().toStdString(), "[ModuleBtn] No Rights");
}

TEST_F(HomePagesTest, HotCopyGeometryIsTenPixelsLargerOnEverySide)
{
    // Each hot rectangle is the tile moved by (-10, -10) and grown by 20 in both sizes. For
    // example, {224, 8, 424, 136} gives x 214, y -2, width 444 and height 156. The last case shows
    // that a zero-sized tile still yields a 20x20 copy, and negative coordinates are kept as they
    // are.
    const struct {
        QRect tile;
        QRect hot;
    } cases[] = {
        {{0, 0, 208, 280}, {-10, -10, 228, 300}},
        {{224, 8, 424, 136}, {214, -2, 444, 156}},
        {{440, 152, 208, 136}, {430, 142, 228, 156}},
        {{5, 7, 207, 135}, {-5, -3, 227, 155}},
        {{3, 4, 0, 0}, {-7, -6, 20, 20}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HomeBtn::HotBtnGeometry(c.tile), c.hot) << c.tile.x() << "," << c.tile.y();
    }
}

TEST_F(HomePagesTest, RightsFollowEveryLoginOnBothPages)
{
    // Four users cover level 2 and level 1, each with and without right 1100. Each must be created
    // with status 0 before any page exists.
    ASSERT_EQ(AddUser("op", 2, {}), 0);
    ASSERT_EQ(AddUser("op1100", 2, {kSysConfigRight}), 0);
    ASSERT_EQ(AddUser("adm1100", 1, {kSysConfigRight}), 0);
    ASSERT_EQ(AddUser("adm", 1, {}), 0);

    // Both pages are built once and reused across every login. Each step therefore checks that
    // ResetForUser recomputes the rights from the current user rather than keeping what the
    // previous user left.
    HomeForm home;
    CustomForm custom;
    // In this order, so that the operator without 1100 is followed by a switch that re-enables both.
    const struct {
        const char* user;
        std::set<int> disabled;
    } steps[] = {
        {"admin", {}}, {"op", {4, 9}}, {"adm1100", {}}, {"op1100", {4}}, {"adm", {9}}, {"admin", {}},
    };
    for (const auto& step : steps) {
        // The built-in admin has its own password from the fixture; every user made here uses
        // kPassword.
        const std::string password = step.user == std::string("admin") ? AdminPassword() : kPassword;
        ASSERT_EQ(LoginAs(step.user, password), 0) << step.user;
        // Both pages are reset explicitly after each login; the checks below do not depend on the
        // login itself updating them.
        home.ResetForUser();
        custom.ResetForUser();
        for (int id : kModulePages) {
            const bool enabled = step.disabled.count(id) == 0;
            // An enabled tile must have an empty tip, so a tile that gets re-enabled after a
            // restricted user must also lose its "No Rights" tip.
            const QString tip = enabled ? QString() : QStringLiteral("No Rights");
            HomeBtn* tile = home.GetTile(id);
            ModuleBtn* module = custom.GetTile(id);
            EXPECT_EQ(tile->isEnabled(), enabled) << step.user << " " << id;
            EXPECT_EQ(tile->toolTip(), tip) << step.user << " " << id;
            EXPECT_EQ(tile->styleSheet().contains(QStringLiteral("_disable.png")), !enabled) << step.user << " " << id;
            // The home page's hot copy stays enabled even while its tile is disabled; it is kept
            // out of reach by never being shown, as the one-copy test checks.
            EXPECT_TRUE(tile->GetHotBtn()->isEnabled()) << step.user << " " << id;
            EXPECT_EQ(module->isEnabled(), enabled) << step.user << " " << id;
            EXPECT_EQ(module->toolTip(), tip) << step.user << " " << id;
            EXPECT_EQ(module->styleSheet().contains(QStringLiteral("module_btn_disable.png")), !enabled)
                << step.user << " " << id;
        }
    }
}

TEST_F(HomePagesTest, TilesFormTheMosaicWithCaptionsAndDescriptions)
{
    HomeForm home;
    ShowPage(home);
    EXPECT_EQ(home.findChild<QFrame*>(QStringLiteral("CentralFrameBg"))->frameShadow(), QFrame::Raised);

    // Offsets from Live View's corner: 208 px columns, 136 px rows, 8 px apart.
    const QPoint origin = home.GetTile(1)->geometry().topLeft();
    const struct {
        int id;
        QPoint offset;
        QSize size;
        bool hasDesc;
    } cases[] = {
        {1, {0, 0}, {208, 280}, true},      {4, {216, 0}, {424, 136}, true},    {3, {648, 0}, {208, 280}, true},
        {5, {216, 144}, {208, 136}, false}, {8, {432, 144}, {208, 136}, false}, {2, {0, 288}, {208, 280}, true},
        {6, {216, 288}, {424, 136}, true},  {9, {648, 288}, {208, 280}, true},  {7, {216, 432}, {424, 136}, true},
    };
    for (const auto& c : cases) {
        HomeBtn* tile = home.GetTile(c.id);
        EXPECT_EQ(tile->geometry(), QRect(origin + c.offset, c.size)) << c.id;
        EXPECT_EQ(tile->findChild<QLabel*>(QStringLiteral("label"))->text(), HomeBtn::GetModuleName(c.id)) << c.id;
        auto* desc = tile->findChild<QLabel*>(QStringLiteral("desc"));
        // Tiles 5 and 8 are the only ones built without a description label. The ASSERT stops the
        // pass as soon as a label appears or goes missing against the table.
        ASSERT_EQ(desc != nullptr, c.hasDesc) << c.id;
        if (desc != nullptr) {
            EXPECT_EQ(desc->text(), HomeBtn::GetModuleDesc(c.id)) << c.id;
        }
        EXPECT_TRUE(tile->styleSheet().contains(QStringLiteral("#FFFFFF"))) << c.id;
    }
    // The mosaic stands in the middle of the page; the spacer above is 13 px shorter than the one below.
    const QRect mosaic(origin, QSize(856, 568));
    // The mosaic's centre is in the tiles' parent coordinates, so it is mapped into page
    // coordinates before the page centre is subtracted. A 13 px spacer difference shifts the
    // centre by about 6.5 px, hence the vertical tolerance of 7; 1 px horizontally allows for
    // rounding.
    const QPoint offset = home.GetTile(1)->parentWidget()->mapTo(&home, mosaic.center()) - home.rect().center();
    EXPECT_LE(std::abs(offset.x()), 1);
    EXPECT_LE(std::abs(offset.y()), 7);
    for (int id : {0, 10, 11, 12, 13}) {
        EXPECT_EQ(home.GetTile(id), nullptr) << id;
    }
}

TEST_F(HomePagesTest, HotCopiesStandOverTheirTilesOneAtATime)
{
    HomeForm home;
    ShowPage(home);

    const struct {
        int id;
        QSize size;
    } sizes[] = {{1, {228, 300}}, {4, {444, 156}}, {5, {228, 156}}, {7, {444, 156}}, {9, {228, 300}}};
    for (const auto& s : sizes) {
        HomeBtn* tile = home.GetTile(s.id);
        HomeBtn* hot = tile->GetHotBtn();
        ASSERT_NE(hot, nullptr);
        // A copy has no copy of its own, so making copies does not recurse.
        EXPECT_EQ(hot->GetHotBtn(), nullptr) << s.id;
        // The copy is parented to the page rather than the tiles' container, which lets it overlap
        // neighbouring tiles; that is why its position is compared in page coordinates.
        EXPECT_EQ(hot->parentWidget(), &home) << s.id;
        EXPECT_EQ(hot->size(), s.size) << s.id;
        const QPoint tileInPage = tile->parentWidget()->mapTo(&home, tile->pos());
        EXPECT_EQ(hot->pos(), tileInPage - QPoint(10, 10)) << s.id;
        // The picture keeps the tile's size, centred in the larger copy.
        Enter(tile);
        // Pending events are processed so the copy's inner frame has its final geometry before it
        // is read.
        QApplication::processEvents();
        EXPECT_EQ(hot->findChild<QFrame*>(QStringLiteral("frame"))->geometry(), QRect(QPoint(10, 10), tile->size()))
            << s.id;
        // Leaving the copy hides it, so each pass starts with no copy shown, which is checked
        // right after the loop.
        Leave(hot);
    }

    EXPECT_TRUE(VisibleCopies(home).empty());
    // The spy watches only tile 1's signal. Its entries come from the two times tile 1 is entered
    // in the moves; the entries in the loop above happened before the spy existed and are not
    // counted.
    QSignalSpy shown(home.GetTile(1), SIGNAL(hot_btn_show(HomeBtn*)));
    // Entering a tile shows its copy and hides every other; leaving the copy hides it.
    const struct {
        int id;
        bool leaveCopy;
    } moves[] = {{1, false}, {4, false}, {4, true}, {9, false}, {1, false}, {5, false}, {5, true}};
    for (const auto& m : moves) {
        HomeBtn* hot = home.GetTile(m.id)->GetHotBtn();
        Enter(home.GetTile(m.id));
        if (m.leaveCopy) {
            Leave(hot);
            EXPECT_TRUE(VisibleCopies(home).empty()) << m.id;
        } else {
            EXPECT_EQ(VisibleCopies(home), std::vector<HomeBtn*>{hot}) << m.id;
        }
    }
    ASSERT_EQ(shown.count(), 2);
    // The signal carries the tile itself, not its hot copy.
    EXPECT_EQ(shown.at(0).at(0).value<HomeBtn*>(), home.GetTile(1));

    // Growing the page moves the tiles, and the copies follow.
    home.resize(1600, 1000);
    // The layout must apply the new size before the copies can follow, so events are processed
    // before positions are read. Tile 6 is not in the size table, so a different tile is checked
    // here.
    QApplication::processEvents();
    const QPoint tileInPage = home.GetTile(6)->parentWidget()->mapTo(&home, home.GetTile(6)->pos());
    EXPECT_EQ(home.GetTile(6)->GetHotBtn()->pos(), tileInPage - QPoint(10, 10));
}

TEST_F(HomePagesTest, OnlyTheCopyOfAnEnabledTileOpensItsPage)
{
    ASSERT_EQ(AddUser("op", 2, {}), 0);
    ASSERT_EQ(LoginAs("op", kPassword), 0);
    HomeForm home;
    home.ResetForUser();
    ShowPage(home);
    QSignalSpy clicked(home.m_pBtnGroup, SIGNAL(buttonClicked(int)));

    for (int id : kModulePages) {
        HomeBtn* tile = home.GetTile(id);
        // On this page the group holds the hot copies, each under its tile's id.
        EXPECT_EQ(home.m_pBtnGroup->button(id), tile->GetHotBtn()) << id;
        // The tile itself belongs to no group: a click on it opens nothing.
        QTest::mouseClick(tile, Qt::LeftButton);
        EXPECT_EQ(clicked.count(), 0) << id;

        Enter(tile);
        // For a level-2 user without right 1100, tiles 4 and 9 are disabled, as in the rights
        // test, so entering them shows no copy to click.
        const bool enabled = id != 4 && id != 9;
        EXPECT_EQ(tile->GetHotBtn()->isVisible(), enabled) << id;
        if (enabled) {
            QTest::mouseClick(tile->GetHotBtn(), Qt::LeftButton);
            ASSERT_EQ(clicked.count(), 1) << id;
            // takeFirst empties the spy, so the next id's count starts again from 0.
            EXPECT_EQ(clicked.takeFirst().at(0).toInt(), id);
        }
    }
    EXPECT_EQ(home.m_pBtnGroup->buttons().size(), 9);

    // A copy shown before the rights were taken away goes with them.
    ASSERT_EQ(LoginAdmin(), 0);
    home.ResetForUser();
    Enter(home.GetTile(9));
    ASSERT_TRUE(home.GetTile(9)->GetHotBtn()->isVisible());
    ASSERT_EQ(LoginAs("op", kPassword), 0);
    home.ResetForUser();
    EXPECT_TRUE(VisibleCopies(home).empty());
}

TEST_F(HomePagesTest, ModulePageTilesOpenTheirPagesUnderBlueBars)
{
    ASSERT_EQ(AddUser("op", 2, {}), 0);
    ASSERT_EQ(LoginAs("op", kPassword), 0);
    CustomForm custom;
    custom.ResetForUser();
    ShowPage(custom);
    QSignalSpy clicked(custom.m_pBtnGroup, SIGNAL(buttonClicked(int)));

    const struct {
        int id;
        int block;
        int row;
        int column;
    } cells[] = {{1, 0, 1, 0}, {2, 0, 1, 1}, {3, 0, 1, 2}, {4, 1, 1, 0}, {5, 1, 1, 1},
                 {6, 1, 1, 2}, {7, 1, 2, 0}, {8, 1, 2, 1}, {9, 1, 2, 2}};
    // Block 0 holds ids 1 to 3 and block 1 holds ids 4 to 9. Row 0 of each grid carries a BlueBar
    // above every column.
    const QList<QGridLayout*> grids = custom.findChildren<QGridLayout*>();
    ASSERT_EQ(grids.size(), 2);
    for (const auto& c : cells) {
        ModuleBtn* tile = custom.GetTile(c.id);
        EXPECT_EQ(tile->size(), QSize(329, 99)) << c.id;
        // Unlike the home page, this page puts the tile itself in the group, so a click on the
        // tile is what opens its page.
        EXPECT_EQ(custom.m_pBtnGroup->button(c.id), tile) << c.id;
        QGridLayout* grid = grids.at(c.block);
        EXPECT_EQ(grid->itemAtPosition(c.row, c.column)->widget(), tile) << c.id;
        EXPECT_EQ(grid->itemAtPosition(0, c.column)->widget()->objectName(), QStringLiteral("BlueBar")) << c.id;
        EXPECT_EQ(tile->findChild<QLabel*>(QStringLiteral("name"))->text(), HomeBtn::GetModuleName(c.id));
        // Alarm Configuration and Alarm Records show their descriptions here.
        EXPECT_EQ(tile->findChild<QLabel*>(QStringLiteral("desc"))->text(), HomeBtn::GetModuleDesc(c.id));

        QTest::mouseClick(tile, Qt::LeftButton);
        // Clicking the disabled tiles 4 and 9 emits nothing, while each enabled tile emits its own
        // id.
        if (c.id == 4 || c.id == 9) {
            EXPECT_EQ(clicked.count(), 0) << c.id;
        } else {
            ASSERT_EQ(clicked.count(), 1) << c.id;
            EXPECT_EQ(clicked.takeFirst().at(0).toInt(), c.id);
        }
    }
    // Six bars means three columns in each of the two blocks.
    EXPECT_EQ(custom.findChildren<QFrame*>(QStringLiteral("BlueBar")).size(), 6);
    // The first block above the second, 30 px apart.
    const int bar = custom.findChild<QFrame*>(QStringLiteral("BlueBar"))->height();
    // QRect::bottom() is y + height - 1, so adding 1 gives the first row below tile 1. The gap
    // from there to tile 4 holds the 30 px spacing, the second block's bar and 4 more pixels.
    EXPECT_EQ(custom.GetTile(4)->y() - custom.GetTile(1)->geometry().bottom() - 1, 30 + bar + 4);
}

// The tiles are made when the page is first shown: rights set before that hold once they are, the
// button group gets every copy once, and later shows make nothing again.
TEST_F(HomePagesTest, TilesMadeAtTheFirstShowTakeTheRightsSetBefore)
{
    ASSERT_EQ(AddUser("op", 2, {}), 0);
    ASSERT_EQ(LoginAs("op", kPassword), 0);
    UseShippedLook();
    HomeForm home;
    home.ResetForUser();
    // No HomeBtn exists yet, even after ResetForUser, so the rights set here must be stored and
    // applied once the tiles are made.
    EXPECT_TRUE(home.findChildren<HomeBtn*>().isEmpty());
    ShowPage(home);
    GrabShipped(&home, QStringLiteral("home-first-show"));
    const QList<HomeBtn*> made = home.findChildren<HomeBtn*>();
    // A tile and a hot copy for each of the nine ids.
    EXPECT_EQ(made.size(), 2 * static_cast<int>(kModulePages.size()));
    EXPECT_EQ(home.m_pBtnGroup->buttons().size(), static_cast<int>(kModulePages.size()));
    for (int id : kModulePages) {
        // The two page constants name the tiles that an operator without right 1100 loses.
        const bool enabled = id != HomeForm::kDevicePage && id != HomeForm::kSysConfigPage;
        ASSERT_NE(home.GetTile(id), nullptr) << id;
        EXPECT_EQ(home.GetTile(id)->isEnabled(), enabled) << id;
        EXPECT_EQ(home.m_pBtnGroup->id(home.GetTile(id)->GetHotBtn()), id) << id;
    }
    home.hide();
    ShowPage(home);
    // The same pointers in the same order show that the second show neither made nor destroyed any
    // button.
    EXPECT_EQ(home.findChildren<HomeBtn*>(), made);
}
