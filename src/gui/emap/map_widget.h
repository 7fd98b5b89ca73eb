#pragma once

#include "common/common_observer.h"
#include "common/common_types.h"
#include "gui/emap/map_view_math.h"
#include "records/api_data_user.h"

#include <QGraphicsView>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <list>

class MapAlarmDlg;
class MapChosen;
class MapGraphicsItem;
class MapParentPreviewWdt;
class MapPreviewPanel;
class MapScene;
class QPushButton;
class QScrollBar;
class QSlider;
class QTimer;
class RelayChannel;
class WidgetForm;

// The map view of the e-map page: one electronic map at a time, its hot spots and hot zones as items,
// zoom slider and pan buttons, the navigator in the bottom-right corner and the parent maps as tiles
// along the bottom-left. The page builds one and keeps it for the life of the program. GUI thread.
//
// The operations are spread over files by topic: map_widget.cpp (showing maps, zoom and pan),
// map_widget_view.cpp (stored view, navigator, overlays), map_widget_edit.cpp (map and hot-zone
// editing), map_widget_spots.cpp (hot-spot placement and item wiring), map_widget_alarm.cpp (alarm
// marks and notices), map_widget_locate.cpp (locating cameras).
class MapWidget : public QGraphicsView, public IObserver<CEmapAlarmBean>, public IObserver<CEmapSpotBean>
{
    Q_OBJECT

public:
    // The stored view is written this long after the last slider or scroll change.
    static constexpr int kStoreSettleMs = 300;
    // Parent-map tiles: at most six ancestors (seven levels).
    static constexpr int kMaxParentTiles = 6;
    static constexpr int kTileSize = 106;
    static constexpr int kTileImage = 100;
    // Pan step of the arrow buttons, zoom step of the zoom buttons.
    static constexpr int kPanStep = 20;
    static constexpr int kZoomStep = 40;

    explicit MapWidget(QWidget* parent = nullptr);
    ~MapWidget() override;

    // ---- Showing maps (map_widget.cpp)
    // Shows a map: false when its record cannot be read or its picture is refused (a pop-up of the
    // code; the shown map stays as it was) and the caller stops.
    bool showMap(int mapId, bool fit);
    void restoreMapView();
    void loadMapItems();
    void addHotzoneItem(const CHotzoneBean& zone);
    void loadMapRelations();
    void collectParentMaps(int mapId);
    void showParentPreviews();
    bool isTopMap(int mapId);
    bool loadFirstMap();
    int findFirstMap(const std::list<CEmapBean>& maps);
    void onBackMapClick();
    void updateNavigatorRect();
    void makeMapThumbnail(const QString& path);
    void showMapControls(bool show);
    void raiseOverlays();

    // ---- Hot-spot items and selection (map_widget.cpp; placement in map_widget_spots.cpp)
    void addHotspotItem(const CHotspotBean& spot);
    void connectItem(MapGraphicsItem* item);
    bool addCameraHotspot(VY_ULONGLONG cameraId, bool quiet, double x, double y);
    void addGroupHotspots(int groupId, double x, double y);
    void setAddMapEnabled(bool enabled);
    void setButtonsMinWidth(int width);

    // ---- Editing (map_widget_edit.cpp)
    void onModMapClick();
    void onDelMapClick();
    void onAddAreaClick();
    void onModAreaClick();
    bool deleteMapTree(int mapId, int quiet);
    void collectChildMaps(int mapId);
    void deleteHotzoneItem(MapGraphicsItem* item);
    void deleteHotspotItem(MapGraphicsItem* item);
    QString copyMapImage(const QString& path);

    // ---- Alarm marks (setReviewMode in map_widget.cpp, the rest in map_widget_alarm.cpp)
    void setReviewMode(bool review);
    void refreshAlarmMarks();
    void clearSelectedAlarms();

    // ---- Stored view (map_widget_view.cpp)
    // Writes a pending stored view now (scale, x and y only); nothing when none is pending.
    void flushViewStore();
    bool isViewStorePending() const { return m_isStorePending; }

    // Observer side: copies the notice to the relay channel, nothing else.
    void Update(const CEmapAlarmBean& alarm) override;
    void Update(const CEmapSpotBean& spot) override;

