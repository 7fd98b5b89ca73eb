// The e-map page over the real service: its state table, the Tools menu, rights at login, the
// live-video windows' closing signal, and its look.
#include "emap_view_env.h"

#include "api/api_service.h"
#include "gui/common/txt_err_code.h"
#include "gui/emap/map_form.h"
#include "gui/emap/map_tree_wdt.h"
#include "gui/emap/map_widget.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The six edit-mode controls, in the order the Tools menu lists its actions. The tests check their
// visibility together and sum their widths into the threshold the page hands to the map view.
const char* const kEditButtons[] = {"modifiyMapBtn",  "deleteMapBtn",  "btnAddArea",
                                    "modifiyHotArea", "deleteHotArea", "deleteHotSpot"};

// Uses isVisibleTo against the page, so the answer holds even when the page itself is never shown.
// An unknown object name fails the test through EXPECT_NE and also reads as hidden.
bool Shown(const MapForm& page, const char* name)
{
    QWidget* widget = page.FormWidget(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget != nullptr && widget->isVisibleTo(const_cast<MapForm*>(&page));
}

// Unlike Shown, a missing control does not fail the test here; it simply reads as disabled.
bool Enabled(const MapForm& page, const char* name)
{
    QWidget* widget = page.FormWidget(name);
    return widget != nullptr && widget->isEnabled();
}

}  // namespace

TEST_F(EmapViewTest, PageStateFollowsModeMapAndRoom)
{
    // One row per combination of a stored map, review or edit mode, and whether the edit buttons
    // fit. The remaining six fields are the expected results.
    struct Case {
        bool withMap;
        bool review;
        bool fit;
        bool editButtons;
        bool tools;
        bool clearAlarm;
        bool parent;
        bool modesEnabled;
        bool drops;
    };
    // Row three reads: with a map, in edit mode with room, the edit buttons and their line show,
    // Tools stays hidden and the view accepts drops. Row four is the same without room, so Tools
    // replaces the edit buttons. Without a map (rows one and two) nothing optional shows and both
    // mode buttons are disabled.
    const Case cases[] = {
        {false, false, true, false, false, false, false, false, false},
        {false, false, false, false, false, false, false, false, false},
        {true, false, true, true, false, false, true, true, true},
        {true, false, false, false, true, false, true, true, true},
        {true, true, true, false, false, true, true, true, false},
        {true, true, false, false, false, true, true, true, false},
    };
    // Each case builds a new page, and the store is emptied at the end of the loop body, so no map
    // or mode carries over to the next row.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "map " << c.withMap << " review " << c.review << " fit " << c.fit);
        MapForm page;
        page.resize(1000, 600);
        // The map must be loaded before the mode is set, since every expected state in the row
        // assumes a current map exists.
        if (c.withMap) {
            AddMap("plan", 0);
            ASSERT_TRUE(page.GetMapWidget()->loadFirstMap());
        }
        if (c.review) {
            page.reviewClicked();
        } else {
            page.editClicked();
        }
        // Calls the fit slots directly instead of resizing, so the row does not depend on real
        // button widths.
        if (c.fit) {
            page.showButtonsSlot();
        } else {
            page.hideButtonsSlot();
        }
        EXPECT_EQ(page.IsReviewMode(), c.review);
        for (const char* name : kEditButtons) {
            EXPECT_EQ(Shown(page, name), c.editButtons) << name;
        }
        EXPECT_EQ(Shown(page, "divisionLine"), c.editButtons);
        EXPECT_EQ(Shown(page, "btnToolBox"), c.tools);
        EXPECT_EQ(Shown(page, "removeAlarmBtn"), c.clearAlarm);
        EXPECT_EQ(Shown(page, "parenBtn"), c.parent);
        EXPECT_TRUE(Shown(page, "divisionLine_6"));
        EXPECT_EQ(Enabled(page, "reviewMapBtn"), c.modesEnabled);
        EXPECT_EQ(Enabled(page, "editMapBtn"), c.modesEnabled);
        // In review mode the edit buttons are hidden anyway. So this check runs in edit mode only,
        // where Modify Map is enabled just when a map exists.
        if (!c.review) {
            EXPECT_EQ(Enabled(page, "modifiyMapBtn"), c.withMap);
        }
        EXPECT_EQ(page.GetMapWidget()->acceptDrops(), c.drops);
        EXPECT_EQ(page.GetMapTree()->IsPreviewMode(), c.review);
        // Clean up the map for the next case.
        std::list<CEmapBean> maps;
        // Deletes every stored map by id. The delete call is skipped when the query returns
        // nothing, as in the two rows without a map.
        Service()->EmapQueryElement(maps);
        std::list<int> ids;
        for (const CEmapBean& map : maps) {
            ids.push_back(map.m_nEmapId);
        }
        if (!ids.empty()) {
            Service()->EmapDelElements(ids, 1);
        }
    }
}

