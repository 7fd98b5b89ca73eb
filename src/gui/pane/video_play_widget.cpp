/*
 * Implements the video pane's drawing surface. One shared FrameTicker timer calls updateVideo on
 * each rendering widget; updateVideo pulls a frame from the service into m_pFrame, copies a usable
 * one into m_pHeld and schedules a repaint. paintEvent computes the layout from the held frame
 * size, the widget size and the display mode, has ConvertVisible scale only the visible blocks
 * into m_oConverted with a cached swscale context, draws that, blackens the rest and overlays the
 * zoom, motion-grid and 3D rectangles. Mouse and wheel handlers edit those rectangles, the grid,
 * the zoom and the pan, which ClampPan keeps inside the enlarged picture.
 */
#include "gui/pane/video_play_widget.h"

#include "api/api_service.h"
#include "gui/pane/video_play_geometry.h"
#include "records/api_data_video.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QtMath>

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace {

// Handles look like aligned addresses and are never handed out twice in a process.
void* NextHandle()
{
    // Each call returns the counter's old value and advances it by 16, so successive handles are
    // 16 apart; the atomic add keeps two concurrent calls from getting the same value.
    static std::atomic<quintptr> next{0x40000000};
    return reinterpret_cast<void*>(next.fetch_add(16));
}

// Return codes of the int-returning setters: 0 for success, 2 for a rejected argument.
constexpr int kOk = 0;
constexpr int kBadParam = 2;
// Zoom change per wheel event, whatever the size of the wheel's angle delta.
constexpr double kWheelStep = 0.07;

// Clears the lowest bit: 641 becomes 640 and 640 stays, dropping the odd last column or row that
// the half-size chroma planes cannot cover.
int EvenPart(int value)
{
    return value & ~1;
}

QPointF EventPos(const QMouseEvent* event)
{
    return QPointF(event->pos());
}

// One timer drives every rendering widget: the thread wakes once a tick, not once per pane, and
// the panes' updates of a tick land in one repaint whenever each pane started.
class FrameTicker : public QObject
{
public:
    // Creates the single ticker lazily as a child of the application object, so it dies with the
    // application; the QPointer then turns null, and later calls return null instead of a dangling
    // pointer. With no application object, nothing is created and null comes back.
    static FrameTicker* Get(bool create)
    {
        static QPointer<FrameTicker> ticker;
        if (ticker.isNull() && create && QCoreApplication::instance() != nullptr) {
            ticker = new FrameTicker(QCoreApplication::instance());
        }
        return ticker.data();
    }

    QTimer* Timer() { return &m_oTimer; }

    // A widget already listed is not added again, so repeated starts cost no extra updates per
    // tick; the first widget starts the timer.
    void Add(VideoPlayWidget* widget)
    {
        if (std::find(m_oWidgets.begin(), m_oWidgets.end(), widget) == m_oWidgets.end()) {
            m_oWidgets.push_back(widget);
        }
        if (!m_oTimer.isActive()) {
            m_oTimer.start();
        }
    }

    void Remove(VideoPlayWidget* widget)
    {
        m_oWidgets.erase(std::remove(m_oWidgets.begin(), m_oWidgets.end(), widget), m_oWidgets.end());
        // A widget leaving during a tick is skipped by it.
        std::replace(m_oTicking.begin(), m_oTicking.end(), widget, static_cast<VideoPlayWidget*>(nullptr));
        // The timer stops with the last widget, so no ticks run while nothing renders.
        if (m_oWidgets.empty()) {
            m_oTimer.stop();
        }
    }

private:
    explicit FrameTicker(QObject* parent) : QObject(parent)
    {
        // Uses the widget's 40 ms interval; a precise timer keeps the ticks from drifting within
        // the coarse timers' tolerance.
        m_oTimer.setInterval(VideoPlayWidget::kTickMs);
        m_oTimer.setTimerType(Qt::PreciseTimer);
        connect(&m_oTimer, &QTimer::timeout, this, &FrameTicker::Tick);
    }

    void Tick()
    {
        m_oTicking = m_oWidgets;  // reuses its storage
        // Iterates a snapshot by index: should a widget be removed while the loop runs, m_oWidgets
        // changes but this copy does not, and Remove nulls its entry here; a widget added during
        // the tick waits for the next one.
        for (size_t i = 0; i < m_oTicking.size(); ++i) {
            if (VideoPlayWidget* widget = m_oTicking[i]) {
                widget->updateVideo();
            }
        }
        // Cleared so that a Remove outside a tick has nothing to replace.
        m_oTicking.clear();
    }

    QTimer m_oTimer;
    std::vector<VideoPlayWidget*> m_oWidgets;
    std::vector<VideoPlayWidget*> m_oTicking;
};

}  // namespace

