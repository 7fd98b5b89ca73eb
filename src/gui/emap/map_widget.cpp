/*
 * Shows one map picture as a zoomable, pannable graphics view, with its hot spots and hot zones as
 * scene items, an overlaid pan pad, a zoom slider, a navigator panel and a row of parent-map
 * tiles. showMap reads the map, loads its picture and sets up the scene, zoom, navigator and
 * tiles. openMap and loadFirstMap then apply the map's stored slider and scroll values and add its
 * items. The slider is the one source of the zoom: buttons, wheel and fit all set it, and slotZoom
 * applies it. Alarm and spot-rename notices reach the GUI thread through the relay channel.
 */
#include "gui/emap/map_widget.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/relay_channel.h"
#include "gui/common/txt_err_code.h"
#include "gui/emap/map_graphics_item.h"
#include "gui/emap/map_parent_preview_wdt.h"
#include "gui/emap/map_picture_loader.h"
#include "gui/emap/map_prev_wdt.h"
#include "gui/emap/map_preview_panel.h"
#include "gui/emap/map_scene.h"
#include "gui/emap/map_widget_files.h"
#include "gui/pane/widget_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// A column [stretch, widget, stretch].
QVBoxLayout* Centred(QWidget* widget, int firstStretch, int lastStretch)
{
    auto* column = new QVBoxLayout();
    column->addStretch(firstStretch);
    column->addWidget(widget, 0, Qt::AlignHCenter);
    column->addStretch(lastStretch);
    return column;
}

}  // namespace

