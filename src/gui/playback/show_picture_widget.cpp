/*
 * Shows one snapshot of a list, stretched to the widget size times a zoom factor and shifted by a
 * pan offset. Loading a picture, resizing or clearing the list resets the zoom to 1.0 and the
 * offset to 0. Wheel and drag change zoom and offset, and ClampOffset then keeps the picture
 * covering the widget. paintEvent draws the unscaled pixmap through a transform. The buttons wrap
 * around and emit the index; selection from the table does not emit.
 */
#include "gui/playback/show_picture_widget.h"

#include "gui/common/vy_palette.h"
#include "ui_show_picture_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTransform>
#include <QWheelEvent>

CShowPictureWidget::CShowPictureWidget(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CShowPictureWidget>())
{
    // The slots are bound by the form's names, so the style names come after setupUi.
    m_ui->setupUi(this);
    m_ui->btnPrev->setObjectName(QStringLiteral("btnPrevPicture"));
    m_ui->btnNext->setObjectName(QStringLiteral("btnNextPicture"));
    setAutoFillBackground(true);
}

CShowPictureWidget::~CShowPictureWidget() = default;

void CShowPictureWidget::SetPictureList(const QList<CSnapBean>& pictures)
{
    m_oPictures = pictures;
    // An empty list clears the picture and the view and paints at once; the current index keeps
    // its old value.
    if (m_oPictures.isEmpty()) {
        m_oLoaded = QPixmap();
        ResetView();
        repaint();
        return;
    }
    ShowPicture(0);
}

void CShowPictureWidget::ShowPicture(int index)
{
    if (index < 0 || index >= m_oPictures.size()) {
        return;
    }
    // The index changes before loading, so a file that fails to load still becomes the current
    // picture.
    m_nCurIndex = index;
    // An unreadable file leaves a null picture: only the background shows.
    m_oLoaded.load(QString::fromLocal8Bit(m_oPictures.at(index).m_strFilePath.c_str()));
    ResetView();
    repaint();
}

void CShowPictureWidget::on_btnPrev_clicked()
{
    if (!m_oPictures.isEmpty()) {
        // Going back from the first picture wraps: index 0 of 3 gives -1 + 3 = 2.
        int index = m_nCurIndex - 1;
        if (index < 0) {
            index += m_oPictures.size();
        }
        ShowPicture(index);
    }
    // Emitted even with an empty list, carrying the unchanged current index.
    Q_EMIT pic_index_changed(m_nCurIndex);
}

void CShowPictureWidget::on_btnNext_clicked()
{
    if (!m_oPictures.isEmpty()) {
        // Forward wraps by modulo: index 2 of 3 gives 0.
        ShowPicture((m_nCurIndex + 1) % m_oPictures.size());
    }
    Q_EMIT pic_index_changed(m_nCurIndex);
}

void CShowPictureWidget::On_RowselChanged(int row)
{
    ShowPicture(row);
}

void CShowPictureWidget::mousePressEvent(QMouseEvent* event)
{
    // Left unaccepted, so the page hears the press too.
    QWidget::mousePressEvent(event);
    // The press point starts the drag; each move measures from the last stored point.
    m_oLastPos = event->pos();
}

void CShowPictureWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    setCursor(Qt::ArrowCursor);
}

void CShowPictureWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        setCursor(Qt::ClosedHandCursor);
        // The pan grows by the movement since the previous move event, then is clamped.
        const QPoint step = event->pos() - m_oLastPos;
        m_nOffsetX += step.x();
        m_nOffsetY += step.y();
        m_oLastPos = event->pos();
        ClampOffset();
        repaint();
    } else {
        setCursor(Qt::ArrowCursor);
    }
    QWidget::mouseMoveEvent(event);
}

void CShowPictureWidget::wheelEvent(QWheelEvent* event)
{
    QWidget::wheelEvent(event);
    const int delta = event->angleDelta().y();
    // A sideways swipe has no vertical part: it is not a zoom step.
    if (delta == 0) {
        return;
    }
    const QPoint p = event->position().toPoint();
    const double old = m_dZoom;
    if (delta > 0) {
        m_dZoom += kZoomStep;
        // The zoom is capped at 5.0: from 4.5 a step gives 5.0, and from 5.0 it stays 5.0.
        if (m_dZoom > kMaxZoom - kZoomStep) {
            m_dZoom = kMaxZoom;
        }
    } else {
        m_dZoom -= kZoomStep;
        // The zoom is floored at 1.0: from 1.5 a step down gives 1.0.
        if (m_dZoom < kMinZoom + kZoomStep) {
            m_dZoom = kMinZoom;
        }
    }
    // The picture point under the pointer stays under it, to the truncation.
    const double ratio = m_dZoom / old;
    // Example: zooming from 1.0 to 1.5 with the pointer at x 100 and offset 0 gives 100 - 150 =
    // -50, and picture x 100 lands at -50 + 150 = 100.
    m_nOffsetX = p.x() - static_cast<int>((p.x() - m_nOffsetX) * ratio);
    m_nOffsetY = p.y() - static_cast<int>((p.y() - m_nOffsetY) * ratio);
    // The display size is updated before clamping, because the clamp bounds depend on it.
    UpdateDisplaySize();
    ClampOffset();
    repaint();
}

void CShowPictureWidget::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.fillRect(rect(), VyPalette::kPictureBackground);
        if (!m_oLoaded.isNull() && !m_oDisplaySize.isEmpty()) {
            // Scaled while drawn: a zoomed copy of a large picture would cost hundreds of megabytes.
            QTransform transform;
            transform.translate(m_nOffsetX, m_nOffsetY);
            // The factors map pixmap pixels to the display size. A 1920-wide picture in a 960-wide
            // widget at zoom 2.0 gets factor 1.0.
            transform.scale(static_cast<double>(m_oDisplaySize.width()) / m_oLoaded.width(),
                            static_cast<double>(m_oDisplaySize.height()) / m_oLoaded.height());
            painter.setTransform(transform);
            painter.drawPixmap(0, 0, m_oLoaded);
        }
    }
    QWidget::paintEvent(event);
}

void CShowPictureWidget::resizeEvent(QResizeEvent* event)
{
    // The display size comes from the widget size, so a resize drops zoom and pan.
    ResetView();
    QWidget::resizeEvent(event);
}

void CShowPictureWidget::ResetView()
{
    m_dZoom = kMinZoom;
    m_nOffsetX = 0;
    m_nOffsetY = 0;
    UpdateDisplaySize();
}

void CShowPictureWidget::UpdateDisplaySize()
{
    if (m_oLoaded.isNull()) {
        m_oDisplaySize = QSize();
        return;
    }
    // The picture's own aspect ratio is ignored; only the widget size and the zoom count.
    m_oDisplaySize = QSize(static_cast<int>(width() * m_dZoom), static_cast<int>(height() * m_dZoom));
}

void CShowPictureWidget::ClampOffset()
{
    // Without a picture there is nothing to move.
    if (m_oDisplaySize.isEmpty()) {
        m_nOffsetX = 0;
        m_nOffsetY = 0;
        return;
    }
    // Keeps the offset between widget - shown and 0. With 1500 shown in a 1000-pixel widget, the
    // offset stays in -500..0, so no gap opens at either edge at zoom 1.0 or more.
    const auto clamp = [](int& offset, int shown, int widget) {
        if (offset > 0) {
            offset = 0;
        }
        if (offset + shown < widget) {
            offset = widget - shown;
        }
    };
    clamp(m_nOffsetX, m_oDisplaySize.width(), width());
    clamp(m_nOffsetY, m_oDisplaySize.height(), height());
}