// Does not create the ticker, so it returns null until some widget has started rendering.
QTimer* VideoPlayWidget::TickTimer()
{
    FrameTicker* ticker = FrameTicker::Get(false);
    return ticker != nullptr ? ticker->Timer() : nullptr;
}

void VideoPlayWidget::SwsDeleter::operator()(SwsContext* context) const
{
    // Lets unique_ptr release the context with libswscale's own free function.
    sws_freeContext(context);
}

VideoPlayWidget::VideoPlayWidget(QWidget* parent)
    : QWidget(parent),
      m_pFrame(std::make_unique<VideoData>()),
      m_pHeld(std::make_unique<VideoData>()),
      m_pHandle(NextHandle())
{
    // The handle is an opaque key, not a native window; should anything still ask this widget for a
    // native window, its ancestors and siblings stay alien (each native window costs a surface).
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    // Every paint covers the whole widget (picture, black elsewhere), so a new frame repaints this
    // widget alone, not the pane's frames and backgrounds beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A process-wide attribute, set once, so native windows made anywhere in the application leave
    // their siblings alien.
    if (!QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings)) {
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    }
    // Mouse tracking delivers moves without a pressed button; mouseMoveEvent passes those to the
    // base class.
    setMouseTracking(true);

    m_pCaption = new QLabel(this);
    // White on the picture: the shipped style sheet's rule for this name.
    m_pCaption->setObjectName(QStringLiteral("VideoCaption"));
    m_pCaption->setAlignment(Qt::AlignCenter);
    // Captions carry camera names: shown as typed, never read as markup.
    m_pCaption->setTextFormat(Qt::PlainText);
    m_pCaptionLayout = new QHBoxLayout(this);
    m_pCaptionLayout->setContentsMargins(0, 0, 0, 0);
    m_pCaptionLayout->addWidget(m_pCaption);
    m_pCaption->hide();
    // Before any frame the source rectangle covers the whole widget at its construction size; the
    // first paint with a frame replaces it.
    m_oSourceRect = QRectF(0, 0, width(), height());
}

VideoPlayWidget::~VideoPlayWidget()
{
    // Get(false) keeps the destructor from creating a ticker just to leave it, and returns null
    // once the application object is gone.
    if (FrameTicker* ticker = FrameTicker::Get(false)) {
        ticker->Remove(this);
    }
}

int VideoPlayWidget::StartRender()
{
    // m_nStopped starts at 1, so the first call goes through.
    if (m_nStopped == 0) {
        return kOk;
    }
    m_nStopped = 0;
    // A new run starts with no pan and the zoomed flag cleared.
    m_oPanPos = QPointF(0, 0);
    m_nZoomed = 0;
    if (FrameTicker* ticker = FrameTicker::Get(true)) {
        ticker->Add(this);
    }
    return kOk;
}

int VideoPlayWidget::StopRender()
{
    if (m_nStopped != 0) {
        return kOk;
    }
    m_nStopped = 1;
    m_bBlack = true;
    // A frame that was taken but not painted is counted as unshown, so it is not lost from the
    // counts.
    if (m_nNewFrame != 0) {
        ++m_llFramesUnshown;  // taken but never painted
        m_nNewFrame = 0;
    }
    if (FrameTicker* ticker = FrameTicker::Get(false)) {
        ticker->Remove(this);
    }
    // The frame size stays so the black picture keeps the last layout; the pixels go.
    *m_pHeld = VideoData();
    *m_pFrame = VideoData();
    // Dropping the converted image and the context frees their memory; the first paint after a
    // restart rebuilds them, and update() repaints the widget black now.
    m_oConverted = QImage();
    m_pSws.reset();
    m_oSwsSource = QSize();
    update();
    return kOk;
}

int VideoPlayWidget::SetDisplayMode(int mode)
{
    // Only 0 and 1 are accepted; the mode shows at the next paint, since nothing here calls
    // update().
    if (mode != 0 && mode != 1) {
        return kBadParam;
    }
    m_nDisplayMode = mode;
    return kOk;
}