MapWidget::MapWidget(QWidget* parent) : QGraphicsView(parent)
{
    // The notices reach the GUI thread through the relay; the channel exists before the attach.
    m_pRelay = new RelayChannel(this);
    // The two signals carry different payload types; the casts pick the matching OnEventReport
    // overload.
    connect(m_pRelay, &RelayChannel::emap_alarm, this,
            static_cast<void (MapWidget::*)(const CEmapAlarmBean&)>(&MapWidget::OnEventReport));
    connect(m_pRelay, &RelayChannel::emap_spot, this,
            static_cast<void (MapWidget::*)(const CEmapSpotBean&)>(&MapWidget::OnEventReport));
    Service()->EmapAlarmAttachEvent(this);
    Service()->EmapSpotRenameAttachEvent(this);

    m_pScene = new MapScene(this);

    m_pSlider = new QSlider(Qt::Vertical, this);
    m_pSlider->setObjectName(QStringLiteral("MapSlider"));
    // Slider 300..450 gives a scale from about 0.14 (1.02^−100) to about 2.69 (1.02^50).
    m_pSlider->setRange(MapViewMath::kZoomMin, MapViewMath::kZoomMax);
    m_pSlider->setValue(MapViewMath::kZoomFull);
    m_pSlider->setSliderPosition(MapViewMath::kZoomFull);
    m_pSlider->setMinimumHeight(180);
    m_pSlider->setCursor(Qt::ArrowCursor);
    // m_curZoom mirrors the slider value; navigator and pan code read it.
    m_curZoom = MapViewMath::kZoomFull;
    connect(m_pSlider, &QSlider::valueChanged, this, &MapWidget::slotZoom);

    m_pAddMapBtn = MakeButton(this, "MapAdd", tr("Add Map"));
    m_pUpBtn = MakeButton(this, "MapUp");
    m_pLeftBtn = MakeButton(this, "MapLeft");
    m_pResetBtn = MakeButton(this, "MapReset");
    m_pRightBtn = MakeButton(this, "MapRight");
    m_pDownBtn = MakeButton(this, "MapDown");
    m_pZoomInBtn = MakeButton(this, "MapZoomIn");
    m_pZoomOutBtn = MakeButton(this, "MapZoomOut");
    // Holding a pan button keeps repeating its click, so the map keeps scrolling.
    for (QPushButton* button : {m_pUpBtn, m_pLeftBtn, m_pRightBtn, m_pDownBtn}) {
        button->setAutoRepeat(true);
    }
    m_pResetBtn->setToolTip(tr("Fit the whole map"));
    m_pZoomInBtn->setToolTip(tr("Zoom in"));
    m_pZoomOutBtn->setToolTip(tr("Zoom out"));

    auto* grid = new QGridLayout();
    grid->setSpacing(0);
    grid->addWidget(m_pUpBtn, 0, 1);
    grid->addWidget(m_pLeftBtn, 1, 0);
    grid->addWidget(m_pResetBtn, 1, 1);
    grid->addWidget(m_pRightBtn, 1, 2);
    grid->addWidget(m_pDownBtn, 2, 1);

    auto* zoom = new QVBoxLayout();
    zoom->addLayout(Centred(m_pZoomInBtn, 1, 0), 1);
    zoom->addLayout(Centred(m_pSlider, 0, 0));
    zoom->addLayout(Centred(m_pZoomOutBtn, 0, 1), 1);
    auto* zoomRow = new QHBoxLayout();
    zoomRow->addStretch();
    zoomRow->addLayout(zoom);
    zoomRow->addStretch();

    auto* controls = new QVBoxLayout();
    controls->addLayout(grid);
    controls->addLayout(zoomRow);
    auto* left = new QVBoxLayout();
    left->addStretch(1);
    left->addLayout(controls);
    left->addStretch(10);

    auto* row = new QHBoxLayout(this);
    row->addLayout(left);
    row->addStretch(6);
    row->addWidget(m_pAddMapBtn, 1);
    row->addStretch(8);
    setMinimumSize(600, 400);

    connect(m_pZoomInBtn, &QPushButton::clicked, this, &MapWidget::on_addBtn_clicked);
    connect(m_pZoomOutBtn, &QPushButton::clicked, this, &MapWidget::on_reduceBtn_clicked);
    m_pHScrollBar = horizontalScrollBar();
    m_pVScrollBar = verticalScrollBar();
    // The bars stay hidden, but the view still keeps their ranges; the pad, the navigator and hand
    // dragging all pan through their values.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pHScrollBar->hide();
    m_pVScrollBar->hide();
    connect(m_pUpBtn, &QPushButton::clicked, this, &MapWidget::on_upBtn_clicked);
    connect(m_pLeftBtn, &QPushButton::clicked, this, &MapWidget::on_leftBtn_clicked);
    connect(m_pRightBtn, &QPushButton::clicked, this, &MapWidget::on_rightBtn_clicked);
    connect(m_pDownBtn, &QPushButton::clicked, this, &MapWidget::on_downBtn_clicked);
    connect(m_pResetBtn, &QPushButton::clicked, this, &MapWidget::on_cBtn_clicked);
    connect(m_pAddMapBtn, &QPushButton::clicked, this, &MapWidget::addMapBtnClick);
    // After slotZoom: the view scales first, then the change is recorded.
    connect(m_pSlider, &QSlider::valueChanged, this, &MapWidget::sliderValueChanged);
    connect(m_pHScrollBar, &QScrollBar::valueChanged, this, &MapWidget::hScrollBarValueChanged);
    connect(m_pVScrollBar, &QScrollBar::valueChanged, this, &MapWidget::vScrollBarValueChanged);

    m_pStoreTimer = new QTimer(this);
    m_pStoreTimer->setSingleShot(true);
    m_pStoreTimer->setInterval(kStoreSettleMs);
    connect(m_pStoreTimer, &QTimer::timeout, this, &MapWidget::storeViewSlot);

    setDragMode(QGraphicsView::ScrollHandDrag);
    setAcceptDrops(true);
    setFrameShape(QFrame::NoFrame);
    // The whole picture is drawn anew where exposed: items are cheap next to it (bench_emap_view).
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    setOptimizationFlag(QGraphicsView::DontSavePainterState, true);

    createDialogs();

    m_pPreviewPanel = new MapPreviewPanel(this);
    connect(m_pPreviewPanel, &MapPreviewPanel::resize_signal, this, &MapWidget::resetPos);
    connect(this, &MapWidget::drawRectSig, m_pPreviewPanel->GetPrevWdt(), &MapPrevWdt::drawRectSlot);
    connect(m_pPreviewPanel->GetPrevWdt(), &MapPrevWdt::moveMapSig, this, &MapWidget::moveMapSlot);

    // No map yet: the pad, slider and navigator are hidden and only the Add Map button shows.
    showMapControls(false);
    m_isNavigatorExpanded = true;
    // −1 means no map is shown; loadMapItems returns at once until showMap sets an id.
    m_lCurMapId = -1;
    m_lChosenMode = -1;

    m_pBigPreview = new MapParentPreviewWdt(this);
    m_pBigPreview->hide();
    for (int i = 0; i < kMaxParentTiles; ++i) {
        auto* tile = new MapParentPreviewWdt(this);
        tile->hide();
        connect(tile, &MapParentPreviewWdt::showBigMap, m_pBigPreview, &MapParentPreviewWdt::setBigMapImage);
        connect(tile, &MapParentPreviewWdt::hideBigMap, m_pBigPreview, &MapParentPreviewWdt::hideBigMapSlot);
        // Queued: the tile row is rebuilt by the map it opens.
        connect(tile, &MapParentPreviewWdt::backToParentMap, this, &MapWidget::backParentMapSlot, Qt::QueuedConnection);
        m_pParentPreviews[i] = tile;
        m_parentPreviewList.append(tile);
    }
    m_locatedSpots.clear();
}