    // Read access for the page and the tests.
    int currentMapId() const { return m_lCurMapId; }
    const CEmapBean& currentMap() const { return m_curMap; }
    int fitZoom() const { return m_fitZoom; }
    double currentZoom() const { return m_curZoom; }
    double mapWidth() const { return m_mapWidth; }
    double mapHeight() const { return m_mapHeight; }
    QSizeF thumbnailSize() const { return QSizeF(m_thumbWidth, m_thumbHeight); }
    bool isReviewMode() const { return m_isReviewMode; }
    bool isLoading() const { return m_isLoading; }
    bool isRefitPending() const { return m_isRefitPending; }
    int buttonsMinWidth() const { return m_buttonsMinWidth; }
    const QList<MapGraphicsItem*>& spotItems() const { return m_spotItems; }
    const QList<MapGraphicsItem*>& zoneItems() const { return m_zoneItems; }
    const QList<int>& parentMapIds() const { return m_parentMapIds; }
    QSlider* slider() const { return m_pSlider; }
    QScrollBar* hScrollBar() const { return m_pHScrollBar; }
    QScrollBar* vScrollBar() const { return m_pVScrollBar; }
    QPushButton* addMapButton() const { return m_pAddMapBtn; }
    MapPreviewPanel* previewPanel() const { return m_pPreviewPanel; }
    MapParentPreviewWdt* parentTile(int index) const;
    MapParentPreviewWdt* bigPreview() const { return m_pBigPreview; }
    MapScene* mapScene() const { return m_pScene; }
    MapAlarmDlg* alarmDlg() const { return m_pAlarmDlg; }
    MapChosen* mapChosen() const { return m_pMapChosen; }
    const QPixmap& mapPixmap() const { return m_mapPixmap; }
    QTimer* storeTimer() const { return m_pStoreTimer; }

Q_SIGNALS:
    void drawRectSig(double x, double y, double w, double h);
    void mainMapAdded();
    void delMainMap();
    void showVideoSig();
    void hideVideoSig();
    void disableParentBtn();
    void enableParentBtn();
    void hideButtons();
    void showButtons();
    void openVideo(WidgetForm* window, QPoint pos);

public Q_SLOTS:
    void addMapBtnClick();
    void slotZoom(int value);
    void on_addBtn_clicked();
    void on_reduceBtn_clicked();
    void on_leftBtn_clicked();
    void on_rightBtn_clicked();
    void on_upBtn_clicked();
    void on_downBtn_clicked();
    void on_cBtn_clicked();
    void RubberBandDragMode();
    void ScrollHandDragMode();
    void sliderValueChanged(int value);
    void hScrollBarValueChanged(int value);
    void vScrollBarValueChanged(int value);
    void showAlarmDlg(int hotspotId);
    void resetPos(int width, int height, bool expanded);
    void moveMapSlot(double x, double y, double width, double height);
    void getMapInfoSlot(QString mapName, QString mapPath);
    void goToSelfMap(int hotzoneId);
    void backParentMapSlot(VY_INT mapId);
    void onDelAreaClick();
    void onDelSpotClick();
    void closeAlarmDlg();
    // The relay's copies of the two notices (map_widget_alarm.cpp).
    void OnEventReport(const CEmapAlarmBean& alarm);
    void OnEventReport(const CEmapSpotBean& spot);
    void clearAlarmSlot(MapGraphicsItem* item, bool report);
    void leafClickSlot(qulonglong cameraId);
    void leafDoubleClickSlot(qulonglong cameraId);
    void onDelGrapItem(MapGraphicsItem* item);
    void selectOneSlot(MapGraphicsItem* item);
    void selectOrignalsSlot();
    void openVideoSlot(WidgetForm* window, MapGraphicsItem* item);
    void closeAllLiveWdtSlot();
    // Writes the stored view once the changes settled (the settle timer's timeout).
    void storeViewSlot();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    // Posts the text of a result code as a kind-0 pop-up.
    static void postCode(int code);
    // Posts a translated text as a pop-up of the kind.
    static void postText(const QString& text, int kind);
    // Sets the view's transform to the scale of the slider value.
    void applyZoom(double zoom);
    // The scene rectangle of the shown picture, centred on the origin.
    QRectF pictureRect() const;
    // Marks the stored view as changed and (re)starts the settle timer.
    void scheduleViewStore();
    // Shows a map and applies its stored view and items: false when it could not be shown.
    bool openMap(int mapId, bool fit);
    // Removes every item from the scene and both lists and deletes them.
    void clearItems();
    // Builds the alarm dialog and the map dialog (constructor).
    void createDialogs();
    // A press on the view: the alarm dialog opened from a menu survives one press.
    void pressAlarmDlg();
    // Show event: an alarm dialog that was open comes back; hide event: it hides, its flags kept.
    void showAlarmDlgAgain();
    void hideAlarmDlg();