int VideoPlayWidget::GetDisplayMode(int& mode) const
{
    mode = m_nDisplayMode;
    return kOk;
}

int VideoPlayWidget::SetDigitalZoom(int on)
{
    m_nDigitalZoom = on;
    // Turning zoom on changes nothing visible until a selection or wheel event; turning it off
    // restores the unzoomed picture at once.
    if (on == 0) {
        m_fZoom = kMinZoom;
        m_oPanPos = QPointF(0, 0);
        m_nZoomed = 0;
        update();
    }
    return kOk;
}

int VideoPlayWidget::SetMotionDetect(int on)
{
    m_nMotionDetect = on;
    return kOk;
}

int VideoPlayWidget::Set3DZoom(int on)
{
    m_n3DZoom = on;
    return kOk;
}

int VideoPlayWidget::SetMotionGrid(const short* grid)
{
    if (grid == nullptr) {
        return kBadParam;
    }
    // Copies the whole 18 x 22 grid, 396 shorts, so the caller's buffer must hold that many.
    std::memcpy(m_oMotionGrid, grid, sizeof(m_oMotionGrid));
    return kOk;
}

int VideoPlayWidget::GetMotionGrid(short* grid) const
{
    if (grid == nullptr) {
        return kBadParam;
    }
    std::memcpy(grid, m_oMotionGrid, sizeof(m_oMotionGrid));
    return kOk;
}

int VideoPlayWidget::SetCaption(const QString& caption)
{
    m_strCaption = caption;
    // An empty caption hides the label; updateVideo also hides it when a usable frame arrives, so
    // a caption shows only until the next frame.
    if (caption.isEmpty()) {
        m_pCaption->hide();
    } else {
        m_pCaption->setText(caption);
        m_pCaption->show();
    }
    return kOk;
}

QString VideoPlayWidget::GetCaption() const
{
    return m_strCaption;
}

int VideoPlayWidget::SetVideoData(const VideoData& frame)
{
    *m_pFrame = frame;
    return kOk;
}

int VideoPlayWidget::Set3DZoomRect(const QRectF& rect)
{
    m_o3DRect = rect;
    return kOk;
}

int VideoPlayWidget::SetZoomRectColor(const QColor& color)
{
    m_oZoomRectColor = color;
    return kOk;
}

int VideoPlayWidget::SetRectColor(const QColor& color)
{
    // Sets the same colour as SetZoomRectColor: the outline of the digital-zoom selection.
    return SetZoomRectColor(color);
}

int VideoPlayWidget::SetGridColor(const QColor& color)
{
    m_oGridColor = color;
    return kOk;
}

int VideoPlayWidget::SetGridColor(short rgb)
{
    // The short is widened to int and read as a QRgb whose alpha byte QColor::fromRgb ignores; for
    // a non-negative short red is 0, green comes from the high byte and blue from the low byte,
    // e.g. 0x00FF gives (0, 0, 255).
    m_oGridColor = QColor::fromRgb(static_cast<QRgb>(static_cast<int>(rgb)));
    return kOk;
}

int VideoPlayWidget::SetGridRectWidth(short width)
{
    m_nGridRectWidth = width;
    return kOk;
}

bool VideoPlayWidget::FrameUsable(const VideoData& frame)
{
    // The service packs width / 2 chroma samples a row: only the even part converts, so a frame
    // one pixel wide or high has nothing to show.
    if (frame.nWidth < 2 || frame.nHeight < 2) {
        return false;
    }
    // Counts in 64 bits so that large sizes cannot overflow int: 1920 x 1080 needs 2073600 luma
    // bytes and 960 x 540 = 518400 bytes in each chroma plane. Larger planes pass.
    const qint64 luma = static_cast<qint64>(frame.nWidth) * frame.nHeight;
    const qint64 chroma = static_cast<qint64>(frame.nWidth / 2) * (frame.nHeight / 2);
    return frame.oY.size() >= luma && frame.oU.size() >= chroma && frame.oV.size() >= chroma;
}