MapWidget::~MapWidget()
{
    // The service is still up: the last view change is written before anything goes.
    flushViewStore();
    Service()->EmapAlarmDetachEvent(this);
    Service()->EmapSpotRenameDetachEvent(this);
    m_pRelay->Close();
    // Items are dropped from the lists and the scene before the scene is detached from the view.
    clearItems();
    setScene(nullptr);
    // The children go after this part of the view: a navigator folding itself as it hides must not
    // reach the view's slots any more.
    const QList<QObject*> children = findChildren<QObject*>();
    for (QObject* child : children) {
        QObject::disconnect(child, nullptr, this, nullptr);
    }
}

MapParentPreviewWdt* MapWidget::parentTile(int index) const
{
    // An index outside the tile range gives null.
    return index >= 0 && index < kMaxParentTiles ? m_pParentPreviews[index] : nullptr;
}

void MapWidget::Update(const CEmapAlarmBean& alarm)
{
    // Runs on the notifying thread; it only hands the notice to the relay, and the view is touched
    // later in OnEventReport on the GUI thread.
    m_pRelay->Post(alarm);
}

void MapWidget::Update(const CEmapSpotBean& spot)
{
    m_pRelay->Post(spot);
}

void MapWidget::postCode(int code)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(code), std::string(), -1));
}

void MapWidget::postText(const QString& text, int kind)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

QRectF MapWidget::pictureRect() const
{
    // Centred on the scene origin: a 1000×600 picture spans (−500,−300) to (500,300).
    return QRectF(-m_mapWidth / 2.0, -m_mapHeight / 2.0, m_mapWidth, m_mapHeight);
}

void MapWidget::applyZoom(double zoom)
{
    // Absolute: showing a map or moving the slider never lets the scale drift.
    const double scale = MapViewMath::ScaleForZoom(zoom);
    // fromScale replaces the whole transform instead of multiplying onto it.
    setTransform(QTransform::fromScale(scale, scale));
}

void MapWidget::clearItems()
{
    m_spotItems.clear();
    m_zoneItems.clear();
    if (m_pScene != nullptr) {
        m_pScene->clear();
    }
}

