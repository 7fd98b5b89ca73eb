// The map view on the real service: fit and zoom, the first map, the parent tiles, refused pictures,
// the stored view, the overlays and the navigator, the parent previews.
#include "emap_view_env.h"

#include "api/api_service.h"
#include "gui/common/txt_err_code.h"
#include "gui/emap/map_graphics_item.h"
#include "gui/emap/map_parent_preview_wdt.h"
#include "gui/emap/map_picture_loader.h"
#include "gui/emap/map_prev_wdt.h"
#include "gui/emap/map_preview_panel.h"
#include "gui/emap/map_widget.h"
#include "records/api_data_user.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Reads the stored record. A non-zero service result fails the test but still returns the record
// as read.
CEmapBean Stored(CServiceManager* service, int id)
{
    CEmapBean map;
    EXPECT_EQ(service->EmapGetElement(id, map), 0) << id;
    return map;
}

QString Refused()
{
    // The pop-up text expected whenever the loader refuses a picture, looked up by
    // MapPictureLoader::kRefused.
    return TxtErrCode::GetInstance()->GetText(MapPictureLoader::kRefused);
}

}  // namespace

TEST_F(EmapViewTest, FitStopsAtTheSliderRangeAndPansOnlyAboveTheFit)
{
    const int big = AddMap("big", 0, QSize(6400, 4800));
    const int small = AddMap("small", 0, QSize(400, 300));
    auto view = MakeView(QSize(800, 600));

    // 6400 by 4800 in an 800 by 600 view fits only below kZoomMin, so the slider stops at
    // kZoomMin. At that zoom the picture is wider than the view, so the horizontal bar has range
    // and the right button moves it by kPanStep.
    ASSERT_TRUE(view->showMap(big, true));
    EXPECT_LT(view->fitZoom(), MapViewMath::kZoomMin);
    EXPECT_EQ(view->slider()->value(), MapViewMath::kZoomMin);
    EXPECT_GT(view->hScrollBar()->maximum(), view->hScrollBar()->minimum());
    const int before = view->hScrollBar()->value();
    view->on_rightBtn_clicked();
    EXPECT_EQ(view->hScrollBar()->value(), before + MapWidget::kPanStep);

    // A picture that fits at full size: showMap 400, the reset button 399; below the fit no panning.
    ASSERT_TRUE(view->showMap(small, false));
    // The fit zoom is 400 after showMap and 399 after the reset button, and the slider follows the
    // reset.
    EXPECT_EQ(view->fitZoom(), 400);
    view->on_cBtn_clicked();
    EXPECT_EQ(view->fitZoom(), 399);
    EXPECT_EQ(view->slider()->value(), 399);
    // At 350, below the fit of 399, the picture is smaller than the view, so the pan buttons leave
    // both bars where they were.
    view->slider()->setValue(350);
    const int h = view->hScrollBar()->value();
    const int v = view->vScrollBar()->value();
    view->on_leftBtn_clicked();
    view->on_downBtn_clicked();
    EXPECT_EQ(view->hScrollBar()->value(), h);
    EXPECT_EQ(view->vScrollBar()->value(), v);
}

TEST_F(EmapViewTest, ShowingAMapAgainAndAgainKeepsTheScaleOfTheSlider)
{
    const int id = AddMap("plan", 0);
    auto view = MakeView();
    view->slider()->setValue(420);
    // Fifty repeats must not compound the scale: the transform still equals ScaleForZoom of the
    // slider value.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(view->showMap(id, false));
    }
    EXPECT_NEAR(view->transform().m11(), MapViewMath::ScaleForZoom(view->slider()->value()), 1e-12);
    EXPECT_NEAR(view->transform().m22(), MapViewMath::ScaleForZoom(view->slider()->value()), 1e-12);
    // Zoom buttons and wheel move the slider, within its range.
    view->on_addBtn_clicked();
    // From 420 the add button gives 450, and the reduce button then gives 410.
    EXPECT_EQ(view->slider()->value(), 450);
    view->on_reduceBtn_clicked();
    EXPECT_EQ(view->slider()->value(), 410);
}

