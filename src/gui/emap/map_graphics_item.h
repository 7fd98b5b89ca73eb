#pragma once

#include <QColor>
#include <QGraphicsItem>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>

class MapWidget;
class QAction;
class QMenu;
class QTimer;
class WidgetForm;

// One hot spot (kind 1, a camera) or hot zone (kind 0, a child map) on the map view's scene. The view
// builds it from the stored record and owns it through its scene. It draws its icon and name, offers
// its menu, can be dragged (its position is stored on release), recoloured and deleted in edit mode,
// blinks while in alarm, and opens its camera's live video in view mode.
class MapGraphicsItem : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    enum Kind { kHotzone = 0, kHotspot = 1 };
    // Blink period of an item in alarm.
    static constexpr int kBlinkMs = 600;
    // Bounds in item coordinates: the 32 x 32 icon at the origin and its label below.
    static constexpr int kBoundWidth = 110;
    static constexpr int kBoundHeight = 70;
    static constexpr int kLabelHeight = 15;
    static constexpr int kLabelExtra = 30;

    MapGraphicsItem(int kind, int id);
    ~MapGraphicsItem() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    int getId() const { return m_nId; }
    int getType() const { return m_nKind; }
    bool isAlarm() const { return m_isAlarm; }
    bool isReviewMode() const { return m_isReviewMode; }
    bool isAlarmPng() const { return m_isAlarmPng; }
    QString getName() const { return m_strName; }
    int getColor() const { return m_nColor; }
    int getPng() const { return m_nPng; }
    WidgetForm* getVideoWindow() const { return m_pVideoWnd; }
    QMenu* editMenu() const { return m_pEditMenu; }
    QMenu* viewMenu() const { return m_pViewMenu; }

    // Stores the name (label and tool tip); an open video window takes it as its title.
    void setItemName(const QString& name);
    // The name the service reported; repaints.
    void renameItem(const QString& name);
    // The view that parents the item's live-video window (hot spots).
    void setMapWidget(MapWidget* view);
    // Alarm flag and blink timer; a running blink keeps its phase.
    void setAlarm(bool on);
    // Whether the alarm icon is drawn; repaints.
    void setAlarmPng(bool on);

    // The colour table: colour number to colour; a number outside gives an invalid colour (drawn black).
    static QColor ColorOf(int number);
    // The icon for a kind, normal or alarm: one shared copy per picture.
    static const QPixmap& IconOf(int kind, bool alarm);

public Q_SLOTS:
    void setItemColor(int color);
    void setItemPng(int png);
    void setReviewMode(bool review);
    void shirkItem();

    void greenActionTriggered(bool checked);
    void whiteActionTriggered(bool checked);
    void redActionTriggered(bool checked);
    void yellowActionTriggered(bool checked);
    void blueActionTriggered(bool checked);
    void grayActionTriggered(bool checked);
    void blackActionTriggered(bool checked);
    void deleteActionTriggered(bool checked);
    void showAlarmActionTriggered(bool checked);
    void clearAlarmActionTriggered(bool checked);

    // Live video of the hot spot's camera (map_graphics_item_video.cpp).
    void preview(bool checked);
    void wdtClosedSlot(WidgetForm* window);
    void showVideoSlot();
    void hideVideoSlot();
    void closePlayView();

Q_SIGNALS:
    void backToSlefMap(int id);
    void clearAlarmSig(MapGraphicsItem* item, bool report);
    void deleteItemSelf(MapGraphicsItem* item);
    void showAlarmDlgSig(int id);
    void openVideo(WidgetForm* window, MapGraphicsItem* item);
    void closeAlarmSig();
    void selectOne(MapGraphicsItem* item);
    void selectOrignals();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void chooseColor(int color);
    // Stores the colour number in the record (flag 0); failures posted.
    void saveItemColor();
    // Runs the menu at the screen point once the press that asked for it has returned.
    void openMenuLater(QMenu* menu, const QPoint& screenPos);
    // Draws the elided name with its halo into the label picture.
    void renderLabel(const QColor& pen, int width);
    // Stores the item's position in its record (flag 1): true when stored.
    bool savePosition();

    QPixmap m_icon;
    QString m_strName;
    int m_nPng = 0;
    int m_nColor = 0;
    int m_nId;
    int m_nKind;
    QRect m_iconRect;
    QAction* m_pDeleteAction = nullptr;
    QMenu* m_pEditMenu = nullptr;
    bool m_isReviewMode = false;
    bool m_isAlarmPng = false;
    QTimer* m_pBlinkTimer = nullptr;
    QMenu* m_pViewMenu = nullptr;
    QAction* m_pShowAlarmAction = nullptr;
    QAction* m_pClearAlarmAction = nullptr;
    QAction* m_pLiveViewAction = nullptr;
    MapWidget* m_pMapWidget = nullptr;
    WidgetForm* m_pVideoWnd = nullptr;
    bool m_isVideoHidden = false;
    QMenu* m_pColorMenu = nullptr;
    QList<QAction*> m_colorActions;
    bool m_isAlarm = false;
    // The drag of the current press: whether right 300 was granted at the press and whether its
    // refusal was already posted.
    bool m_isDragAllowed = false;
    bool m_isDragRefusalPosted = false;
    bool m_isDragRightAsked = false;
    // The label as last elided, and the width it was elided to.
    QString m_strElided;
    int m_nElidedWidth = -1;

    // The label drawn once: its picture and the colour number it was drawn in.
    QPixmap m_labelPixmap;
    int m_nLabelColor = -2;

    // Members added later go below, one per line.
};
