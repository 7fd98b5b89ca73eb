/*
 * Draws and handles one hot spot or hot zone on the map scene. Edit-mode actions (move, recolour,
 * delete) are checked against right 300 through the service, and changes are written back by
 * reading the stored record, changing one field and modifying it. The press handler picks the
 * menu, and openMenuLater runs it after the press has returned, so colour and delete choices
 * arrive through queued connections. The blink timer flips the alarm icon, and paint re-renders
 * the cached label only when the name, colour or width changed.
 */
#include "gui/emap/map_graphics_item.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/txt_rc.h"
#include "gui/emap/map_view_math.h"
#include "gui/pane/widget_form.h"
#include "records/api_data_user.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

namespace {

constexpr int kRightEmapEdit = 300;
// Error code posted when right 300 is refused for a delete or a drag.
constexpr int kNoPermission = 2026;

void PostCode(int code)
{
    // Shows the service's text for the code as a pop-up message.
    PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(code), std::string(), -1));
}

bool HasEditRight()
{
    // True when the service reports a nonzero answer for right 300, asked fresh on each call.
    return CServiceManager::GetInstance()->SessionQueryUserPermission(kRightEmapEdit,
                                                                      static_cast<unsigned long long>(-1)) != 0;
}

}  // namespace

QColor MapGraphicsItem::ColorOf(int number)
{
    // The numbers match the chooseColor calls below: 4 is blue and 5 is gray. Any other number,
    // for example 7 or -1, gives an invalid QColor, which paint draws in black.
    switch (number) {
        case 0:
            return QColor(Qt::green);
        case 1:
            return QColor(Qt::white);
        case 2:
            return QColor(Qt::red);
        case 3:
            return QColor(Qt::yellow);
        case 4:
            return QColor(Qt::blue);
        case 5:
            return QColor(Qt::gray);
        case 6:
            return QColor(Qt::black);
        default:
            return QColor();
    }
}

const QPixmap& MapGraphicsItem::IconOf(int kind, bool alarm)
{
    // Shared by every item: a large map paints hundreds of them per frame.
    static const QPixmap spot(QStringLiteral(":/png/hot_point.png"));
    static const QPixmap spotAlarm(QStringLiteral(":/png/hot_point_alarm.png"));
    static const QPixmap zone(QStringLiteral(":/png/hot_area.png"));
    static const QPixmap zoneAlarm(QStringLiteral(":/png/hot_area_alarm.png"));
    // Any kind other than kHotspot gets the zone pictures.
    if (kind == kHotspot) {
        return alarm ? spotAlarm : spot;
    }
    return alarm ? zoneAlarm : zone;
}