TEST_F(EmapViewTest, FirstMapIsTheSmallestIdWhosePictureTheLoaderAccepts)
{
    {
        auto view = MakeView();
        // On an empty store the first map fails, the id is -1, and the add-map button shows in
        // place of the slider.
        EXPECT_FALSE(view->loadFirstMap());
        EXPECT_EQ(view->currentMapId(), -1);
        EXPECT_TRUE(view->addMapButton()->isVisibleTo(view.get()));
        EXPECT_FALSE(view->slider()->isVisibleTo(view.get()));
    }
    const int damaged = AddMapWithPicture("damaged", 0, NotAPicture(QStringLiteral("damaged.png")));
    const int missing = AddMapWithPicture("missing", 0, QStringLiteral("/nonexistent/map.png"));
    const int main = AddMap("main", 0);
    const int child = AddMap("child", main);
    // These checks make the refused maps' ids smaller than the one expected, so they are tried
    // first.
    ASSERT_LT(damaged, child);
    ASSERT_LT(missing, main);

    // A child map (any level) with the smallest readable id comes first.
    CEmapBean record = Stored(Service(), main);
    // The main map's picture path is made missing too. That leaves the child, whose id is larger
    // than the three refused ones, as the first picture the loader accepts.
    record.m_strPicSrc = "/nonexistent/too.png";
    ASSERT_EQ(Service()->EmapModifyElement(record, 1), 0);
    auto view = MakeView();
    QSignalSpy added(view.get(), &MapWidget::mainMapAdded);
    EXPECT_TRUE(view->loadFirstMap());
    EXPECT_EQ(view->currentMapId(), child);
    // mainMapAdded is emitted once when a map loads.
    EXPECT_EQ(added.count(), 1);
    EXPECT_FALSE(view->addMapButton()->isVisibleTo(view.get()));
    EXPECT_TRUE(view->slider()->isVisibleTo(view.get()));
}

TEST_F(EmapViewTest, ParentTilesShowAtMostSixAncestorsParentFirst)
{
    // Ten maps, each the child of the one before, so chain[0] is the main map.
    QList<int> chain{AddMap("level1", 0, QSize(300, 200))};
    for (int level = 2; level <= 10; ++level) {
        chain << AddMap("level" + std::to_string(level), chain.last(), QSize(300, 200));
    }
    auto view = MakeView();
    QSignalSpy disabled(view.get(), &MapWidget::disableParentBtn);
    QSignalSpy enabled(view.get(), &MapWidget::enableParentBtn);

    ASSERT_TRUE(view->showMap(chain.first(), false));
    EXPECT_TRUE(view->parentMapIds().isEmpty());
    // A main map has no parents: disableParentBtn is emitted once and every tile is hidden.
    EXPECT_EQ(disabled.count(), 1);
    for (int i = 0; i < MapWidget::kMaxParentTiles; ++i) {
        EXPECT_FALSE(view->parentTile(i)->isVisibleTo(view.get()));
    }
    view->onBackMapClick();
    EXPECT_TRUE(PopTexts().contains(QStringLiteral("No parent map.")));

    // Level 7: six tiles, the parent at the left, the main map last.
    ASSERT_TRUE(view->showMap(chain.at(6), false));
    EXPECT_EQ(enabled.count(), 1);
    ASSERT_EQ(view->parentMapIds().size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(view->parentTile(i)->isVisibleTo(view.get())) << i;
        // Tile i holds chain[5 - i]. For chain[6] that puts its parent chain[5] at tile 0, x 0,
        // and the main map chain[0] at tile 5, x 5 times kTileSize.
        EXPECT_EQ(view->parentTile(i)->GetEmapId(), chain.at(5 - i)) << i;
        EXPECT_EQ(view->parentTile(i)->x(), i * MapWidget::kTileSize);
    }
    // Ten deep: still six tiles.
    ASSERT_TRUE(view->showMap(chain.last(), false));
    EXPECT_EQ(view->parentMapIds().size(), 6);

    // A parent cycle neither hangs nor writes past six tiles.
    CEmapBean top = Stored(Service(), chain.first());
    // chain[0] now has chain[3] as parent. From chain[2] the walk goes chain[1], chain[0],
    // chain[3], and stops because chain[3]'s parent is chain[2], the start.
    top.m_nParentId = chain.at(3);
    ASSERT_EQ(Service()->EmapModifyElement(top, 1), 0);
    ASSERT_TRUE(view->showMap(chain.at(2), false));
    EXPECT_EQ(view->parentMapIds(), (QList<int>{chain.at(1), chain.at(0), chain.at(3)}));

    // The back button shows the parent.
    view->onBackMapClick();
    // Back shows the map in tile 0, chain[1].
    EXPECT_EQ(view->currentMapId(), chain.at(1));
}