bool MapWidget::showMap(int mapId, bool fit)
{
    // Called while m_lCurMapId still names the map being left, and before any read below can fail.
    flushViewStore();
    CEmapBean map;
    const int read = Service()->EmapGetElement(mapId, map);
    if (read != 0) {
        postCode(read);
        return false;
    }
    const QString path = QString::fromStdString(map.m_strPicSrc);
    QImage picture;
    // A picture the loader refuses changes nothing: the shown map stays and the caller stops.
    if (const int loaded = MapPictureLoader::Load(path, picture); loaded != MapPictureLoader::kOk) {
        postCode(loaded);
        return false;
    }

    // Raised while the zoom, fit and navigator are set up for the new map; it is lowered before
    // relations and tiles are read.
    m_isLoading = true;
    m_lCurMapId = mapId;
    m_curMap = map;
    m_mapPixmap = QPixmap::fromImage(std::move(picture));
    // The old map's items leave the scene here; callers add the new map's items afterwards through
    // loadMapItems.
    clearItems();
    for (MapParentPreviewWdt* tile : m_parentPreviewList) {
        tile->hide();
    }

    m_mapWidth = m_mapPixmap.width();
    m_mapHeight = m_mapPixmap.height();
    // Fit is counted from step 0 here and from step 1 in on_cBtn_clicked, so a picture that
    // already fits gets fit zoom 400 here and 399 there. Only this call sets the fit width and
    // height.
    const MapViewMath::Fit fitValues =
        MapViewMath::ComputeFit(QSizeF(m_mapWidth, m_mapHeight), QSizeF(width(), height()), 0);
    m_fitZoom = fitValues.zoom;
    m_fitWidth = fitValues.width;
    m_fitHeight = fitValues.height;

    // The view's and the scene's rectangles are both the picture, so scrolling stops at its edges.
    setSceneRect(pictureRect());
    setScene(m_pScene);
    m_pScene->setSceneRect(pictureRect());
    // The previous slider value is kept: the new map shows at the old zoom until the fit below or
    // the caller's restoreMapView changes it.
    applyZoom(m_curZoom);

    m_isNavigatorMoving = false;
    makeMapThumbnail(path);
    // With fit, on_cBtn_clicked moves the slider to the fit zoom, and slotZoom redraws the
    // navigator. Without fit, only the navigator rectangle is redrawn at the kept zoom.
    if (fit) {
        on_cBtn_clicked();
        m_pPreviewPanel->SetExpanded(m_isNavigatorExpanded);
        m_isRefitPending = false;
    } else {
        updateNavigatorRect();
        if (m_pPreviewPanel->isVisible()) {
            m_pPreviewPanel->SetExpanded(m_isNavigatorExpanded);
        }
    }
    m_isLoading = false;

    loadMapRelations();
    collectParentMaps(m_lCurMapId);
    // Walked backwards so removeAt leaves the indexes still to visit unchanged; parents whose map
    // cannot be read get no tile.
    for (int i = m_parentMapIds.size() - 1; i >= 0; --i) {
        CEmapBean parentMap;
        if (Service()->EmapGetElement(m_parentMapIds.at(i), parentMap) != 0) {
            m_parentMapIds.removeAt(i);
        }
    }
    showParentPreviews();
    closeAlarmDlg();
    if (isTopMap(m_lCurMapId)) {
        Q_EMIT disableParentBtn();
    } else {
        Q_EMIT enableParentBtn();
    }
    return true;
}

void MapWidget::restoreMapView()
{
    CEmapBean map;
    const int read = Service()->EmapGetElement(m_lCurMapId, map);
    if (read != 0) {
        postCode(read);
        return;
    }
    m_isLoading = true;
    // The slider change runs slotZoom, then sliderValueChanged, while m_isLoading is raised. A
    // stored scale of 365.7 becomes 365.
    m_pSlider->setValue(static_cast<int>(map.m_dScale));
    m_isLoading = false;
    // Scroll values are set after the zoom, since the bars' ranges follow the new scale and would
    // clamp otherwise.
    m_pHScrollBar->setValue(map.m_nXPos);
    m_pVScrollBar->setValue(map.m_nYPos);
    // The view's scale is the slider's (a stored value outside the range is clamped).
    m_curZoom = m_pSlider->value();
    m_isRefitPending = true;
}

void MapWidget::loadMapItems()
{
    if (m_lCurMapId == -1) {
        return;
    }
    clearItems();
    std::list<CHotspotBean> spots;
    // All spots and zones are read and filtered by map id here. A failed read posts its code and
    // stops with the items added so far, and review mode is not reapplied.
    if (const int result = Service()->HotspotQueryElement(spots); result != 0) {
        postCode(result);
        return;
    }
    for (const CHotspotBean& spot : spots) {
        if (spot.m_nEmapId == m_lCurMapId) {
            addHotspotItem(spot);
        }
    }
    std::list<CHotzoneBean> zones;
    if (const int result = Service()->HotzoneQueryElement(zones); result != 0) {
        postCode(result);
        return;
    }
    for (const CHotzoneBean& zone : zones) {
        if (zone.m_nParentEmapId == m_lCurMapId) {
            addHotzoneItem(zone);
        }
    }
    // Reapplies review mode and alarm marks to the items just created.
    setReviewMode(m_isReviewMode);
}

