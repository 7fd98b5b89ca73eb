/*
 * The thumbnail is reloaded from map/temp.jpg each time SetImageSize gets a new size. drawRectSlot
 * sets the visible-part rectangle in navigator coordinates. A drag moves that rectangle through
 * MapViewMath::DragNavigatorRect and emits moveMapSig with its position relative to the
 * thumbnail's origin. Press and move share m_lastPos.
 */
#include "gui/emap/map_prev_wdt.h"

#include "gui/emap/map_picture_loader.h"
#include "gui/emap/map_view_math.h"
#include "gui/emap/map_widget_files.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOption>

MapPrevWdt::MapPrevWdt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MapPrevWdt"));
    resize(400, 300);
    setAutoFillBackground(true);
}

MapPrevWdt::~MapPrevWdt() = default;

QPointF MapPrevWdt::Origin() const
{
    // The origin is half the spare width and height of the navigator area, which centres the
    // thumbnail.
    return QPointF((MapViewMath::kNavWidth - m_imageWidth) / 2.0, (MapViewMath::kNavHeight - m_imageHeight) / 2.0);
}

void MapPrevWdt::SetImageSize(double width, double height)
{
    m_imageWidth = width;
    m_imageHeight = height;
    QImage image;
    // A refused file leaves the pixmap null; painting then skips the thumbnail but still draws the
    // rectangle.
    MapPictureLoader::Load(MapWidgetFiles::MapFolderFile(QStringLiteral("temp.jpg")), image);
    m_thumbnail = QPixmap::fromImage(image);
    update();
}

void MapPrevWdt::drawRectSlot(double x, double y, double width, double height)
{
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    update();
}

void MapPrevWdt::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    if (!m_thumbnail.isNull()) {
        painter.drawPixmap((width() - m_thumbnail.width()) / 2, (height() - m_thumbnail.height()) / 2, m_thumbnail);
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::lightGray));
    painter.setBrush(Qt::NoBrush);
    QPolygonF outline;
    // The outline is drawn in full even where it runs past the thumbnail.
    outline << QPointF(m_x, m_y) << QPointF(m_x + m_width, m_y) << QPointF(m_x + m_width, m_y + m_height)
            << QPointF(m_x, m_y + m_height);
    painter.drawPolygon(outline, Qt::WindingFill);

    // The fill stops at the thumbnail's right and bottom edges; the outline does not.
    const QPointF origin = Origin();
    double fillWidth = m_width;
    double fillHeight = m_height;
    // Example: origin x 40, image width 200, m_x 180 and m_width 100 give a fill width of 60,
    // stopping at 240. The left and top edges are not clipped.
    if (m_x + m_width > origin.x() + m_imageWidth) {
        fillWidth = origin.x() + m_imageWidth - m_x;
    }
    if (m_y + m_height > origin.y() + m_imageHeight) {
        fillHeight = origin.y() + m_imageHeight - m_y;
    }
    painter.fillRect(QRectF(m_x, m_y, fillWidth, fillHeight), QBrush(QColor(247, 255, 87), Qt::Dense4Pattern));
}

void MapPrevWdt::mousePressEvent(QMouseEvent* event)
{
    m_lastPos = event->pos();
    QWidget::mousePressEvent(event);
}

void MapPrevWdt::mouseMoveEvent(QMouseEvent* event)
{
    // The delta is taken from the previous event, not from the press, because m_lastPos is updated
    // at the end of each move.
    const QPoint delta = event->pos() - m_lastPos;
    const QRectF moved = MapViewMath::DragNavigatorRect(GetRect(), QPointF(delta), GetImageSize());
    m_x = moved.x();
    m_y = moved.y();
    update();
    const QPointF origin = Origin();
    // Example: m_x 50 with origin x 40 emits x 10, in thumbnail coordinates.
    Q_EMIT moveMapSig(m_x - origin.x(), m_y - origin.y(), m_width, m_height);
    QWidget::mouseMoveEvent(event);
    m_lastPos = event->pos();
}
