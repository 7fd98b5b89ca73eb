#pragma once

#include <QHeaderView>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPushButton>

// The time ruler over the timeline's record bars (section 1); sections 0 and 2 are plain. It owns the
// visible window (a centre and a span in seconds) and announces every accepted change of it.
class TimeLineViewHeader : public QHeaderView
{
    Q_OBJECT

public:
    static constexpr int kLevels = 11;
    static constexpr int kDaySeconds = 86400;
    static constexpr int kHeight = 45;
    static constexpr int kOk = 0;
    static constexpr int kErrParam = 2;  // a zoom level outside 0 to 10; nothing changed

    explicit TimeLineViewHeader(QWidget* parent = nullptr);
    ~TimeLineViewHeader() override;

    int SetZoomLevel(int level);
    int GetZoomLevel() const;
    // The first level whose span is at least span; 10 beyond a day.
    static int LevelForSpan(long span);
    static long SpanOfLevel(int level);
    // Bounds for drags, the buttons and SetCenterTime; neither repaints nor emits.
    int SetDayRange(int start, int end);
    int GetDayStart() const { return m_nDayStart; }
    int GetDayEnd() const { return m_nDayEnd; }
    // Clamped to the day range; refreshes and emits even when nothing changed.
    int SetCenterTime(long time);
    int GetCenterTime() const;
    int GetStartTime() const;
    long GetShowTime() const { return static_cast<long>(m_lShowTime); }
    // x in the view's viewport; -1 hides the pointer tip. Does not repaint.
    int SetHoverPos(int x);
    double GetHoverX() const { return m_dHoverX; }
    bool HasHover() const;
    int GetHoverTime() const;

    // The offset the ruler places its ticks by: standard whole hours plus an hour of daylight saving,
    // read at the moment of painting.
    static long RulerOffset();

Q_SIGNALS:
    void timeLineChanged(long lCenterTime, long lShowTime);

public Q_SLOTS:
    void onClickLeft();
    void onClickRight();
    void onResized(int nIndex, int oldSize, int newSize);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool IsWindowInDay(double center) const;
    int RulerWidth() const;
    void Step(double delta);
    void Changed();

    QPoint m_ptPress;
    QList<qint64> m_lstDivisions;
    double m_dCenterTime = 0.0;
    qint64 m_lShowTime = kDaySeconds;
    qint64 m_lDivisions = 12;
    QPushButton m_btnLeft;
    QPushButton m_btnRight;
    double m_dHoverX = -1.0;
    int m_nDayStart = 0;
    int m_nDayEnd = 0;
    QList<qint64> m_lstShowTimes;
    QPixmap m_pixPoint;
    QPixmap m_pixTip;
};