void MapWidget::addHotzoneItem(const CHotzoneBean& zone)
{
    auto* item = new MapGraphicsItem(MapGraphicsItem::kHotzone, zone.m_nHotzoneId);
    item->setItemName(QString::fromStdString(zone.m_strName));
    item->setItemColor(zone.m_nDisplayColor);
    item->setItemPng(zone.m_nDisplayPicture);
    item->setPos(zone.m_nXPos, zone.m_nYPos);
    // Connected before the item joins the scene; connectItem ignores null.
    connectItem(item);
    m_pScene->addItem(item);
    m_zoneItems.append(item);
}

void MapWidget::addHotspotItem(const CHotspotBean& spot)
{
    auto* item = new MapGraphicsItem(MapGraphicsItem::kHotspot, spot.m_nHotspotId);
    item->setItemName(QString::fromStdString(spot.m_strName));
    item->setItemColor(spot.m_nDisplayColor);
    item->setItemPng(spot.m_nDisplayPicture);
    item->setPos(spot.m_nXPos, spot.m_nYPos);
    // Only hot spots get the widget pointer.
    item->setMapWidget(this);
    connectItem(item);
    m_pScene->addItem(item);
    m_spotItems.append(item);
}

void MapWidget::connectItem(MapGraphicsItem* item)
{
    if (item == nullptr) {
        return;
    }
    // UniqueConnection keeps a second connectItem on the same item from adding duplicate
    // connections.
    const auto unique = Qt::UniqueConnection;
    connect(item, &MapGraphicsItem::deleteItemSelf, this, &MapWidget::onDelGrapItem, unique);
    if (item->getType() == MapGraphicsItem::kHotspot) {
        connect(item, &MapGraphicsItem::closeAlarmSig, this, &MapWidget::closeAlarmDlg, unique);
        connect(item, &MapGraphicsItem::openVideo, this, &MapWidget::openVideoSlot, unique);
        // showVideoSig and hideVideoSig go out to every connected hot spot item at once.
        connect(this, &MapWidget::showVideoSig, item, &MapGraphicsItem::showVideoSlot, unique);
        connect(this, &MapWidget::hideVideoSig, item, &MapGraphicsItem::hideVideoSlot, unique);
        connect(item, &MapGraphicsItem::showAlarmDlgSig, this, &MapWidget::showAlarmDlg, unique);
        connect(item, &MapGraphicsItem::clearAlarmSig, this, &MapWidget::clearAlarmSlot, unique);
        connect(item, &MapGraphicsItem::selectOne, this, &MapWidget::selectOneSlot, unique);
    } else {
        // Queued: opening the child map clears the scene, this item with it, so the item's
        // double-click handler has returned first.
        connect(item, &MapGraphicsItem::backToSlefMap, this, &MapWidget::goToSelfMap,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    }
}

void MapWidget::selectOneSlot(MapGraphicsItem* item)
{
    if (item == nullptr) {
        return;
    }
    for (MapGraphicsItem* spot : m_spotItems) {
        // Only hot spots are deselected; any selected zone stays selected.
        spot->setSelected(false);
    }
    item->setSelected(true);
}

void MapWidget::setAddMapEnabled(bool enabled)
{
    m_pAddMapBtn->setEnabled(enabled);
}

void MapWidget::setButtonsMinWidth(int width)
{
    m_buttonsMinWidth = width;
}

void MapWidget::setReviewMode(bool review)
{
    m_isReviewMode = review;
    for (MapGraphicsItem* item : m_spotItems) {
        item->setReviewMode(review);
    }
    for (MapGraphicsItem* item : m_zoneItems) {
        item->setReviewMode(review);
    }
    // Items whose id is in the alarm lists show their alarm only in review mode; leaving review
    // mode switches the marks off.
    const QSet<int> spots(m_alarmSpotIds.begin(), m_alarmSpotIds.end());
    const QSet<int> zones(m_alarmZoneIds.begin(), m_alarmZoneIds.end());
    for (MapGraphicsItem* item : m_spotItems) {
        if (spots.contains(item->getId())) {
            item->setAlarm(review);
            item->setAlarmPng(review);
        }
    }
    for (MapGraphicsItem* item : m_zoneItems) {
        if (zones.contains(item->getId())) {
            item->setAlarm(review);
            item->setAlarmPng(review);
        }
    }
}

void MapWidget::loadMapRelations()
{
    m_mapRelations.clear();
    m_delMapIds.clear();
    m_parentMapIds.clear();
    std::list<CEmapBean> maps;
    if (const int result = Service()->EmapQueryElement(maps); result != 0) {
        postCode(result);
        return;
    }
    for (const CEmapBean& map : maps) {
        // Pairs are stored as (parent id, map id), the order MapTreeWalk's Relations uses.
        m_mapRelations.append(qMakePair(map.m_nParentId, map.m_nEmapId));
    }
}

void MapWidget::collectParentMaps(int mapId)
{
    // Walks up the stored parent links; a cycle or a chain deeper than the tiles ends the walk.
    QSet<int> visited{mapId};
    int current = mapId;
    // Example: map 5 with parent 3, whose parent is 1, whose parent is 0, gives [3, 1]; ids below
    // 1 are never followed.
    while (m_parentMapIds.size() < kMaxParentTiles) {
        // The first link in query order that names current as the child is taken.
        const auto link = std::find_if(m_mapRelations.cbegin(), m_mapRelations.cend(),
                                       [current](const QPair<int, int>& pair) { return pair.second == current; });
        if (link == m_mapRelations.cend()) {
            return;
        }
        const int parent = link->first;
        if (parent <= 0 || visited.contains(parent)) {
            return;
        }
        visited.insert(parent);
        m_parentMapIds.append(parent);
        current = parent;
    }
}

void MapWidget::showParentPreviews()
{
    // Tile i shows m_parentMapIds[i], nearest parent first, laid left to right along the bottom
    // edge. A read failure stops the loop, and later tiles stay hidden because showMap hid them.
    const int count = std::min(static_cast<int>(m_parentMapIds.size()), kMaxParentTiles);
    for (int i = 0; i < count; ++i) {
        CEmapBean map;
        if (const int result = Service()->EmapGetElement(m_parentMapIds.at(i), map); result != 0) {
            postCode(result);
            return;
        }
        MapParentPreviewWdt* tile = m_pParentPreviews[i];
        tile->SetMapImage(QString::fromStdString(map.m_strPicSrc), kTileSize, kTileSize, kTileImage, kTileImage, false,
                          map.m_nEmapId);
        tile->move(i * kTileSize, height() - tile->height());
        tile->show();
    }
}

bool MapWidget::isTopMap(int mapId)
{
    CEmapBean map;
    Service()->EmapGetElement(mapId, map);
    CEmapBean parentMap;
    return Service()->EmapGetElement(map.m_nParentId, parentMap) != 0;
}

bool MapWidget::loadFirstMap()
{
    std::list<CEmapBean> maps;
    Service()->EmapQueryElement(maps);
    if (maps.empty()) {
        return false;
    }
    const int id = findFirstMap(maps);
    // The lowest accepted id is shown at its stored view, not fitted.
    if (id == -1 || !showMap(id, false)) {
        return false;
    }
    restoreMapView();
    showMapControls(true);
    Q_EMIT mainMapAdded();
    loadMapItems();
    return true;
}

int MapWidget::findFirstMap(const std::list<CEmapBean>& maps)
{
    int first = -1;
    for (const CEmapBean& map : maps) {
        // The id test comes before the picture test, so a lower id with a rejected picture never
        // wins: ids 4 (accepted), 2 (rejected) and 7 give 4.
        if ((first == -1 || map.m_nEmapId < first) &&
            MapPictureLoader::Accepts(QString::fromStdString(map.m_strPicSrc))) {
            first = map.m_nEmapId;
        }
    }
    return first;
}

bool MapWidget::openMap(int mapId, bool fit)
{
    if (!showMap(mapId, fit)) {
        return false;
    }
    // The map's stored slider and scroll values replace the zoom showMap set.
    restoreMapView();
    loadMapItems();
    return true;
}

void MapWidget::goToSelfMap(int hotzoneId)
{
    CHotzoneBean zone;
    if (const int result = Service()->HotzoneGetElement(hotzoneId, zone); result != 0) {
        postCode(result);
        return;
    }
    if (openMap(zone.m_nEmapId, true)) {
        // Fits again after restoreMapView applied the stored view, so opening a zone's map ends
        // fitted.
        on_cBtn_clicked();
    }
}

void MapWidget::backParentMapSlot(VY_INT mapId)
{
    openMap(mapId, false);
}

void MapWidget::onBackMapClick()
{
    if (isTopMap(m_lCurMapId)) {
        postText(tr("No parent map."), 0);
        return;
    }
    // Uses the parent id cached by the last successful showMap.
    openMap(m_curMap.m_nParentId, false);
}

void MapWidget::slotZoom(int value)
{
    applyZoom(value);
    // Recorded after scaling and before the navigator reads it.
    m_curZoom = value;
    updateNavigatorRect();
}

void MapWidget::on_addBtn_clicked()
{
    // setValue clamps to the slider range, so at 450 this does nothing.
    m_pSlider->setValue(m_pSlider->value() + kZoomStep);
}

void MapWidget::on_reduceBtn_clicked()
{
    m_pSlider->setValue(m_pSlider->value() - kZoomStep);
}

void MapWidget::wheelEvent(QWheelEvent* event)
{
    // A standard wheel notch of 120 moves the slider 12 steps; deltas under 10 move nothing
    // because of integer division.
    m_pSlider->setValue(m_pSlider->value() + event->angleDelta().y() / 10);
    event->accept();
}

void MapWidget::on_cBtn_clicked()
{
    m_mapWidth = m_mapPixmap.width();
    m_mapHeight = m_mapPixmap.height();
    // Only the fit zoom is refreshed here; the fit width and height stay as showMap computed them.
    m_fitZoom = MapViewMath::ComputeFit(QSizeF(m_mapWidth, m_mapHeight), QSizeF(width(), height()), 1).zoom;
    setSceneRect(pictureRect());
    setScene(m_pScene);
    m_pScene->setSceneRect(pictureRect());
    // If the slider already holds this value, no change is signalled and the scale stays as it is.
    m_pSlider->setValue(m_fitZoom);
}

void MapWidget::on_leftBtn_clicked()
{
    // Panning works only at or above the fit zoom.
    if (m_curZoom >= m_fitZoom) {
        m_pHScrollBar->setValue(m_pHScrollBar->value() - kPanStep);
    }
}

void MapWidget::on_rightBtn_clicked()
{
    if (m_curZoom >= m_fitZoom) {
        m_pHScrollBar->setValue(m_pHScrollBar->value() + kPanStep);
    }
}

void MapWidget::on_upBtn_clicked()
{
    if (m_curZoom >= m_fitZoom) {
        m_pVScrollBar->setValue(m_pVScrollBar->value() - kPanStep);
    }
}

void MapWidget::on_downBtn_clicked()
{
    if (m_curZoom >= m_fitZoom) {
        m_pVScrollBar->setValue(m_pVScrollBar->value() + kPanStep);
    }
}

void MapWidget::RubberBandDragMode()
{
    setDragMode(QGraphicsView::RubberBandDrag);
}

void MapWidget::ScrollHandDragMode()
{
    setDragMode(QGraphicsView::ScrollHandDrag);
}

void MapWidget::updateNavigatorRect()
{
    // Nothing is drawn while m_isNavigatorMoving is set; showMap clears the flag.
    if (m_isNavigatorMoving) {
        return;
    }
    MapViewMath::Fit fit;
    fit.zoom = m_fitZoom;
    fit.width = m_fitWidth;
    fit.height = m_fitHeight;
    const MapViewMath::Bar h{m_pHScrollBar->minimum(), m_pHScrollBar->maximum(), m_pHScrollBar->value()};
    const MapViewMath::Bar v{m_pVScrollBar->minimum(), m_pVScrollBar->maximum(), m_pVScrollBar->value()};
    const QRectF rect = MapViewMath::NavigatorRect(m_curZoom, fit, QSizeF(width(), height()),
                                                   QSizeF(m_thumbWidth, m_thumbHeight), h, v);
    Q_EMIT drawRectSig(rect.x(), rect.y(), rect.width(), rect.height());
}

void MapWidget::makeMapThumbnail(const QString& path)
{
    const QSizeF thumb = MapViewMath::ThumbnailSize(QSizeF(m_mapWidth, m_mapHeight));
    m_thumbWidth = thumb.width();
    m_thumbHeight = thumb.height();
    QImage image;
    // The thumbnail size is truncated to whole pixels for loading; the navigator gets the
    // unrounded size.
    const QSize size(static_cast<int>(m_thumbWidth), static_cast<int>(m_thumbHeight));
    const QString file = MapWidgetFiles::MapFolderFile(QStringLiteral("temp.jpg"));
    if (MapPictureLoader::LoadScaled(path, size, image) == MapPictureLoader::kOk) {
        MapWidgetFiles::SaveImage(image, file);
    } else {
        // No stale thumbnail of another map.
        QFile::remove(file);
    }
    m_pPreviewPanel->GetPrevWdt()->SetImageSize(m_thumbWidth, m_thumbHeight);
}

void MapWidget::showMapControls(bool show)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{m_pSlider, m_pLeftBtn, m_pRightBtn, m_pUpBtn, m_pDownBtn,
                                                           m_pResetBtn, m_pZoomInBtn, m_pZoomOutBtn}) {
        widget->setVisible(show);
    }
    // The Add Map button is visible exactly when the map controls are not.
    m_pAddMapBtn->setVisible(!show);
    m_pPreviewPanel->setVisible(show);
}