TEST_F(EmapViewTest, ARefusedPictureKeepsTheShownMapAndItsStoredView)
{
    const int shown = AddMap("shown", 0);
    // 20000 pixels wide, which the loader refuses by size.
    QImage wide(20000, 4, QImage::Format_RGB32);
    wide.fill(Qt::gray);
    const QString widePath = AppPath(QStringLiteral("map/wide.png"));
    ASSERT_TRUE(wide.save(widePath, "PNG"));
    struct Case {
        const char* name;
        QString path;
    };
    const Case cases[] = {
        {"missing", QStringLiteral("/nonexistent/gone.png")},
        {"not an image", NotAPicture(QStringLiteral("text.png"))},
        {"20000 px wide", widePath},
    };
    auto view = MakeView();
    ASSERT_TRUE(view->showMap(shown, false));
    // Restores, loads the items and flushes before the snapshot, so the stored record is settled
    // first.
    view->restoreMapView();
    view->loadMapItems();
    view->flushViewStore();
    const CEmapBean before = Stored(Service(), shown);
    // The cache key identifies the pixmap; an unchanged key shows the refused picture never
    // replaced the shown one.
    const qint64 pictureKey = view->mapPixmap().cacheKey();
    for (const Case& c : cases) {
        const int id = AddMapWithPicture(c.name, 0, c.path);
        ClearPops();
        EXPECT_FALSE(view->showMap(id, false)) << c.name;
        EXPECT_EQ(view->currentMapId(), shown) << c.name;
        EXPECT_EQ(view->mapPixmap().cacheKey(), pictureKey) << c.name;
        EXPECT_EQ(PopTexts(), QStringList{Refused()}) << c.name;
        // Going down or back to it stops there too.
        view->backParentMapSlot(id);
        EXPECT_EQ(view->currentMapId(), shown) << c.name;
        view->flushViewStore();
        // The refusals must not write the shown map's position or scale.
        const CEmapBean after = Stored(Service(), shown);
        EXPECT_EQ(after.m_nXPos, before.m_nXPos) << c.name;
        EXPECT_EQ(after.m_nYPos, before.m_nYPos) << c.name;
        EXPECT_EQ(after.m_dScale, before.m_dScale) << c.name;
    }
}