    QPushButton* m_pAddMapBtn = nullptr;
    QPixmap m_mapPixmap;
    double m_curZoom = MapViewMath::kZoomFull;
    QSlider* m_pSlider = nullptr;
    MapScene* m_pScene = nullptr;
    QScrollBar* m_pHScrollBar = nullptr;
    QScrollBar* m_pVScrollBar = nullptr;
    QPushButton* m_pLeftBtn = nullptr;
    QPushButton* m_pRightBtn = nullptr;
    QPushButton* m_pUpBtn = nullptr;
    QPushButton* m_pDownBtn = nullptr;
    QPushButton* m_pResetBtn = nullptr;
    QPushButton* m_pZoomInBtn = nullptr;
    QPushButton* m_pZoomOutBtn = nullptr;
    int m_fitZoom = MapViewMath::kZoomFull;
    double m_mapWidth = 0.0;
    double m_mapHeight = 0.0;
    bool m_isAlarmDlgPending = false;
    bool m_isAlarmDlgShown = false;
    MapAlarmDlg* m_pAlarmDlg = nullptr;
    MapPreviewPanel* m_pPreviewPanel = nullptr;
    double m_fitWidth = 0.0;
    double m_fitHeight = 0.0;
    bool m_isRefitPending = false;
    bool m_isNavigatorMoving = false;
    double m_thumbWidth = 0.0;
    double m_thumbHeight = 0.0;
    bool m_isNavigatorExpanded = true;
    int m_lCurMapId = -1;
    CEmapBean m_curMap;
    MapChosen* m_pMapChosen = nullptr;
    int m_lChosenMode = -1;
    QList<MapGraphicsItem*> m_spotItems;
    QList<MapGraphicsItem*> m_zoneItems;
    std::list<int> m_delMapIds;
    QList<int> m_parentMapIds;
    QList<QPair<int, int>> m_mapRelations;
    bool m_isLoading = false;
    MapParentPreviewWdt* m_pParentPreviews[kMaxParentTiles] = {};
    MapParentPreviewWdt* m_pBigPreview = nullptr;
    int m_lModHotzoneId = -1;
    bool m_isReviewMode = false;
    QList<int> m_alarmSpotIds;
    QList<int> m_alarmZoneIds;
    QMap<int, CHotspotBean> m_locatedSpots;
    int m_locatedIndex = 0;
    int m_lLocatedSpotId = -1;
    // Items that go away in a nested loop (a question, a menu) leave null entries behind.
    QList<QPointer<MapGraphicsItem>> m_pressSelection;
    QList<MapParentPreviewWdt*> m_parentPreviewList;
    int m_buttonsMinWidth = 0;

    // The notices' way to the GUI thread.
    RelayChannel* m_pRelay = nullptr;
    // The stored view: settle timer and whether a write waits.
    QTimer* m_pStoreTimer = nullptr;
    bool m_isStorePending = false;
    // The map the pending write belongs to.
    int m_lStoreMapId = -1;
    // A failed write posts one pop-up until a write succeeds again.
    bool m_isStoreFailurePosted = false;

    // Members added later go below, one per line.

    // ---- Drops (map_widget_spots.cpp): the device ids shown on the map, each with its item, read
    // once per drop; a hot spot the drop adds joins them. The read's result: a drop places nothing
    // unless every hot spot of the map was read.
    int collectSpotDevices(QMap<int, MapGraphicsItem*>* devices);
    bool placeCamera(VY_ULONGLONG cameraId, bool quiet, double x, double y, QMap<int, MapGraphicsItem*>* devices);
    // Takes a hot spot's item off the view at once; the item itself goes later (deleteLater).
    void takeSpotItem(MapGraphicsItem* item);
};