void MapWidget::raiseOverlays()
{
    for (QWidget* widget : std::initializer_list<QWidget*>{m_pSlider, m_pLeftBtn, m_pRightBtn, m_pUpBtn, m_pDownBtn,
                                                           m_pResetBtn, m_pZoomInBtn, m_pZoomOutBtn}) {
        widget->raise();
    }
    for (MapParentPreviewWdt* tile : m_parentPreviewList) {
        tile->raise();
    }
    m_pPreviewPanel->raise();
}

void MapWidget::mousePressEvent(QMouseEvent* event)
{
    // Each press raises the controls, tiles and navigator again so they stay above the view's
    // other children.
    raiseOverlays();
    // Records the selection as it was before the base class handles the press, which may change
    // it.
    m_pressSelection.clear();
    for (MapGraphicsItem* item : m_spotItems) {
        if (item->isSelected()) {
            m_pressSelection.append(item);
        }
    }
    for (MapGraphicsItem* item : m_zoneItems) {
        if (item->isSelected()) {
            m_pressSelection.append(item);
        }
    }
    pressAlarmDlg();
    // The base class then handles hand dragging, rubber band dragging and item presses.
    QGraphicsView::mousePressEvent(event);
}

void MapWidget::keyPressEvent(QKeyEvent* event)
{
    // Only Ctrl exactly: Ctrl+Shift+A selects nothing.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_A) {
        for (MapGraphicsItem* item : m_spotItems) {
            item->setSelected(true);
        }
        for (MapGraphicsItem* item : m_zoneItems) {
            item->setSelected(true);
        }
    }
    // Every other key is dropped: the keyboard never scrolls the map.
}

void MapWidget::drawBackground(QPainter* painter, const QRectF& rect)
{
    if (m_mapPixmap.isNull()) {
        return;
    }
    // Only the exposed part of the picture.
    const QRectF picture = pictureRect();
    const QRectF target = rect.intersected(picture);
    if (target.isEmpty()) {
        return;
    }
    // Example: exposed (−600,−100,200,200) over a 1000×600 picture gives target
    // (−500,−100,100,200) and source (0,200,100,200) in pixmap pixels.
    const QRectF source = target.translated(-picture.topLeft());
    painter->drawPixmap(target, m_mapPixmap, source);
}
