#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;
class QLabel;
class QTimer;
struct SwsContext;
struct VideoData;

// The drawing surface of a video pane. Its Handle() is the pane's window handle; while
// rendering it takes one decoded I420 frame per 40 ms tick from the service and paints it
// stretched or with its ratio kept, enlarged and panned in digital zoom. It also draws the
// motion-area grid and the 3D-positioning rectangle.
//
// Conversion runs on the GUI thread inside the paint: libswscale turns the frame's 2 x 2 blocks under
// the visible part into an RGB32 image of the size they have on screen, drawn clipped to the visible
// part, so a hidden pane converts nothing, a pan moves the picture by its own amount, and a changed
// target (size, zoom, pan, mode) converts the held frame again. The widget is opaque: it paints black
// wherever the picture does not reach.
class VideoPlayWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kGridRows = 18;
    static constexpr int kGridColumns = 22;
    static constexpr int kTickMs = 40;
    static constexpr float kMinZoom = 1.0F;
    static constexpr float kMaxZoom = 20.0F;

    explicit VideoPlayWidget(QWidget* parent = nullptr);
    ~VideoPlayWidget() override;

    VideoPlayWidget(const VideoPlayWidget&) = delete;
    VideoPlayWidget& operator=(const VideoPlayWidget&) = delete;

    // The pane's window handle, fixed for the widget's life and never given to another widget of
    // the process (the service may still hold state under an old one). It names the pane to the
    // service only (frames are pulled, never drawn into a window by the service), so it is no native
    // id: a native child window is re-created whenever its page moves to another top-level window.
    void* Handle() const { return m_pHandle; }

    // Both do nothing (0) when already in that state. Stopping blanks the picture. Rendering
    // widgets take their frames on one shared 40 ms tick, which runs only while one renders.
    int StartRender();
    int StopRender();
    bool IsRendering() const { return m_nStopped == 0; }

    // 0 stretch, 1 keep ratio; 2 for another value.
    int SetDisplayMode(int mode);
    int GetDisplayMode(int& mode) const;
    // Leaving digital zoom (0) also resets zoom and pan.
    int SetDigitalZoom(int on);
    int SetMotionDetect(int on);
    int Set3DZoom(int on);
    // 18 x 22 cells, row-major; a null pointer copies nothing (2).
    int SetMotionGrid(const short* grid);
    int GetMotionGrid(short* grid) const;
    int SetCaption(const QString& caption);
    QString GetCaption() const;
    // Copies a frame record into the widget's record (planes shared); the next tick takes it.
    int SetVideoData(const VideoData& frame);
    int Set3DZoomRect(const QRectF& rect);
    int SetZoomRectColor(const QColor& color);
    int SetRectColor(const QColor& color);
    int SetGridColor(const QColor& color);
    int SetGridColor(short rgb);
    int SetGridRectWidth(short width);

    // Size of the frame shown last; 0 x 0 before the first.
    QSize FrameSize() const { return QSize(m_nFrameWidth, m_nFrameHeight); }
    float Zoom() const { return m_fZoom; }
    QPointF PanPos() const { return m_oPanPos; }
    bool IsZoomed() const { return m_nZoomed != 0; }
    // Layout of the last paint: where the picture lies and the shown part of the enlarged picture.
    QPointF PictureOffset() const { return m_oPictureOffset; }
    QRectF SourceRect() const { return m_oSourceRect; }
    // Displayed size, offset and source rectangle the current frame and widget size give.
    bool ComputeLayout(QSizeF& displayed, QPointF& offset) const;
    // Size of the image the last conversion wrote: the visible displayed area, rounded out to whole
    // 2 x 2 frame blocks (the same size when the whole picture is visible).
    QSize ConversionTarget() const { return m_oConverted.size(); }
    // Scaling contexts made so far: one per change of the source or target size.
    int ScalingContextsMade() const { return m_nContextsMade; }
    // Frames converted and painted, each counted once, and frames replaced before they were shown.
    qint64 FramesPainted() const { return m_llFramesPainted; }
    qint64 FramesUnshown() const { return m_llFramesUnshown; }
    // A frame was taken and is not painted yet.
    bool HasUnpaintedFrame() const { return m_nNewFrame != 0; }
    // For measurements: called at the first paint of each frame with the microseconds since it
    // entered its pane's queue (frames that passed no queue are not reported).
    void SetPaintLatencySink(std::function<void(qint64)> sink) { m_oLatencySink = std::move(sink); }
    // The shared tick's timer; null before any widget rendered.
    static QTimer* TickTimer();

Q_SIGNALS:
    void mousePressSig();
    void setMotionDetectMacro();
    void do3DZoomSignal(QPoint startPos, QPoint stopPos);

public Q_SLOTS:
    void updateVideo();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct SwsDeleter {
        void operator()(SwsContext* context) const;
    };

    // True when the held frame's sizes and planes allow a conversion.
    static bool FrameUsable(const VideoData& frame);
    // Converts the visible part of the held frame into m_oConverted; false leaves the old image.
    bool ConvertVisible(const QRect& visible, const QRectF& picture);
    void ClampPan(bool lowerToo);
    // Paints black what the picture leaves uncovered (all of it before a frame and when stopped).
    void FillOutside(QPainter& painter, const QRect& covered) const;
    void DrawMotionGrid(QPainter& painter);

    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
    std::unique_ptr<VideoData> m_pFrame;  // the record the service fills each tick
    std::unique_ptr<VideoData> m_pHeld;   // the last usable frame (planes shared)
    int m_nStopped = 1;
    int m_nDisplayMode = 0;
    int m_nZoomed = 0;
    QRectF m_oSourceRect;
    QPointF m_oPictureOffset;
    QPointF m_oLastDragPoint;
    QPointF m_oCurDragPoint;
    QPointF m_oPressPoint;
    QPointF m_oCurPoint;
    QPointF m_oPanPos;
    int m_nNewFrame = 0;          // the held frame has not been painted yet
    bool m_bBlack = false;        // stopped: a black picture in the last frame's layout
    bool m_bLeftPressed = false;  // a left press began the current drag

    // The last conversion: its image, where it goes and what it was made from.
    std::unique_ptr<SwsContext, SwsDeleter> m_pSws;
    QSize m_oSwsSource;  // the sizes the context was made for
    QSize m_oSwsTarget;
    QImage m_oConverted;
    QPoint m_oConvertedAt;
    QRect m_oConvertedSource;
    int m_nContextsMade = 0;

    void* const m_pHandle;
    qint64 m_llFramesPainted = 0;
    qint64 m_llFramesUnshown = 0;
    std::function<void(qint64)> m_oLatencySink;

    QString m_strCaption;
    QLabel* m_pCaption = nullptr;
    QHBoxLayout* m_pCaptionLayout = nullptr;
    QColor m_oZoomRectColor{248, 248, 248};
    QColor m_oGridColor{14, 244, 9, 50};
    QColor m_oGridRectColor{Qt::white};
    QColor m_o3DColor{255, 0, 0, 100};
    short m_nGridLineWidth = 2;
    short m_nGridRectWidth = 1;
    short m_oMotionGrid[kGridRows][kGridColumns] = {};
    QRectF m_oZoomRect;
    QRectF m_oGridRect;
    QRectF m_o3DRect;
    int m_nDigitalZoom = 0;
    int m_nMotionDetect = 0;
    int m_n3DZoom = 0;
    float m_fCellWidth = 1.0F;
    float m_fCellHeight = 1.0F;
    float m_fZoom = 1.0F;
};