MapGraphicsItem::MapGraphicsItem(int kind, int id) : m_nId(id), m_nKind(kind)
{
    auto* self = static_cast<QObject*>(this);
    // The actions and menus have no parent; the destructor frees them.
    m_pDeleteAction = new QAction(QObject::tr("Delete"), nullptr);
    m_pLiveViewAction = new QAction(QObject::tr("Live View"), nullptr);
    m_pShowAlarmAction = new QAction(QObject::tr("Show Alarm Info"), nullptr);
    m_pClearAlarmAction = new QAction(QObject::tr("Clear Alarm"), nullptr);

    struct ColorEntry {
        const char* text;
        void (MapGraphicsItem::*slot)(bool);
    };
    // Menu order; Gray comes before Blue although its number is higher.
    static const ColorEntry colors[] = {
        {QT_TRANSLATE_NOOP("QObject", "Green"), &MapGraphicsItem::greenActionTriggered},
        {QT_TRANSLATE_NOOP("QObject", "White"), &MapGraphicsItem::whiteActionTriggered},
        {QT_TRANSLATE_NOOP("QObject", "Red"), &MapGraphicsItem::redActionTriggered},
        {QT_TRANSLATE_NOOP("QObject", "Yellow"), &MapGraphicsItem::yellowActionTriggered},
        {QT_TRANSLATE_NOOP("QObject", "Gray"), &MapGraphicsItem::grayActionTriggered},
        {QT_TRANSLATE_NOOP("QObject", "Blue"), &MapGraphicsItem::blueActionTriggered},
        {QT_TRANSLATE_NOOP("QObject", "Black"), &MapGraphicsItem::blackActionTriggered},
    };
    m_pEditMenu = new QMenu();
    m_pColorMenu = new QMenu(QObject::tr("Color"));
    for (const ColorEntry& entry : colors) {
        auto* action = new QAction(QObject::tr(entry.text), nullptr);
        // Queued: the colour is stored after the menu closed and the press that opened it returned.
        QObject::connect(action, &QAction::triggered, this, entry.slot, Qt::QueuedConnection);
        m_colorActions.append(action);
    }
    m_pColorMenu->addActions(m_colorActions);
    m_pEditMenu->addMenu(m_pColorMenu);
    m_pEditMenu->addAction(m_pDeleteAction);
    QObject::connect(m_pDeleteAction, &QAction::triggered, this, &MapGraphicsItem::deleteActionTriggered,
                     Qt::QueuedConnection);

    m_pViewMenu = new QMenu();
    m_pViewMenu->addAction(m_pLiveViewAction);
    m_pViewMenu->addAction(m_pShowAlarmAction);
    m_pViewMenu->addAction(m_pClearAlarmAction);
    // Direct connections: these handlers run inside the view menu's loop.
    QObject::connect(m_pLiveViewAction, &QAction::triggered, this, &MapGraphicsItem::preview, Qt::DirectConnection);
    QObject::connect(m_pShowAlarmAction, &QAction::triggered, this, &MapGraphicsItem::showAlarmActionTriggered,
                     Qt::DirectConnection);
    QObject::connect(m_pClearAlarmAction, &QAction::triggered, this, &MapGraphicsItem::clearAlarmActionTriggered,
                     Qt::DirectConnection);

    // Parented to the item's QObject and also deleted explicitly in the destructor.
    m_pBlinkTimer = new QTimer(self);
    QObject::connect(m_pBlinkTimer, &QTimer::timeout, this, &MapGraphicsItem::shirkItem, Qt::DirectConnection);

    // Hit from the start, not only once painted.
    m_iconRect = IconOf(kind, false).rect();
    // The view scales each item by the inverse of its zoom (MapWidget::applyZoom) rather than the
    // item ignoring transformations: the scene's index then finds the items of an exposed area
    // without testing every item of the map on each paint.
    setFlags(ItemIsMovable | ItemIsSelectable);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
}

// Frees the parentless actions, the timer, the video window and the colour actions. The menus go
// through deleteLater instead of delete.
MapGraphicsItem::~MapGraphicsItem()
{
    delete m_pDeleteAction;
    delete m_pLiveViewAction;
    // A menu may still run its loop further up the stack: it goes once that loop returned.
    m_pEditMenu->deleteLater();
    m_pColorMenu->deleteLater();
    delete m_pBlinkTimer;
    m_pViewMenu->deleteLater();
    delete m_pShowAlarmAction;
    delete m_pClearAlarmAction;
    delete m_pVideoWnd;
    qDeleteAll(m_colorActions);
}

QRectF MapGraphicsItem::boundingRect() const
{
    // Fixed box covering the icon and its label, at most 110 x 70 whatever the name length.
    return QRectF(0, 0, kBoundWidth, kBoundHeight);
}

QPainterPath MapGraphicsItem::shape() const
{
    // Only the icon's rounded rectangle takes hits; the label and the rest of the bounding box do
    // not. An empty rectangle gives an empty shape.
    QPainterPath path;
    if (!m_iconRect.isNull()) {
        path.addRoundedRect(QRectF(m_iconRect), 5, 5);
    }
    return path;
}

void MapGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    Q_UNUSED(option);
    Q_UNUSED(widget);
    const QPixmap& icon = IconOf(m_nKind, m_isAlarmPng);
    // Keeps one reference to the shared picture and reassigns it only when it switches between
    // normal and alarm.
    if (m_icon.cacheKey() != icon.cacheKey()) {
        m_icon = icon;
    }
    // Updated each paint so shape() and the label position follow the picture drawn.
    m_iconRect = icon.rect();
    painter->drawPixmap(0, 0, icon);

    const QColor color = ColorOf(m_nColor);
    const QColor pen = color.isValid() ? color : QColor(Qt::black);
    // For a 32-pixel-wide icon the label is elided to 32 + 30 = 62 pixels.
    const int labelWidth = m_iconRect.width() + kLabelExtra;
    // Re-rendered only after a rename or setItemName (which clear the picture), after a colour
    // change, or after the icon width changed.
    if (m_labelPixmap.isNull() || m_nLabelColor != m_nColor || m_nElidedWidth != labelWidth) {
        renderLabel(pen, labelWidth);
    }
    // The label is drawn once into a pixmap: a large map paints hundreds of labels per frame.
    painter->drawPixmap(0, m_iconRect.height(), m_labelPixmap);
    if (isSelected()) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // Half-pixel inset keeps the antialiased frame inside the icon's pixels.
        painter->drawRect(QRectF(m_iconRect).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void MapGraphicsItem::renderLabel(const QColor& pen, int width)
{
    m_strElided = QFontMetrics(QApplication::font()).elidedText(m_strName, Qt::ElideRight, width);
    m_nElidedWidth = width;
    m_nLabelColor = m_nColor;
    // One pixel larger each way to hold the halo drawn at (1, 1). A 62-pixel label gives a 63 x 16
    // picture.
    QPixmap label(width + 1, kLabelHeight + 1);
    label.fill(Qt::transparent);
    QPainter painter(&label);
    painter.setFont(QApplication::font());
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A halo of the opposite lightness keeps the label readable on any picture.
    const QRect box(0, 0, width, kLabelHeight);
    // HSL lightness is (max + min) / 2. White (255) gets the dark halo, while red, green and
    // yellow (127) and black (0) get the light one.
    painter.setPen(pen.lightness() > 150 ? QColor(40, 48, 58) : QColor(245, 247, 250));
    painter.drawText(box.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter, m_strElided);
    painter.setPen(pen);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, m_strElided);
    painter.end();
    m_labelPixmap = label;
}

void MapGraphicsItem::setItemName(const QString& name)
{
    m_strName = name;
    // Clearing the picture makes the next paint elide and render the label again. No repaint is
    // requested here.
    m_labelPixmap = QPixmap();
    // Names are outside text: the tool tip shows them as typed.
    setToolTip(TxtRc::PlainToolTip(name));
    if (m_pVideoWnd != nullptr) {
        m_pVideoWnd->SetTitle(name);
    }
}

void MapGraphicsItem::renameItem(const QString& name)
{
    // Unlike setItemName, this leaves an open video window's title unchanged.
    m_strName = name;
    m_labelPixmap = QPixmap();
    setToolTip(TxtRc::PlainToolTip(name));
    update();
}

void MapGraphicsItem::setItemColor(int color)
{
    // Stores the number only: no save and no repaint until the next paint.
    m_nColor = color;
}

void MapGraphicsItem::setItemPng(int png)
{
    // Stored only; painting does not read it.
    m_nPng = png;
}

void MapGraphicsItem::setMapWidget(MapWidget* view)
{
    m_pMapWidget = view;
}

void MapGraphicsItem::setReviewMode(bool review)
{
    m_isReviewMode = review;
}

void MapGraphicsItem::setAlarm(bool on)
{
    m_isAlarm = on;
    // Restarting an active timer would reset its phase, so it is started only when idle.
    if (on) {
        if (!m_pBlinkTimer->isActive()) {
            m_pBlinkTimer->start(kBlinkMs);
        }
    } else {
        // Stopping leaves m_isAlarmPng as it was; setAlarmPng sets the picture shown afterwards.
        m_pBlinkTimer->stop();
    }
}

