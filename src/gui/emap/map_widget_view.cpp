// The map view's stored view position (written once the changes settled), the navigator's drag
// and refit, and the overlays' places on resize, show and hide.
#include "api/api_service.h"
#include "gui/emap/map_parent_preview_wdt.h"
#include "gui/emap/map_preview_panel.h"
#include "gui/emap/map_widget.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>

namespace {

// The EmapGetElement result that storeViewSlot treats as a deleted map: it stops without posting
// anything.
constexpr int kRecordMissing = 8;

}  // namespace

// Debounces view changes: each call restarts m_pStoreTimer, so storeViewSlot runs once after the
// changes settle, for the map shown at the latest call. A pending store for another map is written
// first, under its own id.
void MapWidget::scheduleViewStore()
{
    if (m_isStorePending && m_lStoreMapId != m_lCurMapId) {
        flushViewStore();  // never carry one map's change over to another
    }
    m_isStorePending = true;
    m_lStoreMapId = m_lCurMapId;
    m_pStoreTimer->start();
}

// Writes a pending store at once. Edits and hideEvent call it first, so the timer cannot later
// write the old view over a change made in between. Without a pending store it does nothing.
void MapWidget::flushViewStore()
{
    if (!m_isStorePending) {
        return;
    }
    m_pStoreTimer->stop();
    storeViewSlot();
}

void MapWidget::storeViewSlot()
{
    // The flag is cleared and the timer stopped before anything else, so a store that fails is not
    // retried until the next view change schedules one.
    m_isStorePending = false;
    m_pStoreTimer->stop();
    const int mapId = m_lStoreMapId;
    // An id of -1, meaning no map, stores nothing.
    if (mapId < 0) {
        return;
    }
    CServiceManager* service = CServiceManager::GetInstance();
    // Read again: a rename or a new picture stored meanwhile is kept; only the view is written.
    CEmapBean map;
    int result = service->EmapGetElement(mapId, map);
    if (result == kRecordMissing) {
        return;  // the map was deleted meanwhile
    }
    if (result == 0) {
        // Only the slider value, used as the scale, and the two scroll positions are changed; the
        // other fields keep what was just read.
        map.m_dScale = m_pSlider->value();
        map.m_nXPos = m_pHScrollBar->value();
        map.m_nYPos = m_pVScrollBar->value();
        result = service->EmapModifyElement(map, 1);
    }
    // Only the first of several failures in a row posts a message; a successful store re-arms the
    // message.
    if (result != 0) {
        if (!m_isStoreFailurePosted) {
            m_isStoreFailurePosted = true;
            postCode(result);
        }
        return;
    }
    m_isStoreFailurePosted = false;
}

void MapWidget::sliderValueChanged(int value)
{
    Q_UNUSED(value);
    if (m_lCurMapId == -1) {
        return;
    }
    scheduleViewStore();
    updateNavigatorRect();
}

void MapWidget::hScrollBarValueChanged(int value)
{
    Q_UNUSED(value);
    if (m_isLoading || m_lCurMapId == -1) {
        return;
    }
    scheduleViewStore();
    updateNavigatorRect();
}

void MapWidget::vScrollBarValueChanged(int value)
{
    Q_UNUSED(value);
    if (m_isLoading || m_lCurMapId == -1) {
        return;
    }
    scheduleViewStore();
    updateNavigatorRect();
}

void MapWidget::moveMapSlot(double x, double y, double width, double height)
{
    // The flag stays raised across both setValue calls and is lowered after them.
    m_isNavigatorMoving = true;
    const int h = MapViewMath::ScrollForNavigator(x, width, MapViewMath::kNavWidth, m_thumbWidth,
                                                  m_pHScrollBar->minimum(), m_pHScrollBar->maximum());
    const int v = MapViewMath::ScrollForNavigator(y, height, MapViewMath::kNavHeight, m_thumbHeight,
                                                  m_pVScrollBar->minimum(), m_pVScrollBar->maximum());
    m_pHScrollBar->setValue(h);
    m_pVScrollBar->setValue(v);
    m_isNavigatorMoving = false;
}

// Puts the navigator panel in the bottom-right corner. A zero width or height falls back to the
// panel's current size. A pending refit recomputes the picture's fit to the view and redraws the
// navigator rectangle; clearing the flag afterwards makes it happen once per request.
void MapWidget::resetPos(int width, int height, bool expanded)
{
    const QRect r = rect();
    if (width == 0 || height == 0) {
        width = m_pPreviewPanel->width();
        height = m_pPreviewPanel->height();
    }
    if (m_isRefitPending) {
        const MapViewMath::Fit fit =
            MapViewMath::ComputeFit(QSizeF(m_mapWidth, m_mapHeight), QSizeF(r.width(), r.height()), 0);
        m_fitZoom = fit.zoom;
        m_fitWidth = fit.width;
        m_fitHeight = fit.height;
        updateNavigatorRect();
    }
    m_isRefitPending = false;
    m_pPreviewPanel->move(r.width() - width, r.height() - height);
    // The expanded state is remembered only while the panel is visible; showEvent applies it
    // again.
    if (m_pPreviewPanel->isVisible()) {
        m_isNavigatorExpanded = expanded;
    }
}

void MapWidget::resizeEvent(QResizeEvent* event)
{
    const QRect r = rect();
    // The parent tiles line up along the bottom edge: tile i starts at x = i * kTileSize, so tile
    // 2 sits two tile widths from the left.
    for (int i = 0; i < kMaxParentTiles; ++i) {
        m_pParentPreviews[i]->move(i * kTileSize, r.height() - m_pParentPreviews[i]->height());
    }
    m_pBigPreview->move(0, r.height() - 396);
    m_pPreviewPanel->move(r.width() - m_pPreviewPanel->width(), r.height() - m_pPreviewPanel->height());
    updateNavigatorRect();
    // Below m_buttonsMinWidth the page is asked to hide its buttons, and otherwise to show them.
    if (width() < m_buttonsMinWidth) {
        Q_EMIT hideButtons();
    } else {
        Q_EMIT showButtons();
    }
    QGraphicsView::resizeEvent(event);
}

void MapWidget::showEvent(QShowEvent* event)
{
    showAlarmDlgAgain();
    if (m_pPreviewPanel->isVisible()) {
        m_pPreviewPanel->SetExpanded(m_isNavigatorExpanded);
    }
    Q_EMIT showVideoSig();
    QGraphicsView::showEvent(event);
}

void MapWidget::hideEvent(QHideEvent* event)
{
    // A pending view store is written before the view hides, not later by the timer.
    flushViewStore();
    hideAlarmDlg();
    Q_EMIT hideVideoSig();
    QGraphicsView::hideEvent(event);
}