TEST_F(EmapViewTest, PageWithAMapStartsInPreviewAndNarrowEditModeOffersTools)
{
    AddMap("plan", 0);
    MapForm page;
    page.resize(1100, 600);
    // Shown straight away with a map stored, the page opens in review mode and knows it has a main
    // map.
    page.show();
    EXPECT_TRUE(page.IsReviewMode());
    EXPECT_FALSE(page.IsNoMainMap());
    page.editClicked();
    EXPECT_FALSE(page.IsReviewMode());

    // The view reports its width against the buttons' threshold.
    page.resize(700, 600);
    // A threshold of 2000 is far above any width used here. The one-pixel resize makes the view
    // compare its width again, so the buttons are reported as not fitting and the Tools button
    // takes their place.
    page.GetMapWidget()->setButtonsMinWidth(2000);
    page.GetMapWidget()->resize(page.GetMapWidget()->width() - 1, page.GetMapWidget()->height());
    EXPECT_FALSE(page.IsButtonsFit());
    EXPECT_TRUE(Shown(page, "btnToolBox"));
    // The Tools menu holds one action per edit control, in the same order as kEditButtons.
    QStringList texts;
    for (QAction* action : page.GetToolMenu()->actions()) {
        texts << action->text();
    }
    EXPECT_EQ(texts, (QStringList{"Modify Map", "Delete Map", "Add Hot Zone", "Modify Hot Zone", "Delete Hot Zone",
                                  "Delete Hot Spot"}));
    // The page hands the threshold on at every resize: buttons and the back button plus 42.
    QResizeEvent resize(QSize(1300, 600), page.size());
    // A resize event sent straight to the page (700 to 1300 wide) makes it recompute the
    // threshold. That threshold is the six edit buttons' size hints, plus the back button's
    // (parenBtn), plus kButtonsMargin.
    QApplication::sendEvent(&page, &resize);
    int sum = MapForm::kButtonsMargin;
    for (const char* name : kEditButtons) {
        sum += page.FormWidget(name)->sizeHint().width();
    }
    sum += page.FormWidget("parenBtn")->sizeHint().width();
    EXPECT_EQ(page.GetMapWidget()->buttonsMinWidth(), sum);
}

TEST_F(EmapViewTest, ALoginWithoutTheRightForcesPreviewAndClosesVideoWindows)
{
    AddMap("plan", 0);
    MapForm page;
    page.editClicked();
    ASSERT_FALSE(page.IsReviewMode());
    // Counts closeAllLiveWdt across the whole test: once per ResetForUser and once for
    // OnPageClosed, reaching three at the end.
    QSignalSpy closeAll(&page, &MapForm::closeAllLiveWdt);

    // The operator's rights list holds only 100, which the test treats as lacking the edit right.
    ASSERT_EQ(AddOperator("viewer", "viewer-pass-1", {100}), 0);
    ASSERT_EQ(LoginAs("viewer", "viewer-pass-1"), 0);
    // After the login, ResetForUser forces review mode, disables Edit and emits the close signal
    // once.
    page.ResetForUser();
    EXPECT_TRUE(page.IsReviewMode());
    EXPECT_FALSE(Enabled(page, "editMapBtn"));
    EXPECT_EQ(closeAll.count(), 1);

    // Edit asked without the right: refused with one message, the mode stays.
    ClearPops();
    page.editClicked();
    EXPECT_TRUE(page.IsReviewMode());
    // The refusal text is the one TxtErrCode gives for code 2026.
    EXPECT_EQ(PopTexts(), QStringList{TxtErrCode::GetInstance()->GetText(2026)});

    page.OnPageClosed();
    EXPECT_EQ(closeAll.count(), 2);

    // Back with the right: "Edit" is enabled again, the mode stays.
    ASSERT_EQ(LoginAdmin(), 0);
    // With admin rights ResetForUser enables Edit again but does not leave review mode. It still
    // emits closeAllLiveWdt, so the count reaches three.
    page.ResetForUser();
    EXPECT_TRUE(Enabled(page, "editMapBtn"));
    EXPECT_TRUE(page.IsReviewMode());
    EXPECT_EQ(closeAll.count(), 3);
}

TEST_F(EmapViewTest, PageLooksRightWithTheShippedLook)
{
    // Saves four images with the shipped style: preview, edit, a narrow child view and an empty
    // page.
    UseShippedLook();
    const int main = AddMap("Ground floor", 0, QSize(1600, 1000));
    const int child = AddMap("Office", main, QSize(900, 600));
    // Two spots, one with a long name, plus a hot zone on the main map that leads to the child
    // map.
    AddSpot(main, "Gate", -300, -200);
    AddSpot(main, "Lobby camera with a long name", 100, 50);
    AddZone(main, child, "Office", 300, 200);
    {
        MapForm page;
        page.resize(1200, 700);
        page.show();
        const QImage preview = GrabShipped(&page, QStringLiteral("emap-page-preview"));
        EXPECT_FALSE(preview.isNull());
        page.editClicked();
        GrabShipped(&page, QStringLiteral("emap-page-edit"));
        page.resize(760, 700);
        // At 760 wide, narrower than the first two grabs, the view moves down to the child map
        // before the third image is taken.
        page.GetMapWidget()->backParentMapSlot(child);
        GrabShipped(&page, QStringLiteral("emap-page-narrow-child"));
    }
    std::list<int> ids{main, child};
    // The delete must return 0, so that the empty page finds no map at all.
    ASSERT_EQ(Service()->EmapDelElements(ids, 1), 0);
    MapForm empty;
    empty.resize(1000, 600);
    empty.show();
    GrabShipped(&empty, QStringLiteral("emap-page-empty"));
}