void MapGraphicsItem::setAlarmPng(bool on)
{
    m_isAlarmPng = on;
    update();
}

void MapGraphicsItem::shirkItem()
{
    // Called on each 600 ms timeout, so one full blink takes 1200 ms.
    m_isAlarmPng = !m_isAlarmPng;
    update();
}

void MapGraphicsItem::greenActionTriggered(bool)
{
    chooseColor(0);
}

void MapGraphicsItem::whiteActionTriggered(bool)
{
    chooseColor(1);
}

void MapGraphicsItem::redActionTriggered(bool)
{
    chooseColor(2);
}

void MapGraphicsItem::yellowActionTriggered(bool)
{
    chooseColor(3);
}

void MapGraphicsItem::blueActionTriggered(bool)
{
    chooseColor(4);
}

void MapGraphicsItem::grayActionTriggered(bool)
{
    chooseColor(5);
}

void MapGraphicsItem::blackActionTriggered(bool)
{
    chooseColor(6);
}

void MapGraphicsItem::chooseColor(int color)
{
    // The local colour is kept and repainted even when saving fails; the failure only produces a
    // message.
    m_nColor = color;
    saveItemColor();
    update();
}

void MapGraphicsItem::saveItemColor()
{
    CServiceManager* service = CServiceManager::GetInstance();
    int result = 0;
    // Any kind other than kHotspot is saved as a zone here, unlike savePosition.
    if (m_nKind == kHotspot) {
        CHotspotBean spot;
        result = service->HotspotGetElement(m_nId, spot);
        if (result == 0) {
            spot.m_nDisplayColor = m_nColor;
            result = service->HotspotModifyElement(spot, 0);
        }
    } else {
        CHotzoneBean zone;
        result = service->HotzoneGetElement(m_nId, zone);
        if (result == 0) {
            zone.m_nDisplayColor = m_nColor;
            result = service->HotzoneModifyElement(zone, 0);
        }
    }
    if (result != 0) {
        PostCode(result);
    }
}

void MapGraphicsItem::deleteActionTriggered(bool)
{
    // The right is asked when the menu choice arrives, not when the menu opened.
    if (!HasEditRight()) {
        PostCode(kNoPermission);
        return;
    }
    // The item does not delete itself; removal is left to the signal's receivers.
    Q_EMIT deleteItemSelf(this);
}

void MapGraphicsItem::showAlarmActionTriggered(bool)
{
    Q_EMIT showAlarmDlgSig(m_nId);
}

void MapGraphicsItem::clearAlarmActionTriggered(bool)
{
    Q_EMIT clearAlarmSig(this, true);
}

void MapGraphicsItem::openMenuLater(QMenu* menu, const QPoint& screenPos)
{
    // The menu's loop runs after the press returned: an item deleted meanwhile leaves no handler
    // on freed memory, and the queued call is dropped with the item.
    QPointer<QMenu> guard(menu);
    QMetaObject::invokeMethod(
        this,
        [this, guard, screenPos] {
            // The menu may have been deleted before the queued call ran.
            if (guard.isNull()) {
                return;
            }
            // Checked after exec because the item may be destroyed while the menu's loop runs.
            QPointer<QObject> self(this);
            guard->exec(screenPos);
            if (!self.isNull()) {
                update();
            }
        },
        Qt::QueuedConnection);
}

void MapGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // A left press closes the alarm display; middle and right presses select this item alone.
        Q_EMIT closeAlarmSig();
    } else {
        Q_EMIT selectOne(this);
    }
    // A drag asks the right once per press, and says no at most once.
    m_isDragRefusalPosted = false;
    // In edit mode the right is asked at the press. In review mode it is not asked and the drag
    // stays refused, though the move handler returns earlier anyway.
    m_isDragRightAsked = !m_isReviewMode;
    m_isDragAllowed = m_isDragRightAsked && HasEditRight();

    QMenu* menu = nullptr;
    if (event->button() == Qt::RightButton) {
        // Edit mode gives both kinds the edit menu; review mode gives only hot spots the view
        // menu, so a review-mode zone gets none.
        if (!m_isReviewMode) {
            menu = m_pEditMenu;
        } else if (m_nKind == kHotspot) {
            menu = m_pViewMenu;
        }
    }
    if (menu != nullptr) {
        // Selected as a left press would, then the right press's own handling.
        event->setButton(Qt::LeftButton);
        QGraphicsItem::mousePressEvent(event);
        event->setButton(Qt::RightButton);
        QGraphicsItem::mousePressEvent(event);
        update();
        openMenuLater(menu, event->screenPos());
        return;
    }
    QGraphicsItem::mousePressEvent(event);
    update();
}

void MapGraphicsItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_isReviewMode) {
        return;  // view mode never moves an item, and says nothing
    }
    // Reached when no press asked yet, for example after a release reset the flag. The right is
    // then asked once on the first move.
    if (!m_isDragRightAsked) {
        m_isDragRightAsked = true;
        m_isDragAllowed = HasEditRight();
    }
    if (!m_isDragAllowed) {
        // A refused drag posts one message per press, however many moves follow.
        if (!m_isDragRefusalPosted) {
            m_isDragRefusalPosted = true;
            PostCode(kNoPermission);
        }
        return;
    }
    // Holding Shift keeps the item in place.
    if ((event->modifiers() & Qt::ShiftModifier) != 0) {
        update();
        return;
    }
    if (scene() != nullptr) {
        QPointF clamped;
        // Before the first paint the icon rectangle may be empty, so the unpainted picture's size
        // is used.
        const QSizeF icon = m_iconRect.isNull() ? QSizeF(IconOf(m_nKind, false).size()) : QSizeF(m_iconRect.size());
        // When the helper returns true its position replaces the default move; otherwise the base
        // class moves the item.
        if (MapViewMath::ClampItemDrag(pos(), event->pos(), scene()->sceneRect(), icon, clamped)) {
            setPos(clamped);
            return;
        }
    }
    QGraphicsItem::mouseMoveEvent(event);
}

bool MapGraphicsItem::savePosition()
{
    CServiceManager* service = CServiceManager::GetInstance();
    // Truncation toward zero: 12.9 stores 12 and -3.7 stores -3.
    const int x = static_cast<int>(std::trunc(pos().x()));
    const int y = static_cast<int>(std::trunc(pos().y()));
    int result = 0;
    if (m_nKind == kHotspot) {
        CHotspotBean spot;
        result = service->HotspotGetElement(m_nId, spot);
        if (result == 0) {
            spot.m_nXPos = x;
            spot.m_nYPos = y;
            result = service->HotspotModifyElement(spot, 1);
        }
    } else if (m_nKind == kHotzone) {
        CHotzoneBean zone;
        result = service->HotzoneGetElement(m_nId, zone);
        if (result == 0) {
            zone.m_nXPos = x;
            zone.m_nYPos = y;
            result = service->HotzoneModifyElement(zone, 1);
        }
    }
    if (result != 0) {
        PostCode(result);
        return false;
    }
    return true;
}

void MapGraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // The next press or move asks the right again.
    m_isDragRightAsked = false;
    // Runs on every release, whatever the mode or button. A failed save skips the base release
    // handling and the signal below.
    if (!savePosition()) {
        return;
    }
    QGraphicsItem::mouseReleaseEvent(event);
    update();
    if (event->button() == Qt::LeftButton) {
        Q_EMIT selectOrignals();
    }
}

void MapGraphicsItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    Q_UNUSED(event);
    // Zones react in both modes; hot spots open live video only in review mode. The base handler
    // is never called.
    if (m_nKind == kHotzone) {
        Q_EMIT backToSlefMap(m_nId);
    } else if (m_nKind == kHotspot && m_isReviewMode) {
        preview(true);
    }
}

QVariant MapGraphicsItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Every change passes through unchanged.
    return QGraphicsItem::itemChange(change, value);
}