TEST_F(EmapViewTest, StoredViewIsWrittenWhenItSettlesAndRestoredOnReopen)
{
    const int first = AddMap("first", 0, QSize(3000, 2000));
    const int second = AddMap("second", 0, QSize(3000, 2000));
    auto view = MakeView();
    ASSERT_TRUE(view->showMap(first, false));
    view->restoreMapView();
    view->flushViewStore();
    // Counted so the test can show that storing the view writes no log row.
    const int logRows = LogRows();

    // The scroll changes of a map being shown store nothing.
    EXPECT_FALSE(view->isViewStorePending());
    const CEmapBean secondBefore = Stored(Service(), second);
    ASSERT_TRUE(view->showMap(second, false));
    EXPECT_FALSE(view->isViewStorePending());
    // The scroll changes made by showMap start no store, so the second map's stored x is
    // untouched.
    EXPECT_EQ(Stored(Service(), second).m_nXPos, secondBefore.m_nXPos);
    ASSERT_TRUE(view->showMap(first, false));
    view->restoreMapView();
    view->flushViewStore();
    const CEmapBean loaded = Stored(Service(), first);
    view->slider()->setValue(420);
    view->hScrollBar()->setValue(300);
    view->vScrollBar()->setValue(200);
    // Nothing written before the settle time.
    EXPECT_EQ(Stored(Service(), first).m_nXPos, loaded.m_nXPos);
    EXPECT_NE(loaded.m_nXPos, view->hScrollBar()->value());
    // User changes to zoom and bars start the settle timer at kStoreSettleMs without writing
    // anything yet.
    EXPECT_TRUE(view->storeTimer()->isActive());
    EXPECT_EQ(view->storeTimer()->interval(), MapWidget::kStoreSettleMs);

    // A rename within the settle time keeps the new name and the last position.
    CEmapBean renamed = Stored(Service(), first);
    renamed.m_strName = "renamed";
    ASSERT_EQ(Service()->EmapModifyElement(renamed, 0), 0);
    // Called directly as if the timer fired. It writes zoom 420 and both bars while keeping the
    // name the service wrote in between. Only the rename adds a log row.
    view->storeViewSlot();
    const CEmapBean stored = Stored(Service(), first);
    EXPECT_EQ(stored.m_strName, "renamed");
    EXPECT_EQ(stored.m_dScale, 420.0);
    EXPECT_EQ(stored.m_nXPos, view->hScrollBar()->value());
    EXPECT_EQ(stored.m_nYPos, view->vScrollBar()->value());
    EXPECT_EQ(LogRows(), logRows + 1) << "the rename's row only";

    // Another map, then back: the stored values come back.
    view->hScrollBar()->setValue(350);
    ASSERT_TRUE(view->showMap(second, false));  // writes the pending change first
    EXPECT_EQ(Stored(Service(), first).m_nXPos, 350);
    view->restoreMapView();
    ASSERT_TRUE(view->showMap(first, false));
    view->restoreMapView();
    EXPECT_EQ(view->slider()->value(), 420);
    EXPECT_EQ(view->hScrollBar()->value(), 350);
    EXPECT_EQ(view->vScrollBar()->value(), stored.m_nYPos);

    // The refit runs once per restore.
    EXPECT_TRUE(view->isRefitPending());
    view->resize(700, 500);
    view->resetPos(0, 0, true);
    EXPECT_FALSE(view->isRefitPending());
    const int fit = view->fitZoom();
    EXPECT_EQ(fit, MapViewMath::ComputeFit(QSizeF(3000, 2000), QSizeF(700, 500)).zoom);
    view->resize(400, 300);
    view->resetPos(0, 0, true);
    EXPECT_EQ(view->fitZoom(), fit);

    // A navigator drag stores both bars.
    view->resize(800, 600);
    view->flushViewStore();
    const QSizeF thumb = view->thumbnailSize();
    // A drag to a quarter into the thumbnail, with a 40 by 30 frame, moves both bars. Both are
    // stored, and x is above the minimum, so the drag did move the view.
    view->moveMapSlot(thumb.width() / 4, thumb.height() / 4, 40, 30);
    view->flushViewStore();
    const CEmapBean dragged = Stored(Service(), first);
    EXPECT_EQ(dragged.m_nXPos, view->hScrollBar()->value());
    EXPECT_EQ(dragged.m_nYPos, view->vScrollBar()->value());
    EXPECT_GT(dragged.m_nXPos, view->hScrollBar()->minimum());

    // Hiding the view writes what is pending.
    view->hScrollBar()->setValue(view->hScrollBar()->value() + 20);
    // Hiding writes the pending change without waiting for the timer.
    view->hide();
    EXPECT_FALSE(view->isViewStorePending());
    EXPECT_EQ(Stored(Service(), first).m_nXPos, view->hScrollBar()->value());
}

TEST_F(EmapViewTest, OverlaysFollowTheViewsSize)
{
    const int id = AddMap("plan", 0, QSize(1600, 1200));
    auto view = MakeView(QSize(800, 600));
    ASSERT_TRUE(view->showMap(id, false));
    view->showMapControls(true);
    QSignalSpy hide(view.get(), &MapWidget::hideButtons);
    QSignalSpy show(view.get(), &MapWidget::showButtons);
    // Below 700 each resize emits hideButtons (650 and 640 give two), and reaching 700 emits
    // showButtons once.
    view->setButtonsMinWidth(700);
    view->resize(650, 500);
    EXPECT_EQ(hide.count(), 1);
    view->resize(640, 500);
    EXPECT_EQ(hide.count(), 2);
    view->resize(700, 500);
    EXPECT_EQ(show.count(), 1);
    MapPreviewPanel* panel = view->previewPanel();
    EXPECT_EQ(panel->geometry().bottomRight(), view->rect().bottomRight());

    // Folding tells the view, which keeps the panel in the corner.
    QSignalSpy resized(panel, &MapPreviewPanel::resize_signal);
    // Folding emits 12, 210, false; unfolding emits 292, 210, true. Either way the panel stays in
    // the view's bottom-right corner.
    panel->GetFoldButton()->click();
    ASSERT_EQ(resized.count(), 1);
    EXPECT_EQ(resized.at(0), (QList<QVariant>{12, 210, false}));
    EXPECT_EQ(panel->geometry().bottomRight(), view->rect().bottomRight());
    panel->GetFoldButton()->click();
    EXPECT_EQ(resized.at(1), (QList<QVariant>{292, 210, true}));
}