void VideoPlayWidget::updateVideo()
{
    // Called while stopped (it is a public slot), it takes no frame and keeps the picture black.
    if (m_nStopped != 0) {
        m_nNewFrame = 0;
        m_bBlack = true;
        return;
    }
    CServiceManager* service = CServiceManager::GetInstance();
    if (service != nullptr) {
        // The service fills m_pFrame under this widget's handle; the result is judged only by
        // nValid and FrameUsable below.
        service->AvGetVideoData(Handle(), *m_pFrame);
    }
    if (m_pFrame->nValid == 0) {
        // In digital zoom, a tick without a frame still schedules a repaint.
        if (m_nDigitalZoom != 0) {
            update();
        }
        return;
    }
    if (!FrameUsable(*m_pFrame)) {
        return;  // the last picture stays
    }
    // A held frame that was not painted yet is replaced here and counted as unshown.
    if (m_nNewFrame != 0) {
        ++m_llFramesUnshown;
    }
    *m_pHeld = *m_pFrame;
    m_nFrameWidth = m_pHeld->nWidth;
    m_nFrameHeight = m_pHeld->nHeight;
    if (!m_pCaption->isHidden()) {
        m_pCaption->hide();
    }
    m_bBlack = false;
    m_nNewFrame = 1;
    update();
}

bool VideoPlayWidget::ComputeLayout(QSizeF& displayed, QPointF& offset) const
{
    // The ratio comes from the even part of the frame, the part that converts: a 641 x 481 frame
    // lays out as 640 x 480.
    const qint64 frameW = EvenPart(m_nFrameWidth);
    const qint64 frameH = EvenPart(m_nFrameHeight);
    if (frameW <= 0 || frameH <= 0) {
        return false;  // no ratio before the first frame
    }
    const qint64 w = width();
    const qint64 h = height();
    if (m_nDisplayMode != 1) {
        displayed = QSizeF(w, h);
        offset = QPointF(0, 0);
        return true;
    }
    // Only the widget's shape decides which side fills it.
    if (w > h) {
        // Example: a 640 x 480 frame in a 1000 x 500 widget gives dw = 640 * 500 / 480 = 666
        // (integer division) and offset x = (1000 - 666) / 2 = 167.
        const qint64 dw = frameW * h / frameH;
        displayed = QSizeF(dw, h);
        offset = QPointF(static_cast<float>(w - dw) / 2.0F, 0);
    } else {
        // Example: a 640 x 480 frame in a 400 x 600 widget gives dh = 480 * 400 / 640 = 300 and
        // offset y = 150.
        const qint64 dh = frameH * w / frameW;
        displayed = QSizeF(w, dh);
        offset = QPointF(0, static_cast<float>(h - dh) / 2.0F);
    }
    return true;
}

