/*
 * A tile decodes its picture through MapPictureLoader at the exact image size, keeps it as a
 * pixmap and also saves the scaled image to a preview file. setBigMapImage does the same at 520 x
 * 390 inside a 526 x 396 widget, then shows and raises it. Hover and press only emit signals
 * carrying the stored path and map id.
 */
#include "gui/emap/map_parent_preview_wdt.h"

#include "gui/emap/map_picture_loader.h"
#include "gui/emap/map_widget_files.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

MapParentPreviewWdt::MapParentPreviewWdt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MapParentPreviewWdt"));
    // SetMapImage replaces this default with a fixed size.
    resize(400, 300);
    setAutoFillBackground(true);
}

MapParentPreviewWdt::~MapParentPreviewWdt() = default;

QString MapParentPreviewWdt::PreviewFile(bool big)
{
    return MapWidgetFiles::MapFolderFile(big ? QStringLiteral("BIG.jpg") : QStringLiteral("SMALL.jpg"));
}

void MapParentPreviewWdt::SetMapImage(const QString& path, int width, int height, int imageWidth, int imageHeight,
                                      bool big, VY_INT emapId)
{
    setFixedSize(width, height);
    QImage image;
    // A picture the loader refuses leaves a tile that paints its background only.
    MapPictureLoader::LoadScaled(path, QSize(imageWidth, imageHeight), image);
    // The path and id are stored even when loading fails, so hover and press still report them.
    m_strImagePath = path;
    m_lEmapId = emapId;
    m_image = QPixmap::fromImage(image);
    if (!image.isNull()) {
        MapWidgetFiles::SaveImage(image, PreviewFile(big));
    }
    update();
}

void MapParentPreviewWdt::setBigMapImage(QString bigMapPath)
{
    // The big preview stores map id 0, so a press on it emits backToParentMap(0).
    SetMapImage(bigMapPath, 526, 396, 520, 390, true, 0);
    show();
    raise();
}

void MapParentPreviewWdt::hideBigMapSlot()
{
    hide();
}

void MapParentPreviewWdt::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // Drawing PE_Widget lets a style sheet background show on a plain QWidget subclass.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    if (!m_image.isNull()) {
        // Centred: a 520 x 390 pixmap in a 526 x 396 widget leaves 3 pixels on each side.
        painter.drawPixmap((width() - m_image.width()) / 2, (height() - m_image.height()) / 2, m_image);
    }
}

void MapParentPreviewWdt::enterEvent(QEvent* event)
{
    Q_EMIT showBigMap(m_strImagePath);
    QWidget::enterEvent(event);
}

void MapParentPreviewWdt::leaveEvent(QEvent* event)
{
    Q_EMIT hideBigMap();
    QWidget::leaveEvent(event);
}

void MapParentPreviewWdt::mousePressEvent(QMouseEvent* event)
{
    Q_EMIT backToParentMap(m_lEmapId);
    QWidget::mousePressEvent(event);
}