TEST_F(EmapViewTest, NavigatorDragIsClampedAndStillEmits)
{
    const int id = AddMap("plan", 0, QSize(1600, 800));
    auto view = MakeView();
    ASSERT_TRUE(view->showMap(id, false));
    MapPrevWdt* nav = view->previewPanel()->GetPrevWdt();
    EXPECT_FALSE(nav->GetThumbnail().isNull());
    // 1600 by 800 gives a 280 by 140 thumbnail.
    EXPECT_EQ(nav->GetImageSize(), QSizeF(280, 140));
    // The frame is 100 by 50 at (10, 45). Both moves left emit, although the second finds the
    // frame already clamped at x 0. Each emission carries 0 and 10, and y stays 45.
    nav->drawRectSlot(10, 45, 100, 50);
    QSignalSpy moved(nav, &MapPrevWdt::moveMapSig);
    Mouse(nav, QEvent::MouseButtonPress, QPoint(50, 60), Qt::LeftButton, Qt::LeftButton);
    Mouse(nav, QEvent::MouseMove, QPoint(0, 60), Qt::NoButton, Qt::LeftButton);
    Mouse(nav, QEvent::MouseMove, QPoint(-30, 60), Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(moved.count(), 2);
    for (const QList<QVariant>& args : moved) {
        EXPECT_EQ(args.at(0).toDouble(), 0.0);
        EXPECT_EQ(args.at(1).toDouble(), 10.0);
    }
    EXPECT_EQ(nav->GetRect(), QRectF(0, 45, 100, 50));

    // Without a thumbnail file the navigator paints background, outline and fill only.
    QFile::remove(AppPath(QStringLiteral("map/temp.jpg")));
    nav->SetImageSize(100, 50);
    EXPECT_TRUE(nav->GetThumbnail().isNull());
    EXPECT_FALSE(nav->grab().isNull());
}

TEST_F(EmapViewTest, ParentPreviewsEmitAlsoForAnUndecodableImage)
{
    MapParentPreviewWdt big;
    MapParentPreviewWdt tile;
    QObject::connect(&tile, &MapParentPreviewWdt::showBigMap, &big, &MapParentPreviewWdt::setBigMapImage);
    QObject::connect(&tile, &MapParentPreviewWdt::hideBigMap, &big, &MapParentPreviewWdt::hideBigMapSlot);
    const QString broken = NotAPicture(QStringLiteral("broken.png"));
    // The broken file gives a null image, but the tile still takes its 106 by 106 size.
    tile.SetMapImage(broken, 106, 106, 100, 100, false, 42);
    EXPECT_TRUE(tile.GetImage().isNull());
    EXPECT_EQ(tile.size(), QSize(106, 106));
    QSignalSpy shown(&tile, &MapParentPreviewWdt::showBigMap);
    QSignalSpy back(&tile, &MapParentPreviewWdt::backToParentMap);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&tile, &enter);
    // Enter emits showBigMap with the path even for a null image. Through the connection the big
    // preview becomes visible.
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).toString(), broken);
    EXPECT_TRUE(big.isVisible());
    Mouse(&tile, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
    ASSERT_EQ(back.count(), 1);
    // A right-button press emits backToParentMap with the id given to SetMapImage.
    EXPECT_EQ(back.at(0).at(0).toInt(), 42);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&tile, &leave);
    EXPECT_FALSE(big.isVisible());

    // A good picture is stretched to the image size and written as the tile picture.
    tile.SetMapImage(Picture(QStringLiteral("good.png"), QSize(640, 200)), 106, 106, 100, 100, false, 7);
    // The 640 by 200 picture is stretched to 100 by 100 without keeping its aspect, and written to
    // the small preview file.
    EXPECT_EQ(tile.GetImage().size(), QSize(100, 100));
    EXPECT_TRUE(QFile::exists(MapParentPreviewWdt::PreviewFile(false)));
    big.setBigMapImage(tile.GetImagePath());
    // The big preview is 6 larger than its 520 by 390 image in each direction, and writes its own
    // preview file.
    EXPECT_EQ(big.size(), QSize(526, 396));
    EXPECT_EQ(big.GetImage().size(), QSize(520, 390));
    EXPECT_TRUE(QFile::exists(MapParentPreviewWdt::PreviewFile(true)));
}
