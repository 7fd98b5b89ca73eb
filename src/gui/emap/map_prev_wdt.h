#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>

// The navigator's thumbnail: the shown map's picture "map/temp.jpg" centred in a 280 x 210 area, the
// rectangle of the visible part over it, and drags that move the rectangle and ask the view to
// scroll.
class MapPrevWdt : public QWidget
{
    Q_OBJECT

public:
    explicit MapPrevWdt(QWidget* parent = nullptr);
    ~MapPrevWdt() override;

    // The thumbnail's size; reads "map/temp.jpg" again (the view has just written it).
    void SetImageSize(double width, double height);

    QRectF GetRect() const { return QRectF(m_x, m_y, m_width, m_height); }
    QSizeF GetImageSize() const { return QSizeF(m_imageWidth, m_imageHeight); }
    const QPixmap& GetThumbnail() const { return m_thumbnail; }
    // The thumbnail's top-left corner in the navigator area.
    QPointF Origin() const;

public Q_SLOTS:
    void drawRectSlot(double x, double y, double width, double height);

Q_SIGNALS:
    void moveMapSig(double x, double y, double width, double height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    double m_x = 0.0;
    double m_y = 0.0;
    double m_width = 0.0;
    double m_height = 0.0;
    QPoint m_lastPos;
    double m_imageWidth = 0.0;
    double m_imageHeight = 0.0;
    QPixmap m_thumbnail;
};