bool VideoPlayWidget::ConvertVisible(const QRect& visible, const QRectF& picture)
{
    const int frameW = m_pHeld->nWidth;
    // The visible area mapped back into the frame on whole 2 x 2 blocks, converted at the size
    // those blocks have on screen: stretching them into the visible area instead would hold the
    // picture still under a small pan and then jump by a block.
    QRect source;
    QRect target;
    // The visible rectangle is mapped to a frame area (source) and to the screen rectangle those
    // blocks cover (target); on false nothing is converted, and the caller may draw the previous
    // image.
    if (!VideoPlayGeometry::ZoomedSource(visible, picture, QSize(EvenPart(frameW), EvenPart(m_pHeld->nHeight)), source,
                                         target)) {
        return false;
    }
    const int x0 = source.left();
    const int y0 = source.top();

    // No new frame and the same frame area and screen rectangle as last time: a repaint with
    // unchanged zoom and pan does no scaling.
    if (m_nNewFrame == 0 && !m_oConverted.isNull() && m_oConvertedSource == source &&
        QRect(m_oConvertedAt, m_oConverted.size()) == target) {
        return true;
    }
    // The context is kept while both sizes stay: sws_getCachedContext would compare the flags that
    // swscale rewrote itself (an odd target width adds full chroma interpolation) and so build a
    // new context for every frame of such a pane.
    if (!m_pSws || source.size() != m_oSwsSource || target.size() != m_oSwsTarget) {
        // Cleared before rebuilding, so the recorded sizes describe a context only once one was
        // made.
        m_oSwsSource = QSize();
        // Bilinear without the accurate rounding keeps swscale's vector paths; flat colours stay
        // within 2 of the fixed-point BT.601 formula.
        m_pSws.reset(sws_getContext(source.width(), source.height(), AV_PIX_FMT_YUV420P, target.width(),
                                    target.height(), AV_PIX_FMT_RGB32, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr));
        if (!m_pSws) {
            return false;
        }
        // Counted for ScalingContextsMade; zoom or pan changes that keep both sizes reuse the
        // context.
        ++m_nContextsMade;
        // BT.601 limited-range YUV to full-range RGB (its tables are built here, not per frame).
        const int* coefficients = sws_getCoefficients(SWS_CS_ITU601);
        // Source table with range 0 (limited), destination with range 1 (full); brightness 0, with
        // contrast and saturation at 1 << 16, which is 1.0 in swscale's 16.16 fixed point.
        sws_setColorspaceDetails(m_pSws.get(), coefficients, 0, coefficients, 1, 0, 1 << 16, 1 << 16);
        m_oSwsSource = source.size();
        m_oSwsTarget = target.size();
    }

    // bits() on a shared image would first copy the old pixels; a fresh image of the target size
    // skips that copy, since sws_scale overwrites every pixel anyway.
    if (m_oConverted.size() != target.size() || !m_oConverted.isDetached()) {
        QImage image(target.size(), QImage::Format_RGB32);
        // An allocation can fail for a huge target; m_oConverted then keeps its old image.
        if (image.isNull()) {
            return false;
        }
        m_oConverted = image;
    }
    // The service packs chroma rows at width / 2 bytes: a 641-wide frame has 320-byte chroma rows
    // while the luma stride stays 641.
    const int chromaStride = frameW / 2;
    const auto* y = reinterpret_cast<const uint8_t*>(m_pHeld->oY.constData());
    const auto* u = reinterpret_cast<const uint8_t*>(m_pHeld->oU.constData());
    const auto* v = reinterpret_cast<const uint8_t*>(m_pHeld->oV.constData());
    // Example: a source corner at (64, 32) in a 640-wide frame gives a luma offset of 32 * 640 +
    // 64 = 20544 and a chroma offset of 16 * 320 + 32 = 5152.
    const qint64 lumaAt = static_cast<qint64>(y0) * frameW + x0;
    const qint64 chromaAt = static_cast<qint64>(y0 / 2) * chromaStride + x0 / 2;
    // One packed RGB32 plane is written; the unused entries are null or zero, as for any
    // single-plane format.
    const uint8_t* const src[4] = {y + lumaAt, u + chromaAt, v + chromaAt, nullptr};
    const int srcStride[4] = {frameW, chromaStride, chromaStride, 0};
    uint8_t* const dst[4] = {m_oConverted.bits(), nullptr, nullptr, nullptr};
    const int dstStride[4] = {static_cast<int>(m_oConverted.bytesPerLine()), 0, 0, 0};
    // Converts every row of the source area in one slice, starting at row 0 of the offset
    // pointers.
    sws_scale(m_pSws.get(), src, srcStride, 0, source.height(), dst, dstStride);
    // Recorded so that the next paint can test for reuse and knows where to draw.
    m_oConvertedAt = target.topLeft();
    m_oConvertedSource = source;
    return true;
}

void VideoPlayWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    QSizeF displayed;
    QPointF offset;
    QRect covered;  // what the picture paints; the rest is black
    if (ComputeLayout(displayed, offset)) {
        // Stored for the accessors, the wheel anchor and the mapping from selection to pan in
        // mouseReleaseEvent.
        m_oPictureOffset = offset;
        m_oSourceRect = QRectF(m_oPanPos, displayed);
        // The enlarged picture, placed so the source rectangle's corner sits at the offset.
        const QRectF picture(offset - m_oPanPos, QSizeF(static_cast<int>(displayed.width() * m_fZoom),
                                                        static_cast<int>(displayed.height() * m_fZoom)));
        // Example: 640 x 360 displayed at offset (0, 60) with zoom 2 and pan (320, 180) puts the
        // picture at (-320, -120) to (960, 600), so the visible part is the whole displayed area
        // (0, 60, 640, 360).
        const QRect visible = (QRectF(offset, displayed) & picture).toAlignedRect() & rect();
        if (!m_bBlack && !visible.isEmpty() && FrameUsable(*m_pHeld)) {
            // When conversion fails, the previous image is drawn at its old place, so the last
            // picture stays instead of turning black.
            if (ConvertVisible(visible, picture) || !m_oConverted.isNull()) {
                // The converted blocks reach past the visible area: only their visible part is drawn.
                covered = QRect(m_oConvertedAt, m_oConverted.size()) & visible;
                if (!covered.isEmpty()) {
                    painter.drawImage(covered.topLeft(), m_oConverted, covered.translated(-m_oConvertedAt));
                }
            }
            // Counted at the first paint after a frame arrives; later repaints of the same frame
            // do not count again.
            if (m_nNewFrame != 0) {
                ++m_llFramesPainted;
                m_nNewFrame = 0;
                if (m_oLatencySink && m_pHeld->llQueuedUs > 0) {
                    m_oLatencySink(QueueClockUs() - m_pHeld->llQueuedUs);
                }
            }
        }
    }
    // The bands lie outside covered, so no pixel is painted twice.
    FillOutside(painter, covered);

    // The selection outline shows only while the zoom area is being chosen, not after zooming.
    if (m_nDigitalZoom != 0 && m_nZoomed == 0) {
        painter.setPen(QPen(m_oZoomRectColor, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_oZoomRect);
    }
    if (m_nMotionDetect != 0) {
        DrawMotionGrid(painter);
    }
    if (m_n3DZoom != 0) {
        painter.setPen(QPen(m_o3DColor, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_o3DRect);
    }
}

void VideoPlayWidget::FillOutside(QPainter& painter, const QRect& covered) const
{
    if (covered.isEmpty()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // At most four bands around the picture (letterbox, a zoomed-out edge).
    const QRect bands[] = {
        QRect(0, 0, width(), covered.top()),
        QRect(0, covered.bottom() + 1, width(), height() - covered.bottom() - 1),
        QRect(0, covered.top(), covered.left(), covered.height()),
        QRect(covered.right() + 1, covered.top(), width() - covered.right() - 1, covered.height()),
    };
    for (const QRect& band : bands) {
        if (!band.isEmpty()) {
            painter.fillRect(band, Qt::black);
        }
    }
}

void VideoPlayWidget::DrawMotionGrid(QPainter& painter)
{
    // Cell sizes are stored because the mouse handlers map points to cells with them; they stay 1
    // until the grid is first drawn.
    m_fCellWidth = static_cast<float>(width()) / static_cast<float>(kGridColumns);
    m_fCellHeight = static_cast<float>(height()) / static_cast<float>(kGridRows);
    painter.setPen(QPen(QBrush(m_oGridColor), m_nGridLineWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    for (int i = 0; i <= kGridRows; ++i) {
        // The last line sits one pixel inside the edge: in a 540-high widget the rows fall at 0,
        // 30, ... 510 and the closing line at 539.
        const int y =
            i < kGridRows ? static_cast<int>(i * m_fCellHeight) : static_cast<int>(kGridRows * m_fCellHeight - 1.0F);
        painter.drawLine(0, y, width(), y);
    }
    for (int j = 0; j <= kGridColumns; ++j) {
        const int x = j < kGridColumns ? static_cast<int>(j * m_fCellWidth)
                                       : static_cast<int>(kGridColumns * m_fCellWidth - 1.0F);
        painter.drawLine(x, 0, x, height());
    }
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            // Only cells equal to 1 are filled; each fill reaches one pixel further to close the
            // gaps that truncated cell edges leave.
            if (m_oMotionGrid[row][column] == 1) {
                painter.fillRect(static_cast<int>(column * m_fCellWidth), static_cast<int>(row * m_fCellHeight),
                                 static_cast<int>(m_fCellWidth + 1.0F), static_cast<int>(m_fCellHeight + 1.0F),
                                 m_oGridColor);
            }
        }
    }
    painter.setPen(QPen(QBrush(m_oGridRectColor), m_nGridRectWidth, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    // The dotted rectangle is the drag in progress; the release resets it to empty.
    painter.drawRect(m_oGridRect);
}

// Keeps the shown source inside the enlarged picture: at zoom 2 with a 640-wide source, x is
// capped at 640 * 2 - 640 = 640; lowerToo also stops it below 0.
void VideoPlayWidget::ClampPan(bool lowerToo)
{
    const qreal sourceW = m_oSourceRect.width();
    const qreal sourceH = m_oSourceRect.height();
    if (lowerToo) {
        m_oPanPos.setX(std::max<qreal>(m_oPanPos.x(), 0));
        m_oPanPos.setY(std::max<qreal>(m_oPanPos.y(), 0));
    }
    if (m_oPanPos.x() + sourceW > sourceW * m_fZoom) {
        m_oPanPos.setX(sourceW * m_fZoom - sourceW);
    }
    if (m_oPanPos.y() + sourceH > sourceH * m_fZoom) {
        m_oPanPos.setY(sourceH * m_fZoom - sourceH);
    }
}

void VideoPlayWidget::mousePressEvent(QMouseEvent* event)
{
    // Emitted for any button, before the press is handled.
    Q_EMIT mousePressSig();
    // buttons() is compared for equality, so a left press while another button is held is not
    // handled here.
    if (event->buttons() == Qt::LeftButton) {
        const QPointF pos = EventPos(event);
        m_oPressPoint = pos;
        m_oCurDragPoint = pos;
        m_oLastDragPoint = pos;
        m_bLeftPressed = true;
        if (m_nMotionDetect != 0) {
            // Toggles the cell under the press at once; the release may then spread this new value
            // over the dragged range.
            const int row = static_cast<int>(pos.y() / m_fCellHeight);
            const int column = static_cast<int>(pos.x() / m_fCellWidth);
            if (row >= 0 && row < kGridRows && column >= 0 && column < kGridColumns) {
                short& cell = m_oMotionGrid[row][column];
                cell = cell == 0 ? 1 : 0;
                update();
            }
        }
    }
    if (m_nDigitalZoom != 0 && m_nZoomed != 0) {
        setCursor(Qt::ClosedHandCursor);
    }
    QWidget::mousePressEvent(event);
}

void VideoPlayWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Moves without exactly the left button held, including hover moves from mouse tracking, go to
    // the base class.
    if (event->buttons() != Qt::LeftButton) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPointF pos = EventPos(event);
    m_oCurPoint = pos;
    const bool selecting = m_nDigitalZoom != 0 && m_nZoomed == 0;
    if (selecting || m_nMotionDetect != 0 || m_n3DZoom != 0) {
        auto clampIn = [this](QPointF& p) {
            p.setX(std::clamp<qreal>(p.x(), 0, width()));
            p.setY(std::clamp<qreal>(p.y(), 0, height()));
        };
        clampIn(m_oPressPoint);
        clampIn(m_oCurPoint);
        // Normalised, so dragging up or left still gives a positive width and height.
        const float left = static_cast<float>(std::min(m_oPressPoint.x(), m_oCurPoint.x()));
        const float top = static_cast<float>(std::min(m_oPressPoint.y(), m_oCurPoint.y()));
        const float w = static_cast<float>(std::abs(m_oPressPoint.x() - m_oCurPoint.x()));
        const float h = static_cast<float>(std::abs(m_oPressPoint.y() - m_oCurPoint.y()));
        const QRectF selection(left, top, w, h);
        if (selecting) {
            m_oZoomRect = selection;
        }
        if (m_nMotionDetect != 0) {
            m_oGridRect = selection;
        }
        if (m_n3DZoom != 0) {
            m_o3DRect = selection;
        }
        update();
    }
    if (m_nDigitalZoom != 0 && m_nZoomed != 0) {
        // Dragging right lowers the pan, so the content follows the mouse.
        m_oPanPos -= pos - m_oLastDragPoint;
        m_oLastDragPoint = pos;
        ClampPan(true);
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void VideoPlayWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF pos = EventPos(event);
    m_oCurPoint = pos;
    // Read and cleared first, so a release with no left press in this widget spreads no grid
    // values.
    const bool leftDrag = m_bLeftPressed;
    m_bLeftPressed = false;
    if (m_nDigitalZoom != 0 && m_nZoomed == 0) {
        if (m_oZoomRect.width() == 0 || m_oZoomRect.height() == 0) {
            m_fZoom = kMinZoom;
            QWidget::mouseReleaseEvent(event);
            return;
        }
        // Example: a 200 x 100 selection in an 800 x 600 widget gives min(4, 6) = 4, and the zoom
        // is capped at 20.
        const float zoom = std::min(static_cast<float>(width() / m_oZoomRect.width()),
                                    static_cast<float>(height() / m_oZoomRect.height()));
        m_fZoom = std::min(zoom, kMaxZoom);
        // The selection corner relative to the picture, scaled by the new zoom, lands at the
        // picture offset: corner (150, 60), offset (0, 60) and zoom 4 give a pan of (600, 0).
        m_oPanPos = (m_oZoomRect.topLeft() - m_oPictureOffset) * m_fZoom;
        // A selection begun in a letterbox band would leave the pan before the picture.
        ClampPan(true);
        m_nZoomed = 1;
    }
    if (m_nMotionDetect != 0) {
        auto cellOf = [this](const QPointF& p, int& row, int& column) {
            row = static_cast<int>(p.y() / m_fCellHeight);
            column = static_cast<int>(p.x() / m_fCellWidth);
            // The lower bound is checked on the point, not the cell, because truncation maps -0.5
            // to cell 0.
            return p.x() >= 0 && p.y() >= 0 && row < kGridRows && column < kGridColumns;
        };
        int r1 = 0;
        int c1 = 0;
        int r2 = 0;
        int c2 = 0;
        // Only a drag that a left press began spreads the state of its first cell.
        if (leftDrag && cellOf(m_oPressPoint, r1, c1) && cellOf(pos, r2, c2)) {
            // Every cell between the press and release cells takes the press cell's value, which
            // the press already toggled.
            const short value = m_oMotionGrid[r1][c1];
            for (int row = std::min(r1, r2); row <= std::max(r1, r2); ++row) {
                for (int column = std::min(c1, c2); column <= std::max(c1, c2); ++column) {
                    m_oMotionGrid[row][column] = value;
                }
            }
        }
        // Emitted on each release in motion-detect mode, whether or not cells changed.
        Q_EMIT setMotionDetectMacro();
    }
    if (m_n3DZoom != 0) {
        // Sends the press and release points truncated to integers; a drag may have clamped the
        // press point into the widget.
        Q_EMIT do3DZoomSignal(QPoint(static_cast<int>(m_oPressPoint.x()), static_cast<int>(m_oPressPoint.y())),
                              QPoint(static_cast<int>(pos.x()), static_cast<int>(pos.y())));
    }
    m_oPressPoint = QPointF(0, 0);
    m_oCurPoint = QPointF(0, 0);
    m_oZoomRect = QRectF(0, 0, 0, 0);
    m_oGridRect = QRectF(0, 0, 0, 0);
    m_o3DRect = QRectF(0, 0, 0, 0);
    if (m_nDigitalZoom != 0 && m_nZoomed != 0) {
        setCursor(Qt::OpenHandCursor);
    }
    update();
    QWidget::mouseReleaseEvent(event);
}

void VideoPlayWidget::wheelEvent(QWheelEvent* event)
{
    if (m_nDigitalZoom == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    // d is the cursor relative to the picture, and anchor the same point in enlarged-picture
    // coordinates, which is kept under the cursor across the zoom change.
    const QPointF d = event->position() - m_oPictureOffset;
    const QPointF anchor = m_oPanPos + d;
    const float oldZoom = m_fZoom;
    const QPoint delta = event->angleDelta();
    // Only the sign counts, from the horizontal wheel when there is no vertical delta: a negative
    // value zooms in, anything else, zero included, zooms out by one step.
    const int steps = delta.y() != 0 ? delta.y() : delta.x();
    if (steps < 0) {
        // Already above the maximum, a zoom-in is dropped without accepting the event.
        if (m_fZoom > kMaxZoom) {
            return;
        }
        m_fZoom = static_cast<float>(static_cast<double>(m_fZoom) + kWheelStep);
    } else {
        m_fZoom = static_cast<float>(static_cast<double>(m_fZoom) - kWheelStep);
    }
    m_fZoom = std::clamp(m_fZoom, kMinZoom, kMaxZoom);
    // Example: d = (100, 50) with pan 0 going from zoom 1 to 1.07 moves the anchor to (107, 53.5)
    // and the pan to (7, 3.5), keeping that picture point under the cursor.
    m_oPanPos = anchor / oldZoom * m_fZoom - d;
    ClampPan(true);
    // Any wheel step counts as zoomed, even back at 1, which ends selection and allows panning.
    m_nZoomed = 1;
    update();
    event->accept();
}

void VideoPlayWidget::resizeEvent(QResizeEvent* event)
{
    // Pan is measured in displayed pixels, which a resize changes, so zoom and pan restart from 1
    // and 0.
    m_fZoom = kMinZoom;
    m_oPanPos = QPointF(0, 0);
    QWidget::resizeEvent(event);
}
